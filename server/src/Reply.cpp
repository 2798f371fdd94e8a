/*
 * Builds the service's reply objects, each with state, data and msg: "ok" with the data and an
 * empty msg, or "error" with null data and the message.
 */
#include "Reply.h"

QJsonObject Reply::ok(const QJsonValue &data)
{
    return {{QStringLiteral("state"), QStringLiteral("ok")},
            {QStringLiteral("data"), data},
            {QStringLiteral("msg"), QString()}};
}

QJsonObject Reply::refuse(const QString &msg)
{
    return {{QStringLiteral("state"), QStringLiteral("error")},
            {QStringLiteral("data"), QJsonValue::Null},
            {QStringLiteral("msg"), msg}};
}

bool Reply::isOk(const QJsonObject &reply)
{
    // A missing state reads as empty, so it is not ok.
    return reply.value(QStringLiteral("state")).toString() == QLatin1String("ok");
}
