#pragma once

#include "AccountStore.h"
#include "OperationTable.h"
#include "ServiceOptions.h"

class ServiceDatabase;

// The remaining operations: my_jianyi (feedback), getversion and sharejson.
class InfoOperations
{
public:
    InfoOperations(ServiceDatabase &db, const ServiceOptions &options);
    void addTo(OperationTable &table);

    // The download page for a channel, on the address the request came to.
    [[nodiscard]] static QString downloadPage(const ServiceRequest &request);

private:
    QJsonObject myJianyi(const ServiceRequest &request);
    QJsonObject getversion(const ServiceRequest &request) const;
    QJsonObject sharejson(const ServiceRequest &request) const;

    ServiceDatabase &m_db;
    AccountStore m_accounts;
    const ServiceOptions &m_options;
};
