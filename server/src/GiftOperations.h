#pragma once

#include "AccountStore.h"
#include "OperationTable.h"

class ServiceDatabase;

// The gift-pack operations: cardlist, getcard and mycardstrlist. Each user gets one
// code per pack from the pack's pool, and the same code again on a second claim.
class GiftOperations
{
public:
    GiftOperations(ServiceDatabase &db, int pageSize);
    void addTo(OperationTable &table);

private:
    QJsonObject cardlist(const ServiceRequest &request);
    QJsonObject getcard(const ServiceRequest &request);
    QJsonObject mycardstrlist(const ServiceRequest &request);
    // The code handed to the user for the pack, or an empty text when the pool is empty.
    QString claim(const AccountStore::User &user, const QString &cardid, bool *failed);

    ServiceDatabase &m_db;
    AccountStore m_accounts;
    int m_pageSize;
};
