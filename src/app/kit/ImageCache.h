#pragma once

#include <QObject>
#include <QQmlNetworkAccessManagerFactory>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The disk cache behind every picture the views load by address. The QML engine asks the
// factory for its network access (also on its image-loading thread), so each caller gets
// its own cache object, all over one directory.
class ImageCache : public QObject, public QQmlNetworkAccessManagerFactory
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qint64 size READ size NOTIFY sizeChanged)

public:
    static constexpr qint64 MaxBytes = 100LL * 1024 * 1024;
    // Pictures the service sends without freshness headers are kept this long.
    static constexpr int DefaultLifetimeSeconds = 7 * 24 * 3600;

    explicit ImageCache(QObject *parent = nullptr);

    // The per-user cache directory: <cache location>/images.
    [[nodiscard]] static QString directory();

    // Bytes on disk under the directory, whichever object wrote them.
    [[nodiscard]] qint64 size() const;
    Q_INVOKABLE void clear();
    Q_INVOKABLE void refreshSize() { Q_EMIT sizeChanged(); }

    QNetworkAccessManager *create(QObject *parent) override;

Q_SIGNALS:
    void sizeChanged();
};
