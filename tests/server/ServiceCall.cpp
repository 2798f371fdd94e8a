#include "ServiceCall.h"

#include <QEventLoop>
#include <QTimer>

QJsonObject ServiceCall::run(const Operation &operation)
{
    QJsonObject reply;
    QEventLoop loop;
    QObject::connect(HttpActivity::instance(), &HttpActivity::exchangeFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    operation([&reply](const QJsonValue &value) { reply = value.toObject(); }, [](const QString &) {});
    loop.exec();
    return reply;
}
