#include "FileDownloads.h"

#include "service/Installed.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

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
    connect(download, &FileDownload::abandoned, this, [this, key = record.key] { remove(key); });
    connect(download, &FileDownload::cancelRequested, this, [this, key = record.key] { remove(key); });
    connect(download, &FileDownload::renewalNeeded, this, [this, download] { renew(download); });
    return download;
}

void FileDownloads::renew(FileDownload *download)
{
    if (!m_renewal) {
        download->renewFrom({});
        return;
    }
    m_renewal(download->key(), download, [download = QPointer(download)](const QUrl &url) {
        if (download)
            download->renewFrom(url);
    });
}

void FileDownloads::pruneGone()
{
    loadStored();
    QStringList gone;
    for (FileDownload *download : std::as_const(m_downloads))
        if (download->fileGone())
            gone << download->key();
    for (const QString &key : gone)
        remove(key);
}

FileDownload *FileDownloads::find(const QString &key)
{
    loadStored();
    FileDownload *download = m_downloads.value(key);
    if (download && download->fileGone()) {
        remove(key); // the user has removed the file since: it is downloaded anew
        return nullptr;
    }
    return download;
}

QList<FileDownload *> FileDownloads::all()
{
    pruneGone();
    QStringList keys = m_downloads.keys();
    keys.sort();
    QList<FileDownload *> downloads;
    for (const QString &key : keys)
        downloads << m_downloads.value(key);
    return downloads;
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

void FileDownloads::remove(const QString &key)
{
    loadStored();
    FileDownload *download = m_downloads.take(key);
    if (!download)
        return;
    download->pause();
    QFile::remove(download->state() == FileDownload::State::Finished ? download->file() : download->partialFile());
    DBHelper database;
    DownloadTable(database).removeDownload(key);
    // It may be telling of its end right now.
    download->deleteLater();
    Q_EMIT keyChanged(key);
}

QString FileDownloads::freeFileName(const QUrl &url, const QString &key)
{
    // The address's last segment (or the key), without anything that could leave the folder
    // or hide the file.
    QString name = url.fileName().isEmpty() ? key : url.fileName();
    name.remove(QLatin1Char('/')).remove(QLatin1Char('\\'));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("download");
    const QString wanted = QDir(folder()).filePath(name);
    // A partial file there that no download owns was left by a run that ended before it was
    // recorded: its bytes cannot be trusted, and its name is ours to take.
    const bool owned = std::any_of(m_downloads.cbegin(), m_downloads.cend(),
                                   [&](const FileDownload *download) { return download->file() == wanted; });
    if (!owned)
        QFile::remove(wanted + FileDownload::PartialSuffix);
    return FileDownload::freePath(wanted);
}
