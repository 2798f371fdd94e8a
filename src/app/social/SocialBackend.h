#pragma once

#include "SocialMessages.h"

#include <memory>

// Where the WeChat and QQ calls end up. On a phone this is the vendors' SDKs; on this
// desktop neither app exists (DesktopSocialBackend), and tests install a recording one.
class SocialBackend
{
public:
    virtual ~SocialBackend() = default;

    virtual void registerWeChat(const QString &appId) = 0;
    [[nodiscard]] virtual bool isWeChatInstalled() = 0;
    [[nodiscard]] virtual bool isWeChatApiSupported() = 0;
    virtual bool sendWeChat(const SendMessageToWXReq &request) = 0;

    virtual void registerQQ(const QString &appId) = 0;
    [[nodiscard]] virtual int sendQQ(const SendMessageToQQReq &request) = 0; // the SDK's result code

    [[nodiscard]] static SocialBackend &current();
    static void install(std::unique_ptr<SocialBackend> backend);
};

// Neither WeChat nor QQ is installed: WeChat answers false, a QQ send answers 1.
class DesktopSocialBackend : public SocialBackend
{
public:
    static constexpr int QQNotInstalled = 1;

    void registerWeChat(const QString &appId) override;
    bool isWeChatInstalled() override { return false; }
    bool isWeChatApiSupported() override { return false; }
    bool sendWeChat(const SendMessageToWXReq &request) override;
    void registerQQ(const QString &appId) override;
    int sendQQ(const SendMessageToQQReq &request) override;
};
