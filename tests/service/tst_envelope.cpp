// The envelope against vectors made with OpenSSL (DES-CBC, IV = key) and md5sum, and the
// channel marker rules.
#include "TestEnvironment.h"
#include "service/EncDec.h"
#include "service/EnvelopeReader.h"
#include "service/ServerController.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Checks the request envelope against outside tools: ServerController::jiami must match the
// openssl command line running DES-CBC with the key as IV, EncDec::md5 must match md5sum, and
// EnvelopeReader::open must either recover the text or name the Status of a broken body. The
// channel tests point the process-wide AppConfig at a temporary resources directory and check
// which cid_ entry under _CodeSignature gettgid reads. They leave that setting changed.
class EnvelopeTest : public QObject
{
    Q_OBJECT

    static QString opensslEnvelope(const QByteArray &plaintext)
    {
        // A non-zero exit or the time-out gives an empty string, so the comparison that uses it
        // fails instead of the test hanging.
        QProcess openssl;
        // -K and -iv take hex, so the eight key characters become sixteen hex digits; giving both
        // options the same value is the IV = key arrangement.
        const QByteArray keyHex = QByteArray("r5tw8k1z").toHex();
        // DES-CBC is only in OpenSSL's legacy provider, and default is named too because naming
        // any provider keeps the default one from loading; -A keeps the base64 on one line.
        openssl.start(QStringLiteral("openssl"), {"enc", "-des-cbc", "-K", keyHex, "-iv", keyHex, "-provider", "legacy",
                                                  "-provider", "default", "-base64", "-A"});
        openssl.write(plaintext);
        openssl.closeWriteChannel();
        // Already ended counts as ended: waitForFinished() says false for a finished process.
        const bool ended = openssl.state() == QProcess::NotRunning || openssl.waitForFinished(60000);
        if (!ended || openssl.exitCode() != 0)
            return {};
        // trimmed() drops openssl's closing newline; jiami's form escapes only "+" and leaves "/"
        // and "=" literal, as the vectors show.
        return QString::fromLatin1(openssl.readAllStandardOutput().trimmed()).replace("+", "%2B");
    }

private Q_SLOTS:
    void md5IsUpperCaseHex()
    {
        // md5sum of "api=getversion&tgid=8999&type=2p3xq7m2d"
        QCOMPARE(EncDec::md5(QStringLiteral("api=getversion&tgid=8999&type=2p3xq7m2d")),
                 QStringLiteral("27FDFA65B950196FD576EE35D4CC5F00"));
    }

    void envelopeMatchesOpenSsl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("version")
            << "api=getversion&tgid=8999&type=2"
            << "Jxp9LBMbtHViypngHYnaQ5dIxEVjhbQjW/qkFmDH7J2x1VcomhXO/3JSVCEUY1Pv9HH1Q6nY5SjP69bMIWO0ORaoIq4PXOsJ";
        QTest::newRow("empty values, plus signs")
            << "api=gamelist&client_type=2&gamename=&genre_name=&page=1&plat_id=2&sort=1&tgid=8999&zimu="
            << "FhAtwhiKMd3QtB%2BekK3G8LKFqfYH8aMmMZS5ie/JECUol/Pvq0kmYLtDeBiiHc6Du2nYxYJEGoYkS/"
               "6y8x68WMgvYnxm2AR72xxGObWNMv26uz9wD8sZ7ilOK1YsHLjGTspkj5Swoi1r2uEqYxeKPI3QxpfEfXP2dAQ9tJ8ckyY=";
        QTest::newRow("chinese as utf-8")
            << QStringLiteral("api=gamelist&client_type=2&gamename=星辰幻想&genre_name=角色扮演&page=2&plat_id=2&sort="
                              "1&tgid=8999&zimu=")
            << "FhAtwhiKMd3QtB%2BekK3G8LKFqfYH8aMmMZS5ie/JECW/VQkIs4eBwgRB6TnbRd2mi1MdHvAxPXJ9%2Boa5C9rnKV/"
               "W9uPz5pbIASq68tHix5OsHrVLBjgX4lWQiDF5WuoFrKBozizEJ9fINYLSYZnnboab92yy4qR6bKWIY0QbgxqTrjLBTDm0z4WRuVc7cq"
               "izAXewVIAukyw=";
        QTest::newRow("login") << "api=login&password=p1&tgid=8999&username=demo"
                               << "isirIaVtvGagbtGJQ/"
                                  "OIER4lRQ8NMJ1AC0RLX8ny%2B5vv7HlQVH7ftmD%"
                                  "2BBJGk8tfAw67MueEryOttvfGHjvNle3PKzyBHQc5xfqAJu4rpQf1NhVHwxEEtLA==";
    }

    void envelopeMatchesOpenSsl()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ServerController::jiami(text).value_or(QString()), expected);

        // And the reading side takes it back apart.
        const auto opened = EnvelopeReader::open("data=" + expected.toUtf8(), "p3xq7m2d", "r5tw8k1z");
        QVERIFY(opened.ok());
        QCOMPARE(opened.paramText, text);
    }

    void plaintextLimitIs1023Bytes()
    {
        // "&sign=" and 32 digits follow the text: 985 bytes of text make 1023 of plaintext.
        const QString fits = QStringLiteral("api=x&v=") + QString(985 - 8, QLatin1Char('a'));
        const auto envelope = ServerController::jiami(fits);
        QVERIFY(envelope.has_value());
        const QByteArray cipher = QByteArray::fromBase64(envelope->toLatin1().replace("%2B", "+"));
        // DES uses 8-byte blocks and its padding always adds at least one byte, so 1023 bytes pad
        // to 1024; one byte more would need 1032, and jiami refuses that.
        QCOMPARE(cipher.size(), 1024);
        const QByteArray plaintext = (fits + "&sign=" + EncDec::md5(fits + "p3xq7m2d")).toUtf8();
        QCOMPARE(plaintext.size(), 1023);
        QCOMPARE(*envelope, opensslEnvelope(plaintext));

        // ignoreMessage also fails the test if the warning is never printed, so the refusal has to
        // be logged.
        QTest::ignoreMessage(QtWarningMsg, "DES加密失败");
        QVERIFY(!ServerController::jiami(fits + QLatin1Char('a')).has_value());
    }

    void readerRefusesBadEnvelopes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        const QByteArray good
            = "Jxp9LBMbtHViypngHYnaQ5dIxEVjhbQjW/qkFmDH7J2x1VcomhXO/3JSVCEUY1Pv9HH1Q6nY5SjP69bMIWO0ORaoIq4PXOsJ";
        QTest::newRow("no field") << QByteArray("other=1") << int(EnvelopeReader::Status::NoDataField);
        QTest::newRow("garbage") << QByteArray("data=!!!") << int(EnvelopeReader::Status::Undecipherable);
        // The good envelope is 96 base64 characters for 72 cipher bytes; cutting 9 leaves 87,
        // which decode to 65 bytes, not a whole number of blocks.
        QTest::newRow("truncated") << "data=" + good.left(good.size() - 9)
                                   << int(EnvelopeReader::Status::Undecipherable);
        // encryptUseDES appends no sign, unlike jiami.
        const auto unsigned_ = EncDec::encryptUseDES(QStringLiteral("api=getversion"), "r5tw8k1z");
        QTest::newRow("no sign") << "data=" + unsigned_->toUtf8() << int(EnvelopeReader::Status::NoSign);
        const auto badSign = EncDec::encryptUseDES(QStringLiteral("api=getversion&sign=0123"), "r5tw8k1z");
        QTest::newRow("bad sign") << "data=" + badSign->toUtf8() << int(EnvelopeReader::Status::BadSign);
        QTest::newRow("form encoded") << "data=" + QUrl::toPercentEncoding(QString::fromLatin1(good), "/?")
                                      << int(EnvelopeReader::Status::Ok);
    }

    void readerRefusesBadEnvelopes()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const auto opened = EnvelopeReader::open(body, "p3xq7m2d", "r5tw8k1z");
        QCOMPARE(int(opened.status), status);
        // Every status other than Ok comes with an error text, and Ok comes with none.
        QCOMPARE(opened.errorText().isEmpty(), opened.ok());
    }

    // A dirs value of "-" leaves _CodeSignature uncreated. Only names starting with cid_ count,
    // and every cid_ in the name is removed ("cid_12cid_3" gives "123"). Subfolders are not
    // searched, a directory counts like a file, and 8999 is the channel when there is no marker.
    void channelMarker_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("dirs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no directory") << QStringList() << QStringList{"-"} << "8999";
        QTest::newRow("empty directory") << QStringList() << QStringList() << "8999";
        QTest::newRow("plain marker") << QStringList{"cid_1234"} << QStringList() << "1234";
        QTest::newRow("every cid_ removed") << QStringList{"cid_12cid_3"} << QStringList() << "123";
        QTest::newRow("other files ignored") << QStringList{"CodeResources", "xcid_5"} << QStringList() << "8999";
        QTest::newRow("marker in a subfolder ignored") << QStringList{"sub/cid_5"} << QStringList{"sub"} << "8999";
        QTest::newRow("directory marker counts") << QStringList() << QStringList{"cid_77"} << "77";
    }

    void channelMarker()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, dirs);
        QFETCH(QString, expected);
        QTemporaryDir resources;
        const QString signature = resources.path() + "/_CodeSignature";
        if (dirs != QStringList{"-"}) {
            QDir().mkpath(signature);
            for (const QString &d : dirs)
                QDir(signature).mkpath(d);
            for (const QString &f : files) {
                QFile file(signature + "/" + f);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("ignored");
            }
        }
        // gettgid reads resourcesDir when it is called, so the setting is changed first.
        AppConfig config = AppConfig::current();
        config.resourcesDir = resources.path();
        AppConfig::setCurrent(config);
        QCOMPARE(ServerController::gettgid(), expected);
    }

    void lastMarkerInListingOrderWins()
    {
        QTemporaryDir resources;
        const QString signature = resources.path() + "/_CodeSignature";
        QDir().mkpath(signature);
        for (const char *name : {"cid_5", "cid_7", "cid_6"}) {
            QFile file(signature + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // find(1) lists in the file system's own order.
        QProcess find;
        // -printf "%f\n" lists base names in the file system's directory order. That order decides
        // the winner and differs between file systems, so the expectation is taken from this
        // listing.
        find.start("find", {signature, "-mindepth", "1", "-maxdepth", "1", "-printf", "%f\\n"});
        QVERIFY(find.state() == QProcess::NotRunning || find.waitForFinished(60000));
        const QStringList listed = QString::fromUtf8(find.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(listed.size(), 3);
        AppConfig config = AppConfig::current();
        config.resourcesDir = resources.path();
        AppConfig::setCurrent(config);
        QCOMPARE(ServerController::gettgid(), QString(listed.last()).remove("cid_"));
    }
};

QTEST_GUILESS_MAIN(EnvelopeTest)
#include "tst_envelope.moc"
