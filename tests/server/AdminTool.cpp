/*
 * Runs the ovenda-admin binary from OVENDA_BIN_DIR as a child process and collects its output, and
 * holds what the admin tests share: a temporary folder for input files and one service started on
 * first use. AdminTool puts the service's data folder and database arguments in front of the
 * arguments of every run.
 */
#include "AdminTool.h"

#include "ServiceProcess.h"
#include "TestEnvironment.h"

#include <QProcess>
#include <QTest>

AdminTool::AdminTool(const ServiceProcess &service)
    : m_where(QStringList{QStringLiteral("--data"), service.dataDir()} + service.database()->arguments())
{
}

AdminResult AdminTool::run(const QStringList &arguments) const
{
    return runBare(m_where + arguments);
}

AdminResult AdminTool::runBare(const QStringList &arguments)
{
    QProcess process;
    process.start(qEnvironmentVariable("OVENDA_BIN_DIR") + QStringLiteral("/ovenda-admin"), arguments);
    AdminResult result;
    // A bound that only ends a broken run: the tool is done in well under a second.
    if (!waitUntilEnded(process, 120000)) {
        process.kill();
        (void)waitUntilEnded(process);
    }
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    // exitCode stays -1 unless the process ended on its own, since a kill or a crash reports
    // CrashExit.
    if (process.exitStatus() == QProcess::NormalExit && process.state() == QProcess::NotRunning)
        result.exitCode = process.exitCode();
    return result;
}

AdminWorkbench::AdminWorkbench() = default;
AdminWorkbench::~AdminWorkbench() = default;

QString AdminWorkbench::path(const QString &name) const
{
    return m_files.filePath(name);
}

QString AdminWorkbench::write(const QString &name, const QByteArray &content)
{
    QFile file(path(name));
    // QVERIFY returns from its function on failure, which compiles only in a void function, so it
    // sits in a lambda.
    [&] { QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size()); }();
    return file.fileName();
}

ServiceProcess &AdminWorkbench::untouched()
{
    if (!m_untouched) {
        // Made and started on the first call only; every later call returns the same service.
        m_untouched = std::make_unique<ServiceProcess>();
        (void)m_untouched->start();
    }
    return *m_untouched;
}

void AdminWorkbench::serve(ServiceProcess &service)
{
    QVERIFY2(service.start(), qPrintable(service.log()));
    TestEnvironment::useService(service.url(), 30000);
}
