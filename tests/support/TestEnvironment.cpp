/*
 * Sets up a throwaway home and points HOME and the XDG variables into it before the AppContext is
 * built, so the context finds its paths there. Later calls edit the shared AppConfig to change the
 * service or the resource directory, or rebuild the context.
 */
#include "TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

TestEnvironment::TestEnvironment(AppContext::Options options)
{
    const QString root = m_home.path();
    for (const char *sub : {"data", "config", "cache", "runtime"})
        QDir(root).mkpath(QLatin1String(sub));
    qputenv("HOME", root.toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toUtf8());
    m_context = std::make_unique<AppContext>(std::move(options));
}

TestEnvironment::~TestEnvironment()
{
    settle();
}

void TestEnvironment::settle()
{
    // What a test left under way ends in its own context, not in the next test's. Only a
    // courtesy: an exchange that outlasts it is the test's own to notice.
    [[maybe_unused]] const bool settled
        = QTest::qWaitFor([this] { return m_context->activity().inFlight() == 0; }, 5000);
}

AppContext &TestEnvironment::restart(AppContext::Options options)
{
    settle();
    // Whatever config the caller passed is overwritten with the current one, so settings changed
    // by useService or useChannel survive the restart.
    options.config = AppConfig::current();
    // The old context is destroyed before the new one is built, so the two never exist side by
    // side.
    m_context.reset();
    m_context = std::make_unique<AppContext>(std::move(options));
    return *m_context;
}

void TestEnvironment::useService(const QUrl &url, int timeoutMs)
{
    AppConfig config = AppConfig::current();
    config.serviceUrl = url;
    config.requestTimeoutMs = timeoutMs;
    AppConfig::setCurrent(config);
}

QStringList TestEnvironment::filesContaining(const QString &dir, const QString &text)
{
    // The text's UTF-16 code units in the machine's byte order, as raw bytes.
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) {
            // Reported rather than skipped, so a file that cannot be searched still shows up in
            // the result instead of passing unnoticed.
            found.append(file.fileName() + QStringLiteral(" (unreadable, so unchecked)"));
            continue;
        }
        const QByteArray bytes = file.readAll();
        if (bytes.contains(text.toUtf8()) || bytes.contains(utf16))
            found.append(file.fileName());
    }
    return found;
}

void TestEnvironment::useChannel(const QString &channel) const
{
    const QString dir = home() + QStringLiteral("/package");
    // Starts from an empty directory, so a marker left by an earlier call does not linger.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + QStringLiteral("/_CodeSignature"));
    // Only the file's name matters: it is created empty and closed when the temporary QFile goes
    // away, and a null text leaves the directory without one.
    if (!channel.isNull())
        QFile(dir + QStringLiteral("/_CodeSignature/cid_") + channel).open(QIODevice::WriteOnly);
    AppConfig config = AppConfig::current();
    config.resourcesDir = dir;
    AppConfig::setCurrent(config);
}
