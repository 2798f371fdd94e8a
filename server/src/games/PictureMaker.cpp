/*
 * Draws placeholder PNG pictures for the catalogue into one directory: an icon for each game,
 * three screenshots for games of client type 2, a banner for each banner row and one share icon.
 * makeMissing walks the database and draws only the files not present yet. It stops at the first
 * write that fails and keeps what it has already written. The static name functions give the same
 * file names that GiftOperations uses for icon addresses.
 */
#include "PictureMaker.h"

#include "database/ServiceDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
QFont font(int pixelSize, bool bold = true)
{
    // When this family is not installed, Qt's font matching substitutes another one.
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QImage canvas(int width, int height)
{
    // A transparent fill keeps everything outside a drawn shape, such as the icon's rounded
    // corners, see-through in the PNG.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QLinearGradient diagonal(const QRectF &rect, const QColor &color)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    // The gradient is lighter at the top left and darker at the bottom right, both derived from
    // the one game colour.
    gradient.setColorAt(0, color.lighter(135));
    gradient.setColorAt(1, color.darker(130));
    return gradient;
}
} // namespace

PictureMaker::PictureMaker(QString directory)
    : m_dir(std::move(directory))
{
}

QString PictureMaker::iconName(const QString &gameid)
{
    return QStringLiteral("icon-%1.png").arg(gameid);
}

QString PictureMaker::screenshotName(const QString &gameid, int n)
{
    return QStringLiteral("shot-%1-%2.png").arg(gameid).arg(n);
}

QString PictureMaker::bannerName(int position)
{
    return QStringLiteral("banner-%1.png").arg(position);
}

QString PictureMaker::shareIconName()
{
    return QStringLiteral("share.png");
}

bool PictureMaker::exists(const QString &name) const
{
    return QFileInfo::exists(m_dir + QLatin1Char('/') + name);
}

bool PictureMaker::save(const QImage &image, const QString &name)
{
    // Written beside and renamed, so a reader never sees half a file.
    const QString path = m_dir + QLatin1Char('/') + name;
    const QString partial = path + QStringLiteral(".part");
    // QFile::rename does not replace an existing file. That holds here because makeMissing saves
    // only names that exists() reported absent.
    return image.save(partial, "PNG") && QFile::rename(partial, path);
}

QString PictureMaker::makeMissing(ServiceDatabase &db)
{
    if (!QDir().mkpath(m_dir))
        return QStringLiteral("cannot create the picture directory %1").arg(m_dir);
    QSqlQuery games = db.run(QStringLiteral("SELECT gameid, gamename, client_type, color FROM games"));
    while (games.next()) {
        const QString gameid = games.value(0).toString();
        const QString title = games.value(1).toString();
        const QColor color = QColor::fromString(games.value(3).toString());
        // A game's icon is written whatever its client type; only client type 2 goes on to
        // screenshots.
        if (!exists(iconName(gameid)) && !save(icon(title, color), iconName(gameid)))
            return QStringLiteral("cannot write %1 in %2").arg(iconName(gameid), m_dir);
        if (games.value(2).toString() != QLatin1String("2"))
            continue;
        for (int n = 1; n <= 3; ++n)
            if (!exists(screenshotName(gameid, n)) && !save(screenshot(title, color, n), screenshotName(gameid, n)))
                return QStringLiteral("cannot write %1 in %2").arg(screenshotName(gameid, n), m_dir);
    }
    // These are inner joins, so a banner whose game or genre row is missing gets no picture.
    QSqlQuery banners
        = db.run(QStringLiteral("SELECT b.position, g.gamename, g.color, gn.genre_name FROM banners b"
                                " JOIN games g ON g.id = b.game JOIN genres gn ON gn.genre_id = g.genre_id"));
    while (banners.next()) {
        const QString name = bannerName(banners.value(0).toInt());
        const QString line = QStringLiteral("%1 · 限时折扣 · 礼包免费领").arg(banners.value(3).toString());
        if (!exists(name)
            && !save(banner(banners.value(1).toString(), line, QColor::fromString(banners.value(2).toString())), name))
            return QStringLiteral("cannot write %1 in %2").arg(name, m_dir);
    }
    // The share icon is the letter O on a fixed colour, since it belongs to no game.
    if (!exists(shareIconName()) && !save(icon(QStringLiteral("O"), QColor(0xf9, 0x69, 0x69)), shareIconName()))
        return QStringLiteral("cannot write %1 in %2").arg(shareIconName(), m_dir);
    return {};
}

QImage PictureMaker::icon(const QString &title, const QColor &color)
{
    constexpr int Side = 120;
    QImage image = canvas(Side, Side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(0, 0, Side, Side);
    QPainterPath rounded;
    rounded.addRoundedRect(rect, 26, 26);
    p.fillPath(rounded, diagonal(rect, color));
    p.setPen(QColor(255, 255, 255, 60));
    p.setBrush(Qt::NoBrush);
    // A translucent ring is centred at about (94, 26) with radius 34. It reaches past the
    // 120-pixel edge and is clipped there.
    p.drawEllipse(QPointF(Side * 0.78, Side * 0.22), 34, 34);
    p.setPen(Qt::white);
    p.setFont(font(64));
    // Only the first character of the title is drawn, at 64 pixels.
    p.drawText(rect, Qt::AlignCenter, title.left(1));
    return image;
}

QImage PictureMaker::screenshot(const QString &title, const QColor &color, int n)
{
    constexpr int Width = 240;
    constexpr int Height = 400;
    QImage image = canvas(Width, Height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(0, 0, Width, Height);
    // Each screenshot rotates the hue by 40 degrees per number: a hue of 200 gives 240, 280 and
    // 320 for n = 1, 2 and 3.
    const QColor hue = QColor::fromHsv((color.hue() + 40 * n) % 360, color.saturation(), color.value());
    p.fillRect(rect, diagonal(rect, hue));
    // A few soft shapes stand in for a game scene; each screenshot places them differently.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(QColor(255, 255, 255, 28 + 12 * i));
        // Radii cycle through 20, 34, 48 and 62 pixels. x wraps at the width, so for n = 3 the
        // fifth shape sits at 555 % 240 = 75.
        const qreal radius = 20 + 14 * ((i + n) % 4);
        p.drawEllipse(QPointF((37 * (i + 1) * n) % Width, 90 + 55 * i), radius, radius);
    }
    p.setBrush(QColor(0, 0, 0, 90));
    // A dark strip over the bottom 70 pixels keeps the white title and caption readable over any
    // hue.
    p.drawRect(QRectF(0, Height - 70, Width, 70));
    p.setPen(Qt::white);
    p.setFont(font(22));
    p.drawText(QRectF(12, Height - 66, Width - 24, 34), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setFont(font(14, false));
    p.drawText(QRectF(12, Height - 34, Width - 24, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("游戏画面 %1 / 3").arg(n));
    return image;
}

QImage PictureMaker::banner(const QString &title, const QString &line, const QColor &color)
{
    constexpr int Width = 750;
    constexpr int Height = 260;
    QImage image = canvas(Width, Height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(0, 0, Width, Height);
    // The banner's gradient runs left to right: from darker, to the game colour at 60%, to
    // lighter.
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    gradient.setColorAt(0, color.darker(140));
    gradient.setColorAt(0.6, color);
    gradient.setColorAt(1, color.lighter(150));
    p.fillRect(rect, gradient);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    // Both circles reach past the banner's edges and are clipped there.
    p.drawEllipse(QPointF(Width - 120, 60), 150, 150);
    p.drawEllipse(QPointF(Width - 40, Height), 110, 110);
    p.setPen(Qt::white);
    p.setFont(font(64));
    p.drawText(QRectF(48, 50, Width - 96, 90), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setFont(font(28, false));
    p.drawText(QRectF(52, 150, Width - 96, 50), Qt::AlignLeft | Qt::AlignVCenter, line);
    return image;
}
