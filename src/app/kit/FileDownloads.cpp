#include "FileDownloads.h"

#include "service/Installed.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

FileDownloads::FileDownloads(QString folder, QObject *parent)
    : QObject(parent)
    , m_folder(std::move(folder))
{
}

FileDownloads &FileDownloads::shared()
{
    if (FileDownloads *installed = Installed<FileDownloads>::get())
        return *installed;
    static auto *own = new FileDownloads; // a program without an application context
    return *own;
}

QString FileDownloads::folder() const
{
    if (!m_folder.isEmpty())
        return m_folder;
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

void FileDownloads::loadStored()
{
    // Read on first use rather than at start-up, which does not wait for it.
    if (std::exchange(m_loaded, true))
        return;
    DBHelper database;
    DownloadTable table(database);
    for (const StoredDownload &record : table.getDownloads()) {
        if (record.done && !QFileInfo::exists(record.file))
            table.removeDownload(record.key); // the user has removed the file since
        else
            adopt(record);
    }
}

FileDownload *FileDownloads::adopt(const StoredDownload &record)
{
    auto *download = new FileDownload(record, this);
    m_downloads.insert(record.key, download);
    connect(download, &FileDownload::abandoned, this, [this, key = record.key] { forget(key); });
    return download;
}

FileDownload *FileDownloads::find(const QString &key)
{
    loadStored();
    return m_downloads.value(key);
}

FileDownload *FileDownloads::start(const QString &key, const QUrl &url)
{
    if (FileDownload *running = find(key))
        return running;
    StoredDownload record{key, url.toString(), freeFileName(url, key)};
    FileDownload *download = adopt(record);
    Q_EMIT keyChanged(key);
    download->resume();
    return m_downloads.value(key); // null when it could not even begin
}

void FileDownloads::forget(const QString &key)
{
    loadStored();
    FileDownload *download = m_downloads.take(key);
    if (!download)
        return;
    download->pause();
    if (download->state() != FileDownload::State::Finished)
        QFile::remove(download->partialFile());
    DBHelper database;
    DownloadTable(database).removeDownload(key);
    // It may be telling of its end right now.
    download->deleteLater();
    Q_EMIT keyChanged(key);
}

QString FileDownloads::freeFileName(const QUrl &url, const QString &key) const
{
    // The address's last segment (or the key), without anything that could leave the folder
    // or hide the file.
    QString name = url.fileName().isEmpty() ? key : url.fileName();
    name.remove(QLatin1Char('/')).remove(QLatin1Char('\\'));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("download");
    return FileDownload::freePath(QDir(folder()).filePath(name));
}
