#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class ServiceDatabase;

// Draws the catalogue's pictures (icons, screenshots, banners, the share icon) as PNG
// files, so every picture address in a reply has something behind it. Nothing is downloaded.
class PictureMaker
{
public:
    explicit PictureMaker(QString directory);

    [[nodiscard]] static QString iconName(const QString &gameid);
    [[nodiscard]] static QString screenshotName(const QString &gameid, int n);
    [[nodiscard]] static QString bannerName(int position);
    [[nodiscard]] static QString shareIconName();

    // Draws every picture the catalogue needs that is not on disk yet; an error text on failure.
    [[nodiscard]] QString makeMissing(ServiceDatabase &db);

private:
    bool save(const QImage &image, const QString &name);
    bool exists(const QString &name) const;
    [[nodiscard]] static QImage icon(const QString &title, const QColor &color);
    [[nodiscard]] static QImage screenshot(const QString &title, const QColor &color, int n);
    [[nodiscard]] static QImage banner(const QString &title, const QString &line, const QColor &color);

    QString m_dir;
};
