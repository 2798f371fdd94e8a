// The app's translations: each language chosen as the user asks, every text translated with
// its placeholders, the Traditional texts wholly Traditional, what the build compiled being
// what the .ts files hold, and the source texts (Simplified Chinese) left exactly as written.
#include "app/platform/AppLanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>
#include <opencc.h>

using Language = AppLanguage::Language;

namespace {
// One message of a .ts file together with the context it sits under. finished starts true, so a
// translation with no type attribute counts as done.
struct Message
{
    QString context;
    QString source;
    QString translation;
    // readTs sets this false when the translation element carries any type attribute at all, such
    // as "unfinished" or "vanished". It checks only whether the attribute is present, not what it
    // says.
    bool finished = true;
};

// Streams the XML and acts only on start elements. Each <name> sets the context for the messages
// after it, and each <message> starts a fresh record. A record is appended only when its
// <translation> is reached, so a message with no translation element is dropped, and its <source>
// must come before the translation to be kept.
QList<Message> readTs(const QString &path)
{
    QList<Message> messages;
    QFile file(path);
    // An unreadable or missing file gives an empty list. everyTextIsTranslated's size check turns
    // that into a failure that names the path.
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        // readElementText reads on to the element's end, so the loop only ever sees the start of
        // the next element.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Resetting the whole record keeps the source and translation of the previous message
            // from carrying over, and puts finished back to true.
            message = Message{.context = context};
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            message.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            message.translation = xml.readElementText();
            messages.append(message);
        }
    }
    return messages;
}

// The path rests on the OVENDA_SOURCE_DIR environment variable. For "zh_TW" it is that directory
// followed by /src/app/platform/i18n/ovenda_zh_TW.ts.
QString tsFile(const QString &language)
{
    return qEnvironmentVariable("OVENDA_SOURCE_DIR")
           + QStringLiteral("/src/app/platform/i18n/ovenda_%1.ts").arg(language);
}

// Collects each % followed by one digit. Sorting lets a translation reorder its placeholders,
// while duplicates are kept, so every marker must appear as often as in the source. For example,
// "%2 of %1" gives ["%1", "%2"].
QStringList placeholders(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%\\d"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    found.sort();
    return found;
}
} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test function and puts Simplified Chinese back, so a language chosen by one
    // test never carries into the next.
    void cleanup() { AppLanguage::use(Language::SimplifiedChinese); }

    // The rows accept underscores or hyphens, any letter case, script tags and region variants. -1
    // marks names that parse must reject, even the full word "english".
    void languageNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("language"); // -1: not one the app speaks
        QTest::newRow("zh_CN") << "zh_CN" << int(Language::SimplifiedChinese);
        QTest::newRow("zh-Hans") << "zh-Hans" << int(Language::SimplifiedChinese);
        QTest::newRow("zh_TW") << "zh_TW" << int(Language::TraditionalChinese);
        QTest::newRow("zh-HK") << "zh-HK" << int(Language::TraditionalChinese);
        QTest::newRow("zh_hk lower case") << "zh_hk" << int(Language::TraditionalChinese);
        QTest::newRow("zh-Hant-TW") << "zh-Hant-TW" << int(Language::TraditionalChinese);
        QTest::newRow("en") << "en" << int(Language::English);
        QTest::newRow("en-GB") << "en-GB" << int(Language::English);
        QTest::newRow("fr") << "fr" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("english") << "english" << -1;
    }

    void languageNames()
    {
        QFETCH(QString, name);
        QFETCH(int, language);
        const auto parsed = AppLanguage::parse(name);
        // parse returns an optional. An empty result maps to -1, so accepted and rejected names
        // compare in the same column.
        QCOMPARE(parsed ? int(*parsed) : -1, language);
        // Round trip: the name written for a language must parse back to that same language.
        if (parsed)
            QCOMPARE(AppLanguage::parse(AppLanguage::name(*parsed)), parsed);
    }

    // The system list is read in order. The rows require that unknown entries are skipped, so "fr"
    // before "en" gives English. Hant scripts and the TW, HK and MO regions give Traditional,
    // other Chinese gives Simplified, and a list with no Chinese or English entry falls back to
    // Simplified.
    void systemLanguages_data()
    {
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<Language>("language");
        QTest::newRow("Taiwan") << QStringList{"zh-TW", "zh-Hant-TW"} << Language::TraditionalChinese;
        QTest::newRow("Hong Kong uses zh_TW") << QStringList{"zh-HK"} << Language::TraditionalChinese;
        QTest::newRow("Macau") << QStringList{"zh-Hant-MO"} << Language::TraditionalChinese;
        QTest::newRow("mainland") << QStringList{"zh-CN", "zh-Hans-CN", "zh"} << Language::SimplifiedChinese;
        QTest::newRow("Malaysia Chinese") << QStringList{"zh-MY"} << Language::SimplifiedChinese;
        QTest::newRow("English") << QStringList{"en-US", "en"} << Language::English;
        QTest::newRow("French, then English") << QStringList{"fr-FR", "fr", "en"} << Language::English;
        QTest::newRow("German only") << QStringList{"de-DE", "de"} << Language::SimplifiedChinese;
        QTest::newRow("C locale") << QStringList{"C"} << Language::SimplifiedChinese;
        QTest::newRow("none") << QStringList{} << Language::SimplifiedChinese;
    }

    void systemLanguages()
    {
        QFETCH(QStringList, system);
        QFETCH(Language, language);
        QCOMPARE(AppLanguage::fromSystem(system), language);
    }

    // Simplified Chinese is the source language, so it is checked by
    // simplifiedShowsTheSourceTextsExactly rather than here.
    void everyTextIsTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("zh_TW") << "zh_TW";
        QTest::newRow("en") << "en";
    }

    void everyTextIsTranslated()
    {
        QFETCH(QString, language);
        const QList<Message> messages = readTs(tsFile(language));
        // Over 100 messages rules out a wrong or missing path. Without this check, readTs's empty
        // list would let the loop pass without checking anything.
        QVERIFY2(messages.size() > 100, qPrintable(tsFile(language)));
        // The row names are ones languageNames shows parse accepts, so dereferencing the result is
        // fine. use installs the compiled catalogue that translate consults below.
        AppLanguage::use(*AppLanguage::parse(language));
        for (const Message &message : messages) {
            const QString where = message.context + QStringLiteral(": ") + message.source;
            QVERIFY2(message.finished && !message.translation.trimmed().isEmpty(), qPrintable(where));
            QVERIFY2(placeholders(message.translation) == placeholders(message.source), qPrintable(where));
            // The compiled translations are the ones in the .ts file.
            QCOMPARE(QCoreApplication::translate(qPrintable(message.context), qPrintable(message.source)),
                     message.translation);
        }
    }

    // Converting them again to Traditional characters of Taiwan (OpenCC's s2tw, characters
    // without the phrase changes of s2twp) changes nothing: no Simplified character is left.
    void traditionalTextsAreWhollyTraditional()
    {
        // OpenCC's C API returns (opencc_t)-1 when the configuration cannot be opened, which the
        // next line checks for.
        const opencc_t toTaiwan = opencc_open("s2tw.json");
        QVERIFY(toTaiwan != reinterpret_cast<opencc_t>(-1));
        for (const Message &message : readTs(tsFile(QStringLiteral("zh_TW")))) {
            const QByteArray text = message.translation.toUtf8();
            // The converted text is a buffer owned by OpenCC. It is copied into a QString before
            // opencc_convert_utf8_free releases it.
            char *converted = opencc_convert_utf8(toTaiwan, text.constData(), size_t(text.size()));
            const QString again = QString::fromUtf8(converted);
            opencc_convert_utf8_free(converted);
            QCOMPARE(again, message.translation);
        }
        opencc_close(toTaiwan);
    }

    void englishTextsHoldNoChinese()
    {
        // \p{Han} matches any Han character, so a source text copied unchanged into the English
        // file fails here.
        static const QRegularExpression han(QStringLiteral("\\p{Han}"));
        for (const Message &message : readTs(tsFile(QStringLiteral("en"))))
            QVERIFY2(!message.translation.contains(han), qPrintable(message.translation));
    }

    // Switching to Traditional and then to Simplified checks that no translator is left active,
    // since every lookup must return its source text. The zh_TW file serves only as the list of
    // contexts and sources to look up.
    void simplifiedShowsTheSourceTextsExactly()
    {
        QVERIFY(AppLanguage::use(Language::TraditionalChinese));
        QVERIFY(AppLanguage::use(Language::SimplifiedChinese)); // in place of the Traditional ones
        QCOMPARE(AppLanguage::current(), Language::SimplifiedChinese);
        for (const Message &message : readTs(tsFile(QStringLiteral("zh_TW")))) {
            QCOMPARE(QCoreApplication::translate(qPrintable(message.context), qPrintable(message.source)),
                     message.source);
        }
        // In Simplified, shown leaves Simplified text as it is, and sent does not turn Traditional
        // input back into Simplified.
        QCOMPARE(AppLanguage::shown(QStringLiteral("游戏礼包")), QStringLiteral("游戏礼包"));
        QCOMPARE(AppLanguage::sent(QStringLiteral("遊戲")), QStringLiteral("遊戲"));
    }

    // Unlike the s2tw check, the "Taiwanese words" row expects word-level changes such as 软件 to 軟體
    // and 信息 to 資訊. Latin letters and digits pass through, and empty text stays empty.
    void catalogueTextsConvert_data()
    {
        QTest::addColumn<QString>("simplified");
        QTest::addColumn<QString>("traditional");
        QTest::newRow("name") << "三国志战略版"
                              << "三國志戰略版";
        QTest::newRow("Taiwanese words") << "这款软件的信息"
                                         << "這款軟體的資訊";
        QTest::newRow("mixed with Latin and digits") << "H5小游戏 3.5折"
                                                     << "H5小遊戲 3.5折";
        QTest::newRow("empty") << ""
                               << "";
    }

    void catalogueTextsConvert()
    {
        QFETCH(QString, simplified);
        QFETCH(QString, traditional);
        // In Traditional, shown converts catalogue text for display and sent converts it back for
        // the server, so each pair must survive both ways.
        AppLanguage::use(Language::TraditionalChinese);
        QCOMPARE(AppLanguage::shown(simplified), traditional);
        QCOMPARE(AppLanguage::sent(traditional), simplified);
        // In English neither direction converts anything.
        AppLanguage::use(Language::English);
        QCOMPARE(AppLanguage::shown(simplified), simplified);
        QCOMPARE(AppLanguage::sent(traditional), traditional);
    }
};

// QTEST_MAIN creates the application object before the slots run, which translate and the
// installed translators need.
QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
