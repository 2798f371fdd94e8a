#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The language the app speaks. Its own texts are written in Simplified Chinese and translated
// (Qt Linguist) into Traditional Chinese and English. The catalogue's texts, which come from
// the service in Simplified Chinese, are converted for Traditional readers with OpenCC on
// display only; what the user types in Traditional characters is converted back before it
// is sent.
class AppLanguage
{
public:
    enum class Language { SimplifiedChinese, TraditionalChinese, English };

    // "zh_CN", "zh_TW", "zh_HK" (Traditional too), "en", with "_" or "-"; nothing for others.
    [[nodiscard]] static std::optional<Language> parse(const QString &name);
    // The first of the system's languages (QLocale::uiLanguages order) that the app speaks:
    // Traditional for zh-TW, zh-HK, zh-MO and zh-Hant, Simplified for other Chinese, English
    // for en. None of them: the source texts, Simplified.
    [[nodiscard]] static Language fromSystem(const QStringList &uiLanguages);
    // The name `parse` reads back: "zh_CN", "zh_TW" or "en".
    [[nodiscard]] static QString name(Language language);

    // Installs the translations of `language` in the application, in place of earlier ones.
    // Call it before the views are loaded. False when the translations could not be loaded
    // (the source texts then show).
    static bool use(Language language);
    [[nodiscard]] static Language current();

    // A text of the catalogue (a game's name, genre, description, a gift pack's or server's
    // name) as shown in the current language.
    [[nodiscard]] static QString shown(const QString &catalogueText);
    // What the user typed, as the service expects it (Simplified Chinese).
    [[nodiscard]] static QString sent(const QString &typed);
};
