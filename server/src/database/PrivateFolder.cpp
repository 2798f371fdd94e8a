#include "PrivateFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <sys/stat.h>

namespace {
constexpr auto FolderMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto FileMode = QFile::ReadOwner | QFile::WriteOwner;
} // namespace

QString PrivateFolder::prepare(const QString &path)
{
    // Folders above ours keep the usual modes; what is created inside it from now on does not.
    if (!QDir().mkpath(path))
        return QStringLiteral("cannot create the data directory %1").arg(path);
    ::umask(S_IRWXG | S_IRWXO);
    if (!QFile::setPermissions(path, FolderMode))
        return QStringLiteral("cannot make the data directory %1 private").arg(path);
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo entry(entries.next());
        if (entry.isSymLink())
            continue; // its mode is its target's, which may lie outside the folder
        if (!QFile::setPermissions(entry.filePath(), entry.isDir() ? FolderMode : FileMode))
            return QStringLiteral("cannot make %1 private").arg(entry.filePath());
    }
    return {};
}
