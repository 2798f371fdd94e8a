#pragma once

#include <QNetworkAccessManager>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

// Runs ovenda-service on a free port with a temporary data directory, for one test.
class ServiceProcess
{
public:
    // With a data directory, that one is used (and kept); without, a temporary one.
    explicit ServiceProcess(const QString &dataDir = {});
    ~ServiceProcess();

    // Sets a variable of the environment it starts in.
    void setEnvironmentValue(const QString &name, const QString &value);
    // Starts it and reads its first line; false (with the reason in log()) when it did not come up.
    bool start(const QStringList &extraArguments = {});
    [[nodiscard]] QUrl url() const { return m_url; }
    [[nodiscard]] QUrl endpoint() const;
    [[nodiscard]] QString dataDir() const { return m_dataDir; }
    [[nodiscard]] bool isRunning() const { return m_process.state() == QProcess::Running; }
    // The most memory it has held at once so far, in KiB (VmHWM); -1 when it cannot be read.
    [[nodiscard]] qint64 peakMemoryKiB() const;

    // Everything it wrote to stderr so far.
    [[nodiscard]] QString log();
    // The code of the newest SMS line for the given phone mask (e.g. "138****8000"), waiting for it if need be.
    [[nodiscard]] QString smsCode(const QString &maskedMobile);
    // Waits until log() holds the line of every request answered so far; false when it never did.
    [[nodiscard]] bool logCaughtUp();

private:
    // Waits for more of stderr; false when none came in time or the service has ended.
    bool waitForLog(int timeoutMs);

    QTemporaryDir m_data;
    QString m_dataDir;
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
