#pragma once

#include <QString>
#include <QVariant>

// The per-user settings store: an INI file in the user's config directory
// (~/.config/ovenda/ovenda.ini on Linux). The client keeps one key in it, "isFirstOpen".
class AppSettings
{
public:
    [[nodiscard]] static QVariant value(const QString &key);
    // Writes through at once; a store that cannot be written is logged, not fatal.
    static void setValue(const QString &key, const QVariant &value);

    // True until "isFirstOpen" holds exactly "NO".
    [[nodiscard]] static bool isFirstOpen();
    static void markOpened();

    [[nodiscard]] static QString fileName();
};
