#pragma once

#include "app/platform/AppLanguage.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

// The player program's command line:
//   ovenda-player --url URL [--geometry WxH+X+Y] [--over WINDOW-ID] [--title TEXT] [--lang NAME]
struct PlayerOptions
{
    static constexpr auto Usage
        = "usage: ovenda-player --url URL [--geometry WxH+X+Y] [--over WINDOW-ID] [--title TEXT] [--lang NAME]\n";

    QUrl url;
    QRect geometry{0, 0, 375, 667}; // the app's window, in points
    bool placed = false; // a position was given
    quintptr over = 0; // the app's window, for the window system; 0 when unknown
    QString title; // a navigation bar's title; empty for none
    std::optional<AppLanguage::Language> language; // the app's; the system's when not given

    // Reads the arguments after the program's name; the error text is empty on success.
    [[nodiscard]] static PlayerOptions parse(const QStringList &arguments, QString *error);
};
