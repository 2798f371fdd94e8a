/*
 * Starts the ovenda-service program that sits beside this executable as a child process and reads
 * the address it prints on its first output line. It keeps only the scheme, host and port of that
 * address as the url. The destructor stops the process. If the process does not start or prints
 * nothing in time, the url stays empty.
 */
#include "GalleryService.h"

#include <QCoreApplication>
#include <QDir>

GalleryService::GalleryService(const QString &dataDir, const QStringList &extraArgs)
{
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ovenda-service"));
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(program,
                    QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), dataDir}
                        + extraArgs);
    if (!m_process.waitForStarted(10000) || !m_process.waitForReadyRead(30000))
        return;
    // "ovenda-service: serving http://127.0.0.1:PORT/index.php/Zubeka"
    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
    // Takes the last space-separated word, which for the line above is the full address; its path
    // is dropped on the next lines.
    const QString endpoint = line.section(QLatin1Char(' '), -1);
    const QUrl url(endpoint);
    if (url.isValid() && !url.host().isEmpty())
        m_url = QUrl(QStringLiteral("%1://%2:%3").arg(url.scheme(), url.host()).arg(url.port()));
}

GalleryService::~GalleryService()
{
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
}
