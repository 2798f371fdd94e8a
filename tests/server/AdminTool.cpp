#include "AdminTool.h"

#include "ServiceProcess.h"

#include <QProcess>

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
    if (process.exitStatus() == QProcess::NormalExit && process.state() == QProcess::NotRunning)
        result.exitCode = process.exitCode();
    return result;
}
