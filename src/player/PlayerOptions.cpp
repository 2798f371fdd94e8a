/*
 * Reads the player's arguments as name–value pairs in any order, each name taking the very next
 * argument even when it starts with "--". The first bad pair ends parsing at once: the options
 * read so far are returned and the message is left in *error. A repeated name overwrites its
 * earlier value.
 */
#include "PlayerOptions.h"

#include <QRegularExpression>

PlayerOptions PlayerOptions::parse(const QStringList &arguments, QString *error)
{
    PlayerOptions options;
    error->clear();
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        const QString &name = arguments.at(i);
        // An odd count leaves a last name without a value, as in "--url x --title".
        if (i + 1 >= arguments.size()) {
            *error = QStringLiteral("%1 needs a value").arg(name);
            return options;
        }
        const QString &value = arguments.at(i + 1);
        if (name == QLatin1String("--url")) {
            options.url = QUrl(value, QUrl::StrictMode);
            // A relative address such as "game.html" parses as valid but has no scheme, so it is
            // refused.
            if (!options.url.isValid() || options.url.scheme().isEmpty()) {
                *error = QStringLiteral("--url needs an absolute address; got \"%1\"").arg(value);
                return options;
            }
        } else if (name == QLatin1String("--geometry")) {
            static const QRegularExpression form(QStringLiteral("^(\\d{1,5})x(\\d{1,5})([+-]\\d{1,6})([+-]\\d{1,6})$"));
            const auto match = form.match(value);
            // The pattern needs a sign before each offset, as in "375x667+0+0"; a zero width or
            // height is refused.
            if (!match.hasMatch() || match.captured(1).toInt() == 0 || match.captured(2).toInt() == 0) {
                *error = QStringLiteral("--geometry needs WIDTHxHEIGHT+X+Y, for example 375x667+0+0; got \"%1\"")
                             .arg(value);
                return options;
            }
            // QRect takes x, y, width and height in that order: "320x480+10-5" gives a 320 × 480
            // rectangle at (10, -5).
            options.geometry = QRect(match.captured(3).toInt(), match.captured(4).toInt(), match.captured(1).toInt(),
                                     match.captured(2).toInt());
            options.placed = true;
        } else if (name == QLatin1String("--over")) {
            bool ok = false;
            options.over = value.toULongLong(&ok);
            if (!ok) {
                *error = QStringLiteral("--over needs a window id in decimal; got \"%1\"").arg(value);
                return options;
            }
        } else if (name == QLatin1String("--title")) {
            options.title = value;
        } else if (name == QLatin1String("--lang")) {
            options.language = AppLanguage::parse(value);
            if (!options.language) {
                *error = QStringLiteral("--lang needs zh_CN, zh_TW, zh_HK or en; got \"%1\"").arg(value);
                return options;
            }
        } else {
            *error = QStringLiteral("unknown argument: %1").arg(name);
            return options;
        }
    }
    // Reached only when every pair was read; an empty address here means --url never came.
    if (options.url.isEmpty())
        *error = QStringLiteral("--url is required");
    return options;
}
