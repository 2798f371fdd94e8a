/*
 * Holds the client's settings in three layers. defaults() builds values that need no file,
 * readFile lays an INI file's present keys over them, and takeOptions applies the command-line
 * options in the order given. One process-wide copy lives behind current(), built from the
 * defaults on first use and replaced whole by setCurrent.
 */
#include "AppConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

AppConfig AppConfig::defaults()
{
    AppConfig c;
    c.serviceUrl = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(DefaultServicePort));
    c.downloadHost = QStringLiteral("127.0.0.1:%1").arg(DefaultServicePort);
    c.wxAppId = QStringLiteral("wx5d3c1b2a90e7f468");
    c.qqAppId = QStringLiteral("1105872451");
    c.serviceQQ = QStringLiteral("800183226");
    c.signKey = QByteArrayLiteral("p3xq7m2d");
    c.desKey = QByteArrayLiteral("r5tw8k1z");
    // Installed as <prefix>/bin and <prefix>/share/ovenda; the build tree mirrors that.
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    // Run from /usr/bin, this gives /usr/share/ovenda; cleanPath removes the "..".
    c.resourcesDir = QDir::cleanPath(appDir + QStringLiteral("/../share/ovenda"));
    return c;
}

QUrl AppConfig::endpoint() const
{
    QUrl url = serviceUrl;
    url.setPath(QString::fromLatin1(EndpointPath));
    return url;
}

void AppConfig::readFile(const QString &path)
{
    // A missing file changes nothing; takeOptions reports a missing --config file before calling
    // this.
    if (!QFileInfo::exists(path))
        return;
    QSettings file(path, QSettings::IniFormat);
    // Only keys present in the file overwrite a field, so absent keys keep the earlier layer's
    // value.
    auto text = [&](const char *key, QString &field) {
        if (file.contains(QLatin1String(key)))
            field = file.value(QLatin1String(key)).toString();
    };
    auto bytes = [&](const char *key, QByteArray &field) {
        if (file.contains(QLatin1String(key)))
            field = file.value(QLatin1String(key)).toString().toUtf8();
    };
    // Unlike --service, this address is taken unchecked, and downloadHost does not follow it.
    if (file.contains(QStringLiteral("service/url")))
        serviceUrl = QUrl(file.value(QStringLiteral("service/url")).toString());
    text("service/downloadHost", downloadHost);
    text("service/resources", resourcesDir);
    bytes("service/signKey", signKey);
    bytes("service/desKey", desKey);
    if (file.contains(QStringLiteral("service/timeoutMs")))
        requestTimeoutMs = file.value(QStringLiteral("service/timeoutMs")).toInt();
    text("social/wxAppId", wxAppId);
    text("social/qqAppId", qqAppId);
    text("social/serviceQQ", serviceQQ);
}

QString AppConfig::takeOptions(QStringList &args)
{
    // Starts at 1 to pass over the program's name; i grows only when nothing was removed, since a
    // removal brings the next argument to i.
    for (int i = 1; i < args.size();) {
        const QString option = args.at(i);
        if (option != QLatin1String("--service") && option != QLatin1String("--resources")
            && option != QLatin1String("--config")) {
            ++i;
            continue;
        }
        if (i + 1 >= args.size())
            return QStringLiteral("%1 needs a value").arg(option);
        const QString value = args.at(i + 1);
        args.remove(i, 2);
        if (option == QLatin1String("--service")) {
            const QUrl url(value);
            if (!url.isValid() || url.host().isEmpty()
                || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
                return QStringLiteral("--service wants an address like http://127.0.0.1:8645, not \"%1\"").arg(value);
            serviceUrl = url;
            // The local service also serves the download page: follow it unless a config says otherwise.
            downloadHost = url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
        } else if (option == QLatin1String("--resources")) {
            resourcesDir = value;
        } else {
            if (!QFileInfo::exists(value))
                return QStringLiteral("config file \"%1\" does not exist").arg(value);
            // The file is read where it stands among the options, so it overrides the options
            // before it and those after it override it.
            readFile(value);
        }
    }
    return {};
}

namespace {
AppConfig &storage()
{
    static AppConfig config = AppConfig::defaults();
    return config;
}
} // namespace

AppConfig &AppConfig::current()
{
    return storage();
}

void AppConfig::setCurrent(const AppConfig &config)
{
    storage() = config;
}
