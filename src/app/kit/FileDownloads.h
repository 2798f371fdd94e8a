#pragma once

#include "FileDownload.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

// The app's own downloads, one per key (a game's id), for the whole session: a download goes
// on when the screen that started it has gone, and every screen showing that key finds it.
// What was under way or finished in an earlier run is found again (paused, or finished while
// its file is still there), from the client's database and the partial files; a finished one
// whose file has gone is forgotten when next looked for. The application context holds the
// app's.
class FileDownloads : public QObject
{
    Q_OBJECT

public:
    // Files land in `folder`, or in the user's download folder when it is empty.
    explicit FileDownloads(QString folder = {}, QObject *parent = nullptr);

    [[nodiscard]] static FileDownloads &shared();

    [[nodiscard]] QString folder() const;
    // The download of that key, or null.
    [[nodiscard]] FileDownload *find(const QString &key);
    // Starts downloading `url` for `key`, unless that key has a download already: then that
    // one is left as it is and returned.
    FileDownload *start(const QString &key, const QUrl &url);
    // Every download, in the order of their keys.
    [[nodiscard]] QList<FileDownload *> all();
    // Cancels the key's download, or deletes its finished file: the file, partial or complete,
    // goes with its record.
    void remove(const QString &key);

    // Asks for a fresh address of the key's file; `done` gets it, or an empty one when none
    // came. The layer that knows what the keys name installs it.
    using Renewal = std::function<void(const QString &key, QObject *context, std::function<void(const QUrl &)> done)>;
    void setRenewal(Renewal renewal) { m_renewal = std::move(renewal); }

Q_SIGNALS:
    // A download of that key came or went.
    void keyChanged(const QString &key);

private:
    void loadStored();
    FileDownload *adopt(const StoredDownload &record);
    [[nodiscard]] QString freeFileName(const QUrl &url, const QString &key);
    void pruneGone();
    void renew(FileDownload *download);

    QString m_folder;
    bool m_loaded = false;
    QHash<QString, FileDownload *> m_downloads;
    Renewal m_renewal;
};
