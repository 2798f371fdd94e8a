/*
 * Handles sharing from the home screen. share() fetches the share texts, stores them in m_shareDic
 * and opens the panel. shareClick sends the stored texts to WeChat, with the icon loaded as a
 * thumbnail, or to QQ. removeMask closes the panel. shareClick uses whatever share() last stored.
 */
#include "HomeShare.h"

#include "ShareTargets.h"
#include "app/platform/ToolClass.h"
#include "app/social/QQApiInterface.h"
#include "app/social/WXApi.h"
#include "service/AppConfig.h"
#include "service/Reply.h"
#include "service/ServerController.h"

HomeShare::HomeShare(QObject *parent)
    : QObject(parent)
{
}

void HomeShare::registerWithQQ()
{
    // Created once and owned by this object, so repeated calls do not register again.
    if (!m_tencentOAuth)
        m_tencentOAuth = new TencentOAuth(AppConfig::current().qqAppId, this);
}

void HomeShare::share()
{
    ServerController::getShare(
        this,
        [this](const QJsonValue &reply) {
            // A refused reply leaves the panel closed and shows no message.
            if (!Reply::isOk(reply))
                return;
            m_shareDic = Reply::data(reply).toObject();
            Q_EMIT shareDicChanged();
            setPanelShown(true);
        },
        Reply::logError);
}

void HomeShare::shareClick(int tag)
{
    switch (tag) {
    case ShareTargets::WeChatMoments:
    case ShareTargets::WeChatChat:
        // WeChat must be installed and support the API; otherwise an alert asks the user to
        // install it.
        if (WXApi::isWXAppInstalled() && WXApi::isWXAppSupportApi())
            shareToWeChat(tag);
        else
            ToolClass::alert(QString(), tr("请先安装微信"), {tr("确定")});
        return;
    case ShareTargets::QQChat:
    case ShareTargets::QQSpace:
        // QQ requests are built from the same texts and sent without an install check.
        QQApiInterface::sendReqAndReport(ShareTargets::qqRequest(tag, m_shareDic));
        return;
    // Unknown tags do nothing.
    default:
        return;
    }
}

void HomeShare::shareToWeChat(int tag)
{
    // The share leaves when its picture is in, or without one after a short wait.
    const QJsonObject dic = m_shareDic;
    ShareTargets::loadThumbnail(
        dic.value(QLatin1String("icon")).toString(), ShareTargets::ThumbnailTimeoutMs, this,
        [tag, dic](const QImage &thumb) { WXApi::sendReq(ShareTargets::weChatRequest(tag, dic, thumb)); });
}

void HomeShare::removeMask()
{
    setPanelShown(false);
}

void HomeShare::setPanelShown(bool shown)
{
    // Emits only on a change, so removeMask on a closed panel is silent.
    if (shown == m_panelShown)
        return;
    m_panelShown = shown;
    Q_EMIT panelShownChanged();
}
