// The settings store and its one key, in a temporary config directory.
#include "TestEnvironment.h"
#include "store/AppSettings.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

class AppSettingsTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;

private Q_SLOTS:
    // Each test and each data row starts from a file with no isFirstOpen key, which the "absent"
    // row and the first check of markOpenedIsOnDiskAtOnce depend on.
    void init() { QSettings(AppSettings::fileName(), QSettings::IniFormat).remove("isFirstOpen"); }

    void fileLivesInTheConfigDirectory()
    {
        QCOMPARE(AppSettings::fileName(), m_env.home() + "/config/ovenda/ovenda.ini");
    }

    void isFirstOpen_data()
    {
        // Only the exact string "NO" reads as opened; "no", "NO " and an empty string all still
        // count as a first open.
        QTest::addColumn<QVariant>("stored"); // invalid: key absent
        QTest::addColumn<bool>("firstOpen");
        QTest::newRow("absent") << QVariant() << true;
        QTest::newRow("NO") << QVariant("NO") << false;
        QTest::newRow("YES") << QVariant("YES") << true;
        QTest::newRow("lower case") << QVariant("no") << true;
        QTest::newRow("trailing blank") << QVariant("NO ") << true;
        QTest::newRow("empty") << QVariant("") << true;
    }

    void isFirstOpen()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, firstOpen);
        // An invalid value writes nothing, so the key stays removed by init.
        if (stored.isValid()) {
            // The QSettings object is destroyed at the closing brace, which writes the value out
            // before AppSettings reads the file.
            QSettings file(AppSettings::fileName(), QSettings::IniFormat);
            file.setValue("isFirstOpen", stored);
        }
        QCOMPARE(AppSettings::isFirstOpen(), firstOpen);
    }

    void markOpenedIsOnDiskAtOnce()
    {
        QVERIFY(AppSettings::isFirstOpen());
        AppSettings::markOpened();
        QVERIFY(!AppSettings::isFirstOpen());
        // Reading the raw file, not going through QSettings, shows that markOpened wrote to disk
        // and did not just fill a cache.
        QFile file(AppSettings::fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("isFirstOpen=NO"));
    }
};

QTEST_GUILESS_MAIN(AppSettingsTest)
#include "tst_appsettings.moc"
