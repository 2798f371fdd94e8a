#pragma once

#include "app/social/SocialMessages.h"

#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>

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

// How long a share waits for its picture before it goes without one.
constexpr int ThumbnailTimeoutMs = 5000;

// Loads the share picture through the app's one network manager and hands it to `done`
// (while `context` lives): a null image when there is none, it fails or takes longer than
// `timeoutMs` in all. Never blocks.
void loadThumbnail(const QString &address, int timeoutMs, const QObject *context,
                   std::function<void(const QImage &)> done);
} // namespace ShareTargets
