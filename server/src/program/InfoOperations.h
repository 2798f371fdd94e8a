#pragma once

#include "ServiceOptions.h"
#include "accounts/AccountStore.h"
#include "accounts/Throttles.h"
#include "protocol/OperationTable.h"

class ServiceDatabase;

// The remaining operations: my_jianyi (feedback), getversion and sharejson.
class InfoOperations
{
public:
    // Feedback from one client address, and from one user, in an hour and in a day.
    static constexpr int FeedbackPerHour = 5;
    static constexpr int FeedbackPerDay = 20;

    // Refusals by the limits are counted in `tally` when there is one.
    InfoOperations(ServiceDatabase &db, const ServiceOptions &options, ThrottleTally *tally = nullptr);
    void addTo(OperationTable &table);

    // The download page for a channel, on the address the request came to.
    [[nodiscard]] static QString downloadPage(const ServiceRequest &request);

private:
    QJsonObject myJianyi(const ServiceRequest &request);
    QJsonObject getversion(const ServiceRequest &request) const;
    QJsonObject sharejson(const ServiceRequest &request) const;

    ServiceDatabase &m_db;
    AccountStore m_accounts;
    Throttles m_throttles;
    const ServiceOptions &m_options;
};
