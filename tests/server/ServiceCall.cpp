/*
 * Drives one client operation or one GET to completion synchronously, spinning a local event loop
 * or a signal spy for at most 60 s.
 */
#include "ServiceCall.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTimer>

QJsonObject ServiceCall::run(const Operation &operation)
{
    QJsonObject reply;
    QEventLoop loop;
    QObject::connect(HttpActivity::instance(), &HttpActivity::exchangeFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    // Only the success block stores anything, so a failure leaves the reply empty.
    operation([&reply](const QJsonValue &value) { reply = value.toObject(); }, [](const QString &) {});
    loop.exec();
    return reply;
}

QNetworkReply *ServiceCall::fetch(QNetworkAccessManager &manager, const QUrl &url)
{
    QNetworkReply *reply = manager.get(QNetworkRequest(url));
    QSignalSpy done(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        done.wait(60000);
    reply->deleteLater();
    return reply;
}
