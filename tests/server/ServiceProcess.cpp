/*
 * Starts ovenda-service as a child process for tests and gives them direct access to its storage.
 * TestDatabase makes a PostgreSQL database of its own when OVENDA_TEST_DATABASE is set, and the
 * service gets its arguments on the command line. Without it, the service uses catalogue.db in its
 * data directory. The first stdout line gives the service's URL; stderr is its log, taken into
 * m_log by log(), which smsCode and logCaughtUp poll.
 */
#include "ServiceProcess.h"

#include "service/AppConfig.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrlQuery>
#include <QUuid>
#include <sys/resource.h>

namespace {
// Bounds for things that take well under a second on a working machine; they only end a broken run.
constexpr int StartMs = 60000;
constexpr int LogMs = 30000;
} // namespace

bool waitUntilEnded(QProcess &process, int timeoutMs)
{
    // Checked first because waitForFinished reports false for a process that has already ended.
    if (process.state() == QProcess::NotRunning)
        return true;
    process.waitForFinished(timeoutMs);
    return process.state() == QProcess::NotRunning;
}

namespace {
// Opens a connection of its own to a database for the length of one call.
class Connection
{
public:
    // The UUID name keeps this connection apart from any other in Qt's registry of named
    // connections.
    explicit Connection(const QString &url, const QString &sqliteFile = {})
        : m_name(QUuid::createUuid().toString())
    {
        if (url.isEmpty()) {
            m_db = QSqlDatabase::addDatabase("QSQLITE", m_name);
            m_db.setDatabaseName(sqliteFile);
            // Lets SQLite wait up to 30 s for a lock the service holds, rather than fail at once.
            m_db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=30000");
        } else {
            const QUrl parsed(url);
            m_db = QSqlDatabase::addDatabase("QPSQL", m_name);
            // A "host" query item, such as a socket directory, takes precedence over the URL's
            // host.
            const QString socketDir = QUrlQuery(parsed).queryItemValue("host");
            m_db.setHostName(socketDir.isEmpty() ? parsed.host() : socketDir);
            m_db.setPort(parsed.port(-1));
            m_db.setUserName(parsed.userName());
            // The path without its leading slash: "/ovenda" becomes "ovenda".
            m_db.setDatabaseName(parsed.path().mid(1));
        }
        if (!m_db.open())
            qWarning().noquote() << "cannot open the test database:" << m_db.lastError().text();
    }
    ~Connection()
    {
        m_db.close();
        // The handle must be let go before removeDatabase, or Qt warns that the connection is
        // still in use.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlQuery run(const QString &sql, const QVariantList &values, bool *ok)
    {
        QSqlQuery query(m_db);
        if (values.isEmpty()) {
            *ok = query.exec(sql); // PostgreSQL prepares no DDL
        } else {
            *ok = query.prepare(sql);
            for (const QVariant &value : values)
                query.addBindValue(value);
            *ok = *ok && query.exec();
        }
        if (!*ok)
            qWarning().noquote() << "test statement failed:" << query.lastError().text() << "in" << sql;
        return query;
    }

private:
    QString m_name;
    QSqlDatabase m_db;
};

QString withDatabaseName(const QString &url, const QString &name)
{
    QUrl changed(url);
    changed.setPath("/" + name);
    return changed.toString();
}
} // namespace

TestDatabase::TestDatabase()
{
    const QString server = qEnvironmentVariable("OVENDA_TEST_DATABASE");
    if (server.isEmpty())
        return;
    // The name is made here from hexadecimal digits, never from input: it is the one
    // identifier written into SQL, as CREATE DATABASE takes no bound values.
    m_name = "ovenda_test_" + QUuid::createUuid().toString(QUuid::Id128);
    Connection admin(server);
    bool ok = false;
    admin.run("CREATE DATABASE " + m_name, {}, &ok);
    // On failure m_url stays empty, so isPostgres() is false and the destructor drops nothing,
    // while start() refuses to run with m_problem set.
    if (ok)
        m_url = withDatabaseName(server, m_name);
    else
        m_problem = "cannot create a database on " + QUrl(server).toString(QUrl::RemovePassword);
}

TestDatabase::~TestDatabase()
{
    if (m_url.isEmpty())
        return;
    Connection admin(qEnvironmentVariable("OVENDA_TEST_DATABASE"));
    bool ok = false;
    // WITH (FORCE) ends sessions still open on the database so the drop can go through.
    admin.run("DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)", {}, &ok);
}

bool TestDatabase::cutOff(bool off)
{
    if (!isPostgres())
        return false;
    Connection admin(qEnvironmentVariable("OVENDA_TEST_DATABASE"));
    bool ok = false;
    // Refusing new connections comes first, so sessions ended by the next statement cannot come
    // back. ALLOW_CONNECTIONS alone leaves existing sessions running.
    admin.run("ALTER DATABASE " + m_name + (off ? " ALLOW_CONNECTIONS false" : " ALLOW_CONNECTIONS true"), {}, &ok);
    if (ok && off)
        admin.run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = ?", {m_name}, &ok);
    // ok reflects the last statement that ran.
    return ok;
}

QStringList TestDatabase::arguments() const
{
    return isPostgres() ? QStringList{"--database", m_url} : QStringList();
}

// m_data is declared before m_dataDir, so its path is ready when m_dataDir is initialised.
ServiceProcess::ServiceProcess(const QString &dataDir, std::shared_ptr<TestDatabase> database)
    : m_dataDir(dataDir.isEmpty() ? m_data.path() : dataDir)
    , m_database(database ? std::move(database) : std::make_shared<TestDatabase>())
{
    // Keeps the first stdout line, which carries the URL, apart from the stderr log.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
}

bool ServiceProcess::execute(const QString &sql, const QVariantList &values)
{
    // The SQLite file is passed in every case; Connection uses it only when the URL is empty.
    Connection connection(m_database->url(), m_dataDir + "/catalogue.db");
    bool ok = false;
    connection.run(sql, values, &ok);
    return ok;
}

QVariant ServiceProcess::queryValue(const QString &sql, const QVariantList &values)
{
    Connection connection(m_database->url(), m_dataDir + "/catalogue.db");
    bool ok = false;
    QSqlQuery query = connection.run(sql, values, &ok);
    return ok && query.next() ? query.value(0) : QVariant();
}

QByteArray ServiceProcess::storedData()
{
    QByteArray stored;
    // File contents and the dump are joined into one block, so two calls can be compared to see
    // whether anything changed.
    QDirIterator files(m_dataDir, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            stored += file.readAll();
    }
    if (usesPostgres()) {
        QProcess dump;
        // pg_dump is looked up on PATH and gets the same connection URL the service uses.
        dump.start("pg_dump", {"--dbname", m_database->url()});
        if (waitUntilEnded(dump) && dump.exitCode() == 0)
            stored += dump.readAllStandardOutput();
        else
            qWarning().noquote() << "pg_dump failed:" << dump.readAllStandardError();
    }
    return stored;
}

int ServiceProcess::terminate()
{
    if (m_process.state() != QProcess::NotRunning)
        m_process.terminate();
    if (!waitUntilEnded(m_process))
        return -1;
    // A signal-ended process gives -1 instead of its exit code.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

ServiceProcess::~ServiceProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        // SIGTERM gets 30 s; after that the process is killed and waited for again.
        m_process.terminate();
        if (!waitUntilEnded(m_process, 30000))
            m_process.kill();
        (void)waitUntilEnded(m_process, 30000);
    }
}

void ServiceProcess::setEnvironmentValue(const QString &name, const QString &value)
{
    QProcessEnvironment environment = m_process.processEnvironment();
    // An unset environment is empty; starting from the system one keeps the child's other
    // variables when one is added.
    if (environment.isEmpty())
        environment = QProcessEnvironment::systemEnvironment();
    environment.insert(name, value);
    m_process.setProcessEnvironment(environment);
}

bool ServiceProcess::start(const QStringList &extraArguments)
{
    if (!m_database->problem().isEmpty()) {
        // The reason goes into the log, so a failing test can print it via log().
        m_log += m_database->problem();
        return false;
    }
    if (m_fileLimit > 0) {
        const rlim_t limit = rlim_t(m_fileLimit);
        // The modifier runs in the child before exec, so only the service gets the descriptor
        // limit.
        m_process.setChildProcessModifier([limit] {
            const struct rlimit descriptors = {limit, limit};
            ::setrlimit(RLIMIT_NOFILE, &descriptors);
        });
    }
    // With --port 0 the system picks a free port, which the service reports in its first line.
    m_process.start(qEnvironmentVariable("OVENDA_BIN_DIR") + QStringLiteral("/ovenda-service"),
                    QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), m_dataDir}
                        + m_database->arguments() + extraArguments);
    // Whatever is already buffered counts; only then wait, for as long as the first line takes.
    const QDeadlineTimer deadline(StartMs);
    // A line already buffered ends the loop at once; otherwise it waits until a line comes, the
    // process ends or the 60 s run out.
    while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning && !deadline.hasExpired())
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    static const QRegularExpression first(
        QStringLiteral("^ovenda-service: serving (http://[0-9.]+:[0-9]+)/index\\.php/Zubeka$"));
    const QRegularExpressionMatch match = first.match(QString::fromUtf8(m_process.readLine()).trimmed());
    // Nothing matched, because the service ended, timed out or printed something else; its stderr
    // stays for log().
    if (!match.hasMatch())
        return false;
    m_url = QUrl(match.captured(1));
    return true;
}

qint64 ServiceProcess::memoryKiB(const char *field) const
{
    QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpression line(QStringLiteral("^%1:\\s*([0-9]+) kB$").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
    // A line "VmHWM:    12345 kB" gives 12345.
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

QUrl ServiceProcess::endpoint() const
{
    QUrl url = m_url;
    url.setPath(QString::fromLatin1(AppConfig::EndpointPath));
    return url;
}

bool ServiceProcess::waitForLog(int timeoutMs)
{
    // waitForReadyRead() watches the read channel, and stdout stays quiet after the first line.
    m_process.setReadChannel(QProcess::StandardError);
    // Reading stderr only for this wait, then stdout is the read channel again.
    const bool more = m_process.waitForReadyRead(timeoutMs);
    m_process.setReadChannel(QProcess::StandardOutput);
    return more;
}

QString ServiceProcess::log()
{
    // Takes in what the service has written by now, without waiting for more.
    if (m_process.state() != QProcess::NotRunning)
        waitForLog(0);
    // readAllStandardError empties QProcess's buffer, so each byte is added to m_log once.
    m_log += QString::fromUtf8(m_process.readAllStandardError());
    return m_log;
}

QString ServiceProcess::smsCode(const QString &maskedMobile)
{
    // The service logs the SMS before it answers the request, so the line is normally here already.
    const QRegularExpression line(
        QStringLiteral("SMS to %1 .*验证码 ([0-9]{6})").arg(QRegularExpression::escape(maskedMobile)));
    const QDeadlineTimer deadline(LogMs);
    // The whole log is searched on each pass and the last match is kept, so the newest code for
    // that mask wins; it gives up after 30 s or once the service has ended.
    forever {
        QRegularExpressionMatchIterator matches = line.globalMatch(log());
        QString code;
        while (matches.hasNext())
            code = matches.next().captured(1);
        if (!code.isEmpty())
            return code;
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return {};
        waitForLog(int(qMax<qint64>(1, deadline.remainingTime())));
    }
}

bool ServiceProcess::logCaughtUp()
{
    // The service answers one request at a time and logs it right after answering, so once
    // the line of a request sent now is in, so is that of every request answered before it.
    const QString path = QStringLiteral("/img/log-mark-%1.png").arg(++m_marks);
    QUrl url = m_url;
    url.setPath(path);
    QNetworkReply *reply = m_manager.get(QNetworkRequest(url));
    QSignalSpy done(reply, &QNetworkReply::finished);
    if (!reply->isFinished())
        done.wait(LogMs);
    delete reply;
    // The trailing space matches this exact path in the request line.
    const QString mark = QStringLiteral("GET ") + path + QLatin1Char(' ');
    const QDeadlineTimer deadline(LogMs);
    while (!log().contains(mark)) {
        if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        waitForLog(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    return true;
}
