#pragma once

#include "app/social/SocialBackend.h"

#include <QList>
#include <QStringList>

// Records every call the app makes into the WeChat and QQ SDKs and answers as told.
class RecordingSocialBackend : public SocialBackend
{
public:
    bool weChatInstalled = true;
    bool weChatApiSupported = true;
    int qqResult = 0;

    QStringList registrations; // "wechat:<id>" / "qq:<id>", in call order
    QList<SendMessageToWXReq> weChatSends;
    QList<SendMessageToQQReq> qqSends;

    void registerWeChat(const QString &appId) override { registrations.append(QStringLiteral("wechat:") + appId); }
    bool isWeChatInstalled() override { return weChatInstalled; }
    bool isWeChatApiSupported() override { return weChatApiSupported; }
    bool sendWeChat(const SendMessageToWXReq &request) override
    {
        weChatSends.append(request);
        return true;
    }
    void registerQQ(const QString &appId) override { registrations.append(QStringLiteral("qq:") + appId); }
    int sendQQ(const SendMessageToQQReq &request) override
    {
        qqSends.append(request);
        return qqResult;
    }
};
