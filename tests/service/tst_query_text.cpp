// The one encoding of free text for a parameter text: what stays literal, what becomes %XX,
// and that the service's decoding gives the text back.
#include "service/QueryText.h"

#include <QUrl>
#include <QtTest>

// QueryText::encoded turns free text into a parameter value: UTF-8 bytes outside the unreserved
// set and the query punctuation / ? : @ ! $ ' ( ) * , ; become %XX, so &, =, +, %, # and spaces
// are escaped. Each row also requires that QUrl::fromPercentEncoding gives the text back, and that
// neither & nor = survives to open a parameter of its own.
class QueryTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encoded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sent");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("letters and digits") << "Snake2"
                                            << "Snake2";
        QTest::newRow("Chinese and a space") << "王者 荣耀"
                                             << "%E7%8E%8B%E8%80%85%20%E8%8D%A3%E8%80%80";
        QTest::newRow("a parameter smuggled in") << "a&page=9"
                                                 << "a%26page%3D9";
        QTest::newRow("plus") << "C++"
                              << "C%2B%2B";
        QTest::newRow("percent and hash") << "100%#1"
                                          << "100%25%231";
        QTest::newRow("query characters stay") << "a/b?c:d@e!$'()*,;"
                                               << "a/b?c:d@e!$'()*,;";
        QTest::newRow("unreserved stay") << "-._~"
                                         << "-._~";
        QTest::newRow("quotes and brackets") << "\"<x>\"[]{}|\\^`"
                                             << "%22%3Cx%3E%22%5B%5D%7B%7D%7C%5C%5E%60";
        QTest::newRow("emoji") << "🎮"
                               << "%F0%9F%8E%AE";
    }

    void encoded()
    {
        QFETCH(QString, text);
        QFETCH(QString, sent);
        QCOMPARE(QueryText::encoded(text), sent);
        // QCOMPARE treats a null and an empty QString as equal, so this line is what makes the
        // empty row demand an empty, non-null result.
        QVERIFY(!QueryText::encoded(text).isNull());
        QCOMPARE(QUrl::fromPercentEncoding(QueryText::encoded(text).toUtf8()), text);
        QVERIFY(!QueryText::encoded(text).contains(QLatin1Char('&')));
        QVERIFY(!QueryText::encoded(text).contains(QLatin1Char('=')));
    }
};

QTEST_GUILESS_MAIN(QueryTextTest)
#include "tst_query_text.moc"
