/*
 * Reads the fields of a reply envelope. A reply that is not an object reads as an empty one, so it
 * is never ok and has no message.
 */
#include "Reply.h"

#include "UserFeedback.h"

#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcReply, "ovenda.reply")

namespace Reply {
bool isOk(const QJsonValue &reply)
{
    return reply.toObject().value(QLatin1String("state")).toString() == QLatin1String("ok");
}

QJsonValue data(const QJsonValue &reply)
{
    return reply.toObject().value(QLatin1String("data"));
}

QString msg(const QJsonValue &reply)
{
    const QJsonValue value = reply.toObject().value(QLatin1String("msg"));
    // A msg that is absent or not a string gives a null text rather than a converted value.
    return value.isString() ? value.toString() : QString();
}

bool acceptOrShowMessage(const QJsonValue &reply)
{
    if (isOk(reply))
        return true;
    UserFeedback::current().serviceToast(msg(reply));
    return false;
}

void logError(const QString &error)
{
    qCWarning(lcReply).noquote() << QStringLiteral("error %1").arg(error);
}
} // namespace Reply
