#pragma once

#include "ServiceRequest.h"

#include <QFuture>
#include <QHash>
#include <QJsonObject>
#include <functional>

// Maps each `api` name to the code that answers it: at once, or later for operations that
// wait for work off the event loop.
class OperationTable
{
public:
    using Operation = std::function<QJsonObject(const ServiceRequest &request)>;
    using DeferredOperation = std::function<QFuture<QJsonObject>(const ServiceRequest &request)>;

    void add(const QString &api, const Operation &operation);
    void addDeferred(const QString &api, DeferredOperation operation);
    // The operation's reply, or a refusal of an unknown api.
    [[nodiscard]] QFuture<QJsonObject> answer(const ServiceRequest &request) const;
    [[nodiscard]] int size() const { return int(m_operations.size()); }
    [[nodiscard]] bool contains(const QString &api) const { return m_operations.contains(api); }

private:
    QHash<QString, DeferredOperation> m_operations;
};
