#pragma once

#include "SocialMessages.h"

// The WeChat SDK's entry points, as the app calls them.
class WXApi
{
public:
    static bool registerApp(const QString &appId);
    [[nodiscard]] static bool isWXAppInstalled();
    [[nodiscard]] static bool isWXAppSupportApi();
    static bool sendReq(const SendMessageToWXReq &request);
};
