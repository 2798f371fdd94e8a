#pragma once

#include "FileDownload.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

// The app's own downloads, one per key (a game's id), for the whole session: a download goes
// on when the screen that started it has gone, and every screen showing that key finds it.
// What was under way or finished in an earlier run is found again (paused, or finished while
// its file is still there), from the client's database and the partial files. The
// application context holds the app's.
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
    // Drops the key's download, its record and any partial file (a finished file stays).
    void forget(const QString &key);

Q_SIGNALS:
    // A download of that key came or went.
    void keyChanged(const QString &key);

private:
    void loadStored();
    FileDownload *adopt(const StoredDownload &record);
    [[nodiscard]] QString freeFileName(const QUrl &url, const QString &key) const;

    QString m_folder;
    bool m_loaded = false;
    QHash<QString, FileDownload *> m_downloads;
};
