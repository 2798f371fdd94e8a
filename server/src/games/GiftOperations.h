#pragma once

#include "accounts/AccountStore.h"
#include "accounts/Throttles.h"
#include "protocol/OperationTable.h"

class ServiceDatabase;

// The gift-pack operations: cardlist, getcard and mycardstrlist. Each user gets one
// code per pack from the pack's pool, and the same code again on a second claim.
class GiftOperations
{
public:
    // Codes of one pack one client address may take in a day, whatever the accounts: a family's
    // worth, not a harvest by freshly made accounts.
    static constexpr int ClaimsPerPackPerDay = 3;

    // Refusals by the limits are counted in `tally` when there is one.
    GiftOperations(ServiceDatabase &db, int pageSize, int throttleMinute = 60, ThrottleTally *tally = nullptr);
    void addTo(OperationTable &table);

private:
    QJsonObject cardlist(const ServiceRequest &request);
    QJsonObject getcard(const ServiceRequest &request);
    QJsonObject mycardstrlist(const ServiceRequest &request);
    // The code handed to the user for the pack, or an empty text when the pool is empty.
    // The user's code of the pack: theirs already, or a free one when the address may take
    // one more (else `wait` says for how long it may not); empty when none is left.
    QString claim(const AccountStore::User &user, const QString &cardid, const QString &address, bool *failed,
                  qint64 *wait);

    ServiceDatabase &m_db;
    AccountStore m_accounts;
    Throttles m_throttles;
    int m_pageSize;
};
