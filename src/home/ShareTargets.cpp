#include "ShareTargets.h"

#include "service/AppConfig.h"
#include "service/ServerController.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace ShareTargets {
namespace {
QString text(const QJsonObject &dic, const char *key)
{
    return dic.value(QLatin1String(key)).toString();
}
} // namespace

QString downloadPageAddress()
{
    return QStringLiteral("http://%1/index.php/index/downapp?tgid=%2")
        .arg(AppConfig::current().downloadHost, ServerController::gettgid());
}

SendMessageToWXReq weChatRequest(int tag, const QJsonObject &shareDic, const QImage &thumb)
{
    SendMessageToWXReq request;
    request.bText = false;
    request.message.mediaObject.webpageUrl = downloadPageAddress();
    request.message.thumbImage = thumb;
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
    const bool space = tag == QQSpace;
    QQApiNewsObject news = QQApiNewsObject::objectWithURL(downloadPageAddress(),
                                                          text(shareDic, space ? "qqzt" : "qqt"),
                                                          text(shareDic, space ? "qqzd" : "qqd"),
                                                          text(shareDic, "icon"));
    if (space)
        news.cflag = 1;
    return SendMessageToQQReq::reqWithContent(news);
}

QImage loadThumbnail(const QString &address, int timeoutMs)
{
    const QUrl url(address);
    if (!url.isValid() || url.scheme().isEmpty())
        return {};
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QImage image;
    if (reply->error() == QNetworkReply::NoError)
        image.loadFromData(reply->readAll());
    reply->deleteLater();
    return image;
}
} // namespace ShareTargets
