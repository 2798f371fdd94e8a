/*
 * Chooses the app's language from locale tags, installs the matching Qt translator and converts
 * catalogue text between Simplified and Traditional with OpenCC. s_current records the language
 * whose translations are actually installed; shown and sent read it, so after a failed use they
 * behave as Simplified and pass text through unchanged.
 */
#include "AppLanguage.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTranslator>
#include <memory>
#include <opencc.h>

Q_LOGGING_CATEGORY(lcLanguage, "ovenda.language")

namespace {
AppLanguage::Language s_current = AppLanguage::Language::SimplifiedChinese;

// Holds the one installed translator across calls to use, which removes and deletes the previous
// one before loading the next.
QTranslator *&installedTranslator()
{
    static QTranslator *translator = nullptr;
    return translator;
}

// One OpenCC converter per direction, opened on first use and kept for the process. A
// converter that cannot be opened (its data missing) leaves texts as they are.
class Converter
{
public:
    explicit Converter(const char *config)
        : m_handle(opencc_open(config))
    {
        // OpenCC reports a failed open with the handle -1, which isOpen tests; the converter then
        // stays inert and convert returns its input.
        if (!isOpen())
            qCWarning(lcLanguage) << "OpenCC cannot open" << config << ":" << opencc_error();
    }
    ~Converter()
    {
        if (isOpen())
            opencc_close(m_handle);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    [[nodiscard]] QString convert(const QString &text) const
    {
        if (!isOpen() || text.isEmpty())
            return text;
        const QByteArray utf8 = text.toUtf8();
        // The result is copied into a QString and then released with OpenCC's own free call; a
        // null result leaves the text unchanged.
        char *converted = opencc_convert_utf8(m_handle, utf8.constData(), size_t(utf8.size()));
        if (!converted)
            return text;
        QString result = QString::fromUtf8(converted);
        opencc_convert_utf8_free(converted);
        return result;
    }

private:
    [[nodiscard]] bool isOpen() const { return m_handle != reinterpret_cast<opencc_t>(-1); }
    opencc_t m_handle;
};

// Simplified to Traditional with Taiwanese phrasing, and back.
const Converter &toTraditional()
{
    // Opened on first call, so a run that never shows Traditional text never loads this OpenCC
    // data.
    static const Converter converter("s2twp.json");
    return converter;
}

const Converter &toSimplified()
{
    static const Converter converter("tw2sp.json");
    return converter;
}

QString translationFile(AppLanguage::Language language)
{
    switch (language) {
    case AppLanguage::Language::TraditionalChinese:
        return QStringLiteral(":/i18n/ovenda_zh_TW.qm");
    case AppLanguage::Language::English:
        return QStringLiteral(":/i18n/ovenda_en.qm");
    case AppLanguage::Language::SimplifiedChinese:
        break;
    }
    return QString();
}
} // namespace

std::optional<AppLanguage::Language> AppLanguage::parse(const QString &name)
{
    // Normalised to lower case with hyphens: "zh_HK" becomes "zh-hk" and maps to Traditional,
    // "zh-Hans-CN" to Simplified, "en_US" to English, and "fr" to nothing.
    const QString tag = QString(name).replace(QLatin1Char('_'), QLatin1Char('-')).toLower();
    if (tag == QLatin1String("zh-tw") || tag == QLatin1String("zh-hk") || tag == QLatin1String("zh-mo")
        || tag.startsWith(QLatin1String("zh-hant")))
        return Language::TraditionalChinese;
    if (tag == QLatin1String("zh-cn") || tag == QLatin1String("zh") || tag.startsWith(QLatin1String("zh-hans"))
        || tag == QLatin1String("zh-sg"))
        return Language::SimplifiedChinese;
    if (tag == QLatin1String("en") || tag.startsWith(QLatin1String("en-")))
        return Language::English;
    return std::nullopt;
}

QString AppLanguage::name(Language language)
{
    switch (language) {
    case Language::TraditionalChinese:
        return QStringLiteral("zh_TW");
    case Language::English:
        return QStringLiteral("en");
    case Language::SimplifiedChinese:
        break;
    }
    return QStringLiteral("zh_CN");
}

AppLanguage::Language AppLanguage::fromSystem(const QStringList &uiLanguages)
{
    // The first tag that yields a language wins, so ["fr-FR", "zh-SG", "en"] gives Simplified;
    // Chinese tags parse does not know fall back by whether they mention Hant.
    for (const QString &language : uiLanguages) {
        if (const auto known = parse(language))
            return *known;
        // "zh-Hant-TW" and other Chinese tags with a script or region not listed above.
        if (language.startsWith(QLatin1String("zh"), Qt::CaseInsensitive))
            return language.contains(QLatin1String("Hant"), Qt::CaseInsensitive) ? Language::TraditionalChinese
                                                                                 : Language::SimplifiedChinese;
    }
    return Language::SimplifiedChinese;
}

bool AppLanguage::use(Language language)
{
    QTranslator *&installed = installedTranslator();
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    // Reset before loading, so a failed load leaves the app on the Simplified source texts rather
    // than claiming the requested language.
    s_current = Language::SimplifiedChinese;
    const QString file = translationFile(language);
    if (file.isEmpty())
        return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file)) {
        qCWarning(lcLanguage) << "cannot load the translations" << file;
        return false;
    }
    s_current = language;
    // Ownership passes to the static pointer, which the next call to use removes from the
    // application and deletes.
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
    return true;
}

AppLanguage::Language AppLanguage::current()
{
    return s_current;
}

QString AppLanguage::shown(const QString &catalogueText)
{
    return s_current == Language::TraditionalChinese ? toTraditional().convert(catalogueText) : catalogueText;
}

QString AppLanguage::sent(const QString &typed)
{
    return s_current == Language::TraditionalChinese ? toSimplified().convert(typed) : typed;
}
