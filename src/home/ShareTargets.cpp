/*
 * Builds the payloads for the four share buttons from the service's share texts and the
 * download-page address. It also loads the thumbnail picture the WeChat message carries. Both
 * request builders read fixed keys from shareDic, and a missing key gives an empty text. The tag
 * picks the scene and the keys; any tag other than Moments or QQ space falls to the chat form.
 */
#include "ShareTargets.h"

#include "service/AppConfig.h"
#include "service/HTTP.h"
#include "service/ServerController.h"

#include <QNetworkReply>
#include <QTimer>

namespace ShareTargets {
namespace {
QString text(const QJsonObject &dic, const char *key)
{
    return dic.value(QLatin1String(key)).toString();
}
} // namespace

QString downloadPageAddress()
{
    // The host and the channel fill %1 and %2 in that order.
    return QStringLiteral("http://%1/index.php/index/downapp?tgid=%2")
        .arg(AppConfig::current().downloadHost, ServerController::gettgid());
}

SendMessageToWXReq weChatRequest(int tag, const QJsonObject &shareDic, const QImage &thumb)
{
    SendMessageToWXReq request;
    request.bText = false;
    request.message.mediaObject.webpageUrl = downloadPageAddress();
    request.message.thumbImage = thumb;
    // Any tag other than WeChatMoments, 102 included, becomes a chat message titled "wxt" with
    // description "wxd".
    if (tag == WeChatMoments) {
        request.scene = SendMessageToWXReq::SceneTimeline;
        request.message.title = text(shareDic, "wxg");
    } else {
        request.scene = SendMessageToWXReq::SceneSession;
        request.message.title = text(shareDic, "wxt");
        request.message.description = text(shareDic, "wxd");
    }
    return request;
}

SendMessageToQQReq qqRequest(int tag, const QJsonObject &shareDic)
{
    // Any tag other than QQSpace uses "qqt" and "qqd". Both forms take the picture from "icon".
    const bool space = tag == QQSpace;
    QQApiNewsObject news
        = QQApiNewsObject::objectWithURL(downloadPageAddress(), text(shareDic, space ? "qqzt" : "qqt"),
                                         text(shareDic, space ? "qqzd" : "qqd"), text(shareDic, "icon"));
    if (space)
        news.cflag = 1;
    return SendMessageToQQReq::reqWithContent(news);
}

void loadThumbnail(const QString &address, int timeoutMs, const QObject *context,
                   std::function<void(const QImage &)> done)
{
    const QUrl url(address);
    // A bad address still answers asynchronously with a null image through a zero-delay timer on
    // context, so callers handle a single path.
    if (!url.isValid() || url.scheme().isEmpty()) {
        QTimer::singleShot(0, context, [done = std::move(done)] { done({}); });
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = HTTP::manager()->get(request);
    // setTransferTimeout only counts inactivity, so this timer caps the total time. It is tied to
    // the reply and cannot fire after the reply is deleted.
    QTimer::singleShot(timeoutMs, reply, &QNetworkReply::abort); // a deadline for the whole transfer
    // deleteLater only runs after the event loop returns, so the reply is still readable in the
    // handler below.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done = std::move(done)] {
        QImage image;
        // An aborted or failed reply leaves the image null. Data that does not decode also leaves
        // it null.
        if (reply->error() == QNetworkReply::NoError)
            image.loadFromData(reply->readAll());
        done(image);
    });
}
} // namespace ShareTargets
