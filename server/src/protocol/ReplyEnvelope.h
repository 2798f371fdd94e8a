#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The reply envelope every operation answers with: state, data, msg.
class ReplyEnvelope
{
public:
    [[nodiscard]] static QJsonObject ok(const QJsonValue &data);
    [[nodiscard]] static QJsonObject refuse(const QString &msg);
    [[nodiscard]] static bool isOk(const QJsonObject &reply);
    // The refusal of a request the database failed under, and whether a reply is that refusal.
    [[nodiscard]] static QJsonObject busy();
    [[nodiscard]] static bool isBusy(const QJsonObject &reply);

    // What the user reads when the database fails under a request.
    static constexpr auto InternalError = "服务器繁忙，请稍后再试";
};
