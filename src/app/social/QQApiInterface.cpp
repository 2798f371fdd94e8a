/*
 * Routes the QQ SDK calls to whichever SocialBackend is installed. Constructing a TencentOAuth
 * registers its app id there. sendReq forwards a share and returns the backend's result code, and
 * sendReqAndReport turns that code into an alert through messageForResult.
 */
#include "QQApiInterface.h"

#include "SocialBackend.h"
#include "app/platform/ToolClass.h"

#include <QCoreApplication>

TencentOAuth::TencentOAuth(const QString &appId, QObject *parent)
    : QObject(parent)
    , m_appId(appId)
{
    SocialBackend::current().registerQQ(appId);
}

int QQApiInterface::sendReq(const SendMessageToQQReq &request)
{
    return SocialBackend::current().sendQQ(request);
}

std::optional<QString> QQApiInterface::messageForResult(int code)
{
    switch (code) {
    case -1:
        return QCoreApplication::translate("QQApiInterface", "发送失败");
    case 1:
        return QCoreApplication::translate("QQApiInterface", "未安装手Q");
    case 2:
        return QCoreApplication::translate("QQApiInterface", "API接口不支持");
    case 3:
    // Codes 3, 4 and 5 share one message.
    case 4:
    case 5:
        return QCoreApplication::translate("QQApiInterface", "发送参数错误");
    case 6:
        return QCoreApplication::translate("QQApiInterface", "App未注册");
    default:
        return std::nullopt;
    }
}

int QQApiInterface::sendReqAndReport(const SendMessageToQQReq &request)
{
    const int code = sendReq(request);
    // Only the codes listed above raise an alert. The code is returned either way, so a caller
    // still sees, for example, the desktop backend's 1 after its alert.
    if (const auto message = messageForResult(code))
        ToolClass::alert(QStringLiteral("Error"), *message, {QCoreApplication::translate("QQApiInterface", "取消")});
    return code;
}
