#pragma once

#include "app/social/SocialMessages.h"

#include <QImage>
#include <QJsonObject>
#include <QString>

// The four places the download page is shared to, by the panel's button tags.
namespace ShareTargets {
constexpr int WeChatMoments = 101;
constexpr int WeChatChat = 102;
constexpr int QQChat = 103;
constexpr int QQSpace = 104;

// "/index.php/index/downapp?tgid=%@" on the download-page host, by plain HTTP, with the
// channel of the installed package.
[[nodiscard]] QString downloadPageAddress();

// The WeChat media message for 101 or 102; Moments carries no description.
[[nodiscard]] SendMessageToWXReq weChatRequest(int tag, const QJsonObject &shareDic, const QImage &thumb);

// The QQ news item for 103 or 104; only the QQ space sets the control flag.
[[nodiscard]] SendMessageToQQReq qqRequest(int tag, const QJsonObject &shareDic);

// The share picture, loaded completely before a WeChat share; a null image when it fails.
[[nodiscard]] QImage loadThumbnail(const QString &address, int timeoutMs);
} // namespace ShareTargets
