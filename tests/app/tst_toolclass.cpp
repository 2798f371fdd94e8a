// The non-visual helpers every screen uses.
#include "app/platform/ToolClass.h"
#include "service/Json.h"

#include <QFontMetricsF>
#include <QJsonObject>
#include <QtTest>

// Qt Test suite for ToolClass helpers and Json::parseValue: each private slot is one test, and a
// slot ending in _data supplies the rows that the slot of the same name reads through QFETCH.
class ToolClassTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colorWithHex()
    {
        // 0xF96969 splits byte by byte into red 0xF9 = 249 and green and blue 0x69 = 105, with no
        // alpha byte, so the colour is expected to be fully opaque.
        const QColor brand = ToolClass::colorWithHex(0xF96969);
        QCOMPARE(brand.red(), 249);
        QCOMPARE(brand.green(), 105);
        QCOMPARE(brand.blue(), 105);
        QCOMPARE(brand.alphaF(), 1.0f);
    }

    void colorWithHexString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name"); // empty: no colour
        QTest::newRow("hash") << "#f96969"
                              << "#f96969";
        QTest::newRow("plain") << "E65349"
                               << "#e65349";
        QTest::newRow("0x prefix") << "0xffaa2b"
                                   << "#ffaa2b";
        // These rows pin that trailing non-hex characters are dropped, and that "#ff" is read as
        // the number 0xff (blue 255, red and green 0) rather than as a short form.
        QTest::newRow("stops at non-hex") << "#1b1b1bzz"
                                          << "#1b1b1b";
        QTest::newRow("short") << "#ff"
                               << "#0000ff";
        QTest::newRow("no digits") << "#zz"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void colorWithHexString()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        const QColor color = ToolClass::colorWithHexString(text);
        // Validity is compared first, so a row with an empty name passes only when no valid colour
        // comes back, and name() is compared only for valid colours.
        QCOMPARE(color.isValid(), !name.isEmpty());
        if (color.isValid())
            QCOMPARE(color.name(), name);
    }

    void maskedPhone_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("masked");
        // Rows pin the masking: 11 digits keep the first three and last four around four stars,
        // while 7 or fewer characters keep at most the first three and then four stars, so even
        // empty input yields "****".
        QTest::newRow("11 digits") << "13800138000"
                                   << "138****8000";
        QTest::newRow("7 characters") << "1234567"
                                      << "123****";
        QTest::newRow("short") << "12345"
                               << "123****";
        QTest::newRow("two") << "12"
                             << "12****";
        QTest::newRow("empty") << ""
                               << "****";
    }

    void maskedPhone()
    {
        QFETCH(QString, phone);
        QFETCH(QString, masked);
        QCOMPARE(ToolClass::getjiamiphonenum(phone), masked);
    }

    void dateInLocalTime()
    {
        // The formatter is expected to follow TZ: epoch 0 reads 08:00:00 at UTC+8 and 00:00:00 in
        // UTC, and the last check also runs under UTC.
        qputenv("TZ", "Asia/Shanghai");
        QCOMPARE(ToolClass::getDateFromTimestamp(0, "HH:mm:ss"), QString("08:00:00"));
        qputenv("TZ", "UTC");
        QCOMPARE(ToolClass::getDateFromTimestamp(0, "HH:mm:ss"), QString("00:00:00"));
        QCOMPARE(ToolClass::getDateFromTimestamp(1700000000, "yyyy-MM-dd HH:mm"), QString("2023-11-14 22:13"));
    }

    void jsonText()
    {
        QCOMPARE(ToolClass::dictionaryWithJsonString(R"({"a": [1, "b"]})").toMap().value("a").toList().size(), 2);
        QVERIFY(!ToolClass::dictionaryWithJsonString("").isValid());
        // Declares the warning the broken input must log, so it is not reported as unexpected
        // output.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^json解析失败："));
        QVERIFY(!ToolClass::dictionaryWithJsonString("{broken").isValid());

        const QString pretty = ToolClass::dictionaryToJson(QJsonObject{{"k", "值"}});
        // The newline shows indented output, and the literal 值 shows non-ASCII text is not
        // escaped.
        QVERIFY(pretty.contains("\n"));
        QVERIFY(pretty.contains("\"k\": \"值\""));
    }

    void styledRanges()
    {
        // After the colour come length, then start: (4, 0) wraps all four characters, and '<' is
        // escaped as &lt; inside the tag; in the clipped case start 5 is cut to the end, leaving
        // an empty font tag.
        QCOMPARE(ToolClass::labelColor("ab<c", ToolClass::colorWithHex(0xF96969), 4, 0),
                 QString("<font color=\"#f96969\">ab&lt;c</font>"));
        QCOMPARE(ToolClass::labelColor("共3个", Qt::red, 1, 1), QString("共<font color=\"#ff0000\">3</font>个"));
        // Ranges past the end are cut, never a crash.
        QCOMPARE(ToolClass::labelColor("ab", Qt::red, 10, 5), QString("ab<font color=\"#ff0000\"></font>"));
        QFont bold;
        bold.setBold(true);
        bold.setPixelSize(14);
        // With length 1 and start 2, only 'c' gets the span, whose style ends with the pixel size
        // and weight 700 for bold.
        QVERIFY(ToolClass::labelFont("abc", bold, 1, 2).endsWith("font-size:14px;font-weight:700\">c</span>"));
    }

    void jsonBodiesOfAnyKind_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("parses");
        QTest::newRow("object") << QByteArray("{}") << true;
        QTest::newRow("number") << QByteArray(" 3.5 ") << true;
        QTest::newRow("null") << QByteArray("null") << true;
        QTest::newRow("empty") << QByteArray("") << false;
        QTest::newRow("two values") << QByteArray("1,2") << false;
        QTest::newRow("bracket injection") << QByteArray("1],[2") << false;
        QTest::newRow("unquoted") << QByteArray("ok") << false;
    }

    void jsonBodiesOfAnyKind()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, parses);
        QString error;
        // No output value is wanted here; success and the error text must agree, so every rejected
        // body leaves a message and every accepted one leaves none.
        QCOMPARE(Json::parseValue(body, nullptr, &error), parses);
        QCOMPARE(error.isEmpty(), parses);
    }

    void alertActionsReachTheirCaller()
    {
        // The alert goes out as a signal on the singleton, and the spy keeps its arguments: index
        // 0 is the id used to answer, and index 3 holds the button titles.
        QSignalSpy alerts(ToolClass::instance(), &ToolClass::alertRequested);
        int chosen = -1;
        ToolClass::alert("提示", "您确定要退出游戏吗？", {"执意离去", "再玩会儿"}, [&](int i) { chosen = i; });
        QCOMPARE(alerts.size(), 1);
        QCOMPARE(alerts.first().at(3).toStringList(), (QStringList{"执意离去", "再玩会儿"}));
        // Answering the recorded id with button 1 runs the callback with 1; a second answer to the
        // same id must not call it again.
        ToolClass::instance()->answerAlert(alerts.first().first().toInt(), 1);
        QCOMPARE(chosen, 1);
        ToolClass::instance()->answerAlert(alerts.first().first().toInt(), 0); // answered once only
        QCOMPARE(chosen, 1);
    }

    // Heights worked out from the font's own metrics: character wrapping with 1.5 points of
    // letter spacing, `space` between lines, nothing past 1000 points.
    void textHeight_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("space");
        QTest::newRow("one line") << QStringLiteral("星辰幻想") << 300.0 << 5.0;
        QTest::newRow("wraps at characters")
            << QStringLiteral("在星辰幻想的世界里古老的星图碎裂成七块") << 100.0 << 5.0;
        QTest::newRow("latin word split anywhere") << QStringLiteral("Supercalifragilistic") << 60.0 << 0.0;
        QTest::newRow("wide spacing") << QStringLiteral("组建你的梦之队转会市场抢签新星") << 120.0 << 12.0;
    }

    void textHeight()
    {
        QFETCH(QString, text);
        QFETCH(qreal, width);
        QFETCH(qreal, space);
        QFont font(QStringLiteral("Noto Sans CJK SC")); // covers every character: no fallback fonts
        font.setPixelSize(14);
        const QFontMetricsF metrics(font);
        // The expected height is rebuilt with the same rule: each character advances by its width
        // plus 1.5, and a new line starts when the next advance would overflow, unless the line is
        // still empty, so one over-wide character still fits a line.
        int lines = 1;
        qreal used = 0;
        for (const QChar c : text) {
            const qreal advance = metrics.horizontalAdvance(c) + 1.5;
            if (used > 0 && used + advance > width) {
                ++lines;
                used = 0;
            }
            used += advance;
        }
        const qreal lineHeight = std::ceil(metrics.ascent() + metrics.descent()); // whole points per line
        // For example, 3 lines of 20 points with space 5 give 3 × 20 + 2 × 5 = 70, then rounded
        // up.
        const qreal expected = std::ceil(lines * lineHeight + (lines - 1) * space);
        QCOMPARE(ToolClass::getSpaceLabelHeight(text, font, width, space), expected);
    }

    void textHeightLimits()
    {
        QFont font;
        font.setPixelSize(14);
        // Empty text gives 0, not the height of one line.
        QCOMPARE(ToolClass::getSpaceLabelHeight(QString(), font, 300, 5), 0.0);
        // 5000 characters in 100 points would stand far taller than 1000, so the result must be
        // capped at 1000 yet stay near it, above 950.
        const qreal tall = ToolClass::getSpaceLabelHeight(QStringLiteral("长").repeated(5000), font, 100, 5);
        QVERIFY(tall <= 1000);
        QVERIFY(tall > 950);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(ToolClassTest)
#include "tst_toolclass.moc"
