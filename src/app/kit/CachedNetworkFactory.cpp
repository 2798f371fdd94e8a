/*
 * Builds each manager with its own disk cache over the shared images directory, capped at
 * MaxBytes, and measures or clears that directory by walking its files. A process-wide atomic
 * flag, read on whichever thread creates a request, makes every manager serve cached pictures
 * regardless of their age.
 */
#include "CachedNetworkFactory.h"

#include <QDirIterator>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QStandardPaths>
#include <atomic>
#include <numeric>

namespace {
// Read on the engine's image-loading thread as well as the main one.
std::atomic_bool preferCache = false;

class CacheMindedManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    // A picture kept in the cache is taken from there, however old (PreferCache would pass
    // over an expired one); one that is not is still asked of the network.
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        // Takes the normal path for anything but a GET, when the flag is off, when there is no
        // cache, or when the URL has no cache entry (invalid metadata).
        if (op != GetOperation || !preferCache || !cache() || !cache()->metaData(request.url()).isValid())
            return QNetworkAccessManager::createRequest(op, request, data);
        QNetworkRequest fromCache = request;
        fromCache.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysCache);
        return QNetworkAccessManager::createRequest(op, fromCache, data);
    }
};

// QNetworkDiskCache never reuses a reply without an expiry: give those one.
class ExpiringDiskCache : public QNetworkDiskCache
{
public:
    using QNetworkDiskCache::QNetworkDiskCache;

    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override
    {
        if (metaData.expirationDate().isValid() || !metaData.saveToDisk())
            return QNetworkDiskCache::prepare(metaData);
        QNetworkCacheMetaData kept = metaData;
        // Entries saved without an expiry get one DefaultLifetimeSeconds (seven days) from now, in
        // UTC; entries not meant for disk pass through unchanged.
        kept.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(CachedNetworkFactory::DefaultLifetimeSeconds));
        return QNetworkDiskCache::prepare(kept);
    }
};
} // namespace

CachedNetworkFactory::CachedNetworkFactory(QObject *parent)
    : QObject(parent)
{
}

QString CachedNetworkFactory::directory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
}

QList<qint64> CachedNetworkFactory::fileSizes()
{
    QList<qint64> sizes;
    // Hidden files and subdirectories are counted too, so the total covers everything the cache
    // wrote.
    QDirIterator it(directory(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        sizes.append(it.fileInfo().size());
    }
    return sizes;
}

qint64 CachedNetworkFactory::size() const
{
    const QList<qint64> sizes = fileSizes();
    return std::accumulate(sizes.cbegin(), sizes.cend(), qint64(0));
}

float CachedNetworkFactory::megabytesOnDisk()
{
    float megabytes = 0;
    // Each file is converted before summing, so a 1048576-byte file adds exactly 1.0.
    for (const qint64 bytes : fileSizes())
        megabytes += float(bytes) / 1024 / 1024;
    return megabytes;
}

void CachedNetworkFactory::clear()
{
    // A throwaway cache over the same directory deletes its files; managers made earlier keep
    // their own cache objects.
    QNetworkDiskCache cache;
    cache.setCacheDirectory(directory());
    cache.clear();
    Q_EMIT sizeChanged();
}

QNetworkAccessManager *CachedNetworkFactory::create(QObject *parent)
{
    auto *manager = new CacheMindedManager(parent);
    auto *cache = new ExpiringDiskCache(manager);
    cache->setCacheDirectory(directory());
    cache->setMaximumCacheSize(MaxBytes);
    manager->setCache(cache);
    return manager;
}

void CachedNetworkFactory::setPreferCache(bool prefer)
{
    preferCache = prefer;
}
