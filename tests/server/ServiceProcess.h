#pragma once

#include <QNetworkAccessManager>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantList>
#include <memory>

// The database one test's services use. Without OVENDA_TEST_DATABASE, nothing: each service
// keeps an SQLite file in its data directory. With it (postgresql://user@host:port/dbname, the
// password in PGPASSWORD), a fresh database on that server, dropped again at the end.
class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    [[nodiscard]] bool isPostgres() const { return !m_url.isEmpty(); }
    // What --database is given; empty for SQLite.
    [[nodiscard]] QString url() const { return m_url; }
    // Why the database could not be made; empty when it was.
    [[nodiscard]] QString problem() const { return m_problem; }
    // Arguments that point a service at it.
    [[nodiscard]] QStringList arguments() const;
    // PostgreSQL: stops taking connections and ends those it has (true), or takes them again (false).
    bool cutOff(bool off);

private:
    QString m_url;
    QString m_name;
    QString m_problem;
};

// Runs ovenda-service on a free port with a temporary data directory, for one test.
class ServiceProcess
{
public:
    // With a data directory, that one is used (and kept); without, a temporary one. With a
    // database, that one is used (shared with other services); without, one of its own.
    explicit ServiceProcess(const QString &dataDir = {}, std::shared_ptr<TestDatabase> database = {});
    ~ServiceProcess();

    [[nodiscard]] std::shared_ptr<TestDatabase> database() const { return m_database; }
    [[nodiscard]] bool usesPostgres() const { return m_database->isPostgres(); }
    // Runs a statement on its database from the test, with bound values; false (with a warning) when it failed.
    bool execute(const QString &sql, const QVariantList &values = {});
    // The first column of the first row of a query on its database, or an invalid value.
    [[nodiscard]] QVariant queryValue(const QString &sql, const QVariantList &values = {});
    // Everything it keeps: the files in its data directory and, on PostgreSQL, a dump of the database.
    [[nodiscard]] QByteArray storedData();
    // The most file descriptors it may hold, set before start().
    void setFileLimit(int descriptors) { m_fileLimit = descriptors; }
    // Sends it SIGTERM (unless it has ended) and waits for it to end; its exit code, or -1 when
    // it did not end or was ended by a signal.
    int terminate();

    // Sets a variable of the environment it starts in.
    void setEnvironmentValue(const QString &name, const QString &value);
    // Starts it and reads its first line; false (with the reason in log()) when it did not come up.
    bool start(const QStringList &extraArguments = {});
    [[nodiscard]] QUrl url() const { return m_url; }
    [[nodiscard]] QUrl endpoint() const;
    [[nodiscard]] QString dataDir() const { return m_dataDir; }
    [[nodiscard]] bool isRunning() const { return m_process.state() == QProcess::Running; }
    // The most memory it has held at once so far, in KiB (VmHWM); -1 when it cannot be read.
    [[nodiscard]] qint64 peakMemoryKiB() const { return memoryKiB("VmHWM"); }
    // The memory it holds now, in KiB (VmRSS); -1 when it cannot be read.
    [[nodiscard]] qint64 residentKiB() const { return memoryKiB("VmRSS"); }

    // Everything it wrote to stderr so far.
    [[nodiscard]] QString log();
    // The code of the newest SMS line for the given phone mask (e.g. "138****8000"), waiting for it if need be.
    [[nodiscard]] QString smsCode(const QString &maskedMobile);
    // Waits until log() holds the line of every request answered so far; false when it never did.
    [[nodiscard]] bool logCaughtUp();

private:
    // A field of its /proc status, in KiB.
    [[nodiscard]] qint64 memoryKiB(const char *field) const;
    // Waits for more of stderr; false when none came in time or the service has ended.
    bool waitForLog(int timeoutMs);

    QTemporaryDir m_data;
    QString m_dataDir;
    std::shared_ptr<TestDatabase> m_database;
    int m_fileLimit = 0;
    QProcess m_process;
    QString m_log;
    QUrl m_url;
    // One for the whole run: a manager torn down right after its reply can leave Qt's
    // HTTP-thread objects behind, which the leak check would report.
    QNetworkAccessManager m_manager;
    int m_marks = 0;
};

// Waits until `process` has ended, also when it ended before this was called (which
// QProcess::waitForFinished reports as a failure); false only when it is still running.
[[nodiscard]] bool waitUntilEnded(QProcess &process, int timeoutMs = 60000);
