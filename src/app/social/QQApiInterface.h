#pragma once

#include "SocialMessages.h"

#include <QObject>
#include <optional>

// The QQ open SDK's entry points, as the app calls them.
class TencentOAuth : public QObject
{
    Q_OBJECT

public:
    // Registers the app with QQ so later sends are accepted; the home screen holds it.
    explicit TencentOAuth(const QString &appId, QObject *parent = nullptr);
    [[nodiscard]] QString appId() const { return m_appId; }

private:
    QString m_appId;
};

class QQApiInterface
{
public:
    [[nodiscard]] static int sendReq(const SendMessageToQQReq &request);

    // The alert text for a send result code; none for a sent share or an unknown code.
    [[nodiscard]] static std::optional<QString> messageForResult(int code);

    // Sends and, when the code calls for it, shows the alert (title "Error", button "取消").
    static int sendReqAndReport(const SendMessageToQQReq &request);
};
