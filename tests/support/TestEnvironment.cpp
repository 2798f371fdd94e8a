#include "TestEnvironment.h"

#include <QDir>

TestEnvironment::TestEnvironment()
{
    const QString root = m_home.path();
    for (const char *sub : {"data", "config", "cache", "runtime"})
        QDir(root).mkpath(QLatin1String(sub));
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toUtf8());
}

void TestEnvironment::useService(const QUrl &url, int timeoutMs)
{
    AppConfig config = AppConfig::current();
    config.serviceUrl = url;
    config.requestTimeoutMs = timeoutMs;
    AppConfig::setCurrent(config);
}
