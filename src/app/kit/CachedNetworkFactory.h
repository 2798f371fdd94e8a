#pragma once

#include <QList>
#include <QObject>
#include <QQmlNetworkAccessManagerFactory>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Makes the network access managers of the app and the QML engine, each with a disk cache
// over one directory, so every picture the views load by address is kept on disk. The
// engine asks for its managers on its image-loading thread too, hence one cache object each.
class CachedNetworkFactory : public QObject, public QQmlNetworkAccessManagerFactory
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qint64 size READ size NOTIFY sizeChanged)

public:
    static constexpr qint64 MaxBytes = 100LL * 1024 * 1024;
    // Pictures the service sends without freshness headers are kept this long.
    static constexpr int DefaultLifetimeSeconds = 7 * 24 * 3600;

    explicit CachedNetworkFactory(QObject *parent = nullptr);

    // The per-user cache directory: <cache location>/images.
    [[nodiscard]] static QString directory();

    // Bytes on disk under the directory, whichever object wrote them.
    [[nodiscard]] qint64 size() const;
    // The same in megabytes as the profile reports it: each file's bytes divided by 1024
    // twice, summed as a float.
    [[nodiscard]] static float megabytesOnDisk();
    Q_INVOKABLE void clear();

    // While the network is known to be gone, every manager made here takes a picture from
    // the cache whatever its age, rather than failing to ask the network again.
    static void setPreferCache(bool prefer);

    QNetworkAccessManager *create(QObject *parent) override;

Q_SIGNALS:
    void sizeChanged();

private:
    [[nodiscard]] static QList<qint64> fileSizes();
};
