#pragma once

#include "DBHelper.h"

#include <QList>
#include <QString>

// One download of the app's own, as table download keeps it. The bytes received so far are
// not kept here: they are the partial file itself, which is the only thing that knows.
struct StoredDownload
{
    QString key; // the caller's name for what is downloaded (a game's id)
    QString url;
    QString file; // where it lands once complete; the partial file is beside it
    QString etag; // the version being downloaded, as the server named it; empty when unknown
    qint64 total = -1; // the whole file's length; -1 when unknown
    bool done = false;

    friend bool operator==(const StoredDownload &, const StoredDownload &) = default;
};

// Table download: the downloads started, one per key.
class DownloadTable : public DBTable
{
public:
    using DBTable::DBTable;

    // How the table came to its present layout, one step per version of the database.
    [[nodiscard]] static std::span<const SchemaStep> schema();

    // Saving the same key again replaces its row.
    void saveDownload(const StoredDownload &download);
    void removeDownload(const QString &key);
    [[nodiscard]] QList<StoredDownload> getDownloads();
};
