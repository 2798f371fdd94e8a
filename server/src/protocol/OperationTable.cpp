/*
 * Keeps one deferred callable per api name. add wraps an immediate operation in an already
 * finished future, so answer treats both kinds alike: it hands back whatever future the operation
 * returns, or a ready refusal when the name is missing or unknown.
 */
#include "OperationTable.h"

#include "ReplyEnvelope.h"

void OperationTable::add(const QString &api, const Operation &operation)
{
    addDeferred(api,
                [operation](const ServiceRequest &request) { return QtFuture::makeReadyFuture(operation(request)); });
}

void OperationTable::addDeferred(const QString &api, DeferredOperation operation)
{
    // QHash::insert replaces an earlier operation of the same name, so the last registration wins.
    m_operations.insert(api, std::move(operation));
}

QFuture<QJsonObject> OperationTable::answer(const ServiceRequest &request) const
{
    const QString api = request.api();
    const auto operation = m_operations.constFind(api);
    // An empty or absent api gets the missing-parameter text; any other unmatched name gets the
    // unknown-interface text.
    if (operation == m_operations.cend())
        // The name is not repeated back: a reply never carries what a client made up.
        return QtFuture::makeReadyFuture(
            ReplyEnvelope::refuse(api.isEmpty() ? QStringLiteral("请求缺少api参数") : QStringLiteral("未知的接口")));
    return (*operation)(request);
}
