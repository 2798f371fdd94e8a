#pragma once

#include "ServiceRequest.h"

#include <QHash>
#include <QJsonObject>
#include <functional>

// Maps each `api` name to the code that answers it.
class OperationTable
{
public:
    using Operation = std::function<QJsonObject(const ServiceRequest &request)>;

    void add(const QString &api, Operation operation);
    // The operation's reply, or a refusal naming the unknown api.
    [[nodiscard]] QJsonObject answer(const ServiceRequest &request) const;
    [[nodiscard]] int size() const { return int(m_operations.size()); }

private:
    QHash<QString, Operation> m_operations;
};
