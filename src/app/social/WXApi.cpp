/*
 * Forwards each WeChat SDK call to the installed SocialBackend.
 */
#include "WXApi.h"

#include "SocialBackend.h"

bool WXApi::registerApp(const QString &appId)
{
    SocialBackend::current().registerWeChat(appId);
    // Reports success whatever the backend did with the id.
    return true;
}

bool WXApi::isWXAppInstalled()
{
    return SocialBackend::current().isWeChatInstalled();
}

bool WXApi::isWXAppSupportApi()
{
    return SocialBackend::current().isWeChatApiSupported();
}

bool WXApi::sendReq(const SendMessageToWXReq &request)
{
    return SocialBackend::current().sendWeChat(request);
}
