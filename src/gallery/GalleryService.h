#pragma once

#include <QProcess>
#include <QUrl>

// An ovenda-service of a scene's own (for replies the shared one does not give), on a free
// port over the gallery's data; stopped when this goes.
class GalleryService
{
public:
    GalleryService(const QString &dataDir, const QStringList &extraArgs);
    ~GalleryService();
    GalleryService(const GalleryService &) = delete;
    GalleryService &operator=(const GalleryService &) = delete;

    [[nodiscard]] QUrl url() const { return m_url; } // empty when it did not start

private:
    QProcess m_process;
    QUrl m_url;
};
