/*
 * Builds and reads the three-key reply object. ok carries the data with an empty msg, and refuse
 * carries the text with null data. busy is a refusal with the fixed InternalError text.
 */
#include "ReplyEnvelope.h"

QJsonObject ReplyEnvelope::ok(const QJsonValue &data)
{
    return {{QStringLiteral("state"), QStringLiteral("ok")},
            {QStringLiteral("data"), data},
            {QStringLiteral("msg"), QString()}};
}

QJsonObject ReplyEnvelope::refuse(const QString &msg)
{
    return {{QStringLiteral("state"), QStringLiteral("error")},
            {QStringLiteral("data"), QJsonValue::Null},
            {QStringLiteral("msg"), msg}};
}

bool ReplyEnvelope::isOk(const QJsonObject &reply)
{
    return reply.value(QStringLiteral("state")).toString() == QLatin1String("ok");
}

QJsonObject ReplyEnvelope::busy()
{
    return refuse(QString::fromUtf8(InternalError));
}

bool ReplyEnvelope::isBusy(const QJsonObject &reply)
{
    // Any refusal whose msg equals InternalError counts as busy, including one made through
    // refuse() with that same text.
    return !isOk(reply) && reply.value(QStringLiteral("msg")).toString() == QString::fromUtf8(InternalError);
}
