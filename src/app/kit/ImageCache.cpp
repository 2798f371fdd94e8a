/*
 * Builds the network access the QML engine uses for pictures. Each manager gets its own disk cache
 * over the shared directory, capped at MaxBytes, and saved replies that lack an expiry date get
 * one DefaultLifetimeSeconds (seven days) from now. size() and clear() act on the directory
 * itself, so they see what every cache object wrote.
 */
#include "ImageCache.h"

#include <QDirIterator>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QStandardPaths>

namespace {
// QNetworkDiskCache never reuses a reply without an expiry: give those one.
class ExpiringDiskCache : public QNetworkDiskCache
{
public:
    using QNetworkDiskCache::QNetworkDiskCache;

    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override
    {
        // A reply with its own expiry, or one not to be saved, goes through unchanged.
        if (metaData.expirationDate().isValid() || !metaData.saveToDisk())
            return QNetworkDiskCache::prepare(metaData);
        QNetworkCacheMetaData kept = metaData;
        kept.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(ImageCache::DefaultLifetimeSeconds));
        return QNetworkDiskCache::prepare(kept);
    }
};
} // namespace

ImageCache::ImageCache(QObject *parent)
    : QObject(parent)
{
}

QString ImageCache::directory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

qint64 ImageCache::size() const
{
    qint64 total = 0;
    QDirIterator it(directory(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

void ImageCache::clear()
{
    // A throwaway cache over the same directory clears every manager's files; sizeChanged then has
    // the view read size() again.
    QNetworkDiskCache cache;
    cache.setCacheDirectory(directory());
    cache.clear();
    Q_EMIT sizeChanged();
}

QNetworkAccessManager *ImageCache::create(QObject *parent)
{
    auto *manager = new QNetworkAccessManager(parent);
    auto *cache = new ExpiringDiskCache(manager);
    cache->setCacheDirectory(directory());
    cache->setMaximumCacheSize(MaxBytes);
    manager->setCache(cache);
    return manager;
}
