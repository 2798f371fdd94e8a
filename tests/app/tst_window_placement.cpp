// The window's zoom (Ctrl+= / Ctrl+- / Ctrl+0, 100 %–200 %, as far as the screen holds) and
// position, kept across starts. Two screens: a tall one that holds every step, and to its right
// a laptop's 1280 × 900 that holds the phone only up to 125 %.
#include "Launched.h"
#include "TestEnvironment.h"
#include "app/shell/WindowPlacement.h"
#include "store/AppSettings.h"
#include "store/MemoryCredentialStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QScreen>
#include <QSettings>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <sys/stat.h>

Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_HomePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_DiscoverPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ProgramPlugin)

namespace {
const QSize Phone(375, 667);
const QRect TallScreen(0, 0, 1920, 1440);
const QRect LaptopScreen(1920, 0, 1280, 900);

QJsonObject screenEntry(const QString &name, QRect geometry)
{
    return {{"name", name},
            {"x", geometry.x()},
            {"y", geometry.y()},
            {"width", geometry.width()},
            {"height", geometry.height()},
            {"logicalDpi", 96},
            {"logicalBaseDpi", 96},
            {"dpr", 1}};
}

// A file as a writer leaves it: its bytes and its inode (settings are saved by replacing the file).
QPair<QByteArray, ino_t> fileState(const QString &path)
{
    QFile file(path);
    struct stat info = {};
    if (!file.open(QIODevice::ReadOnly) || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {file.readAll(), info.st_ino};
}

// One start of the app, with the placement start-up gave its window.
struct Started
{
    Launched app;
    WindowPlacement *placement = nullptr;

    explicit Started(AppContext &context)
        : app(context)
    {
        if (app.launch->run())
            placement = app.launch->placement();
    }
    [[nodiscard]] QQuickItem *phone() const { return app.find(QStringLiteral("phone")); }
    void press(int key) const { QTest::keyClick(app.window(), Qt::Key(key), Qt::ControlModifier); }
};
} // namespace

class WindowPlacementTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> m_env;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>(
            AppContext::Options{.credentials = std::make_unique<MemoryCredentialStore>()});
        // The settings file's place is fixed for the process: forget the keys instead.
        QSettings settings(AppSettings::fileName(), QSettings::IniFormat);
        settings.remove(QStringLiteral("window"));
        AppSettings::markOpened();
    }

    void keysZoomTheWholeScreen_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("percent");
        QTest::newRow("none") << QList<int>{} << 100;
        QTest::newRow("Ctrl+=") << QList<int>{Qt::Key_Equal} << 110;
        QTest::newRow("Ctrl++") << QList<int>{Qt::Key_Plus, Qt::Key_Plus} << 125;
        QTest::newRow("up to the top") << QList<int>(8, Qt::Key_Equal) << 200;
        QTest::newRow("in and out") << QList<int>{Qt::Key_Equal, Qt::Key_Equal, Qt::Key_Equal, Qt::Key_Minus} << 125;
        QTest::newRow("not below 100") << QList<int>{Qt::Key_Minus, Qt::Key_Minus} << 100;
        QTest::newRow("Ctrl+0 resets") << QList<int>{Qt::Key_Equal, Qt::Key_Equal, Qt::Key_0} << 100;
    }

    void keysZoomTheWholeScreen()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, percent);
        Started started(m_env->context());
        QVERIFY(started.placement);
        for (int key : keys)
            started.press(key);
        QCOMPARE(started.placement->zoomPercent(), percent);
        const qreal zoom = percent / 100.0;
        // The window grows; the phone inside is laid out at its size in points, drawn larger.
        QTRY_COMPARE(started.app.window()->size(), Phone * zoom);
        QCOMPARE(started.phone()->scale(), zoom);
        QTRY_COMPARE(started.phone()->size(), QSizeF(started.app.window()->size()) / zoom);
        QVERIFY(qAbs(started.phone()->width() - Phone.width()) < 1);
        const QRectF shown = started.phone()->mapRectToScene(QRectF(QPointF(), started.phone()->size()));
        QCOMPARE(shown.size().toSize(), started.app.window()->size());
    }

    void aZoomedScreenTakesTapsWhereItShowsThem()
    {
        Started started(m_env->context());
        for (int i = 0; i < 8; ++i)
            started.press(Qt::Key_Equal);
        QTRY_COMPARE(started.app.window()->size(), Phone * 2);
        QQuickItem *tabBar = started.app.find(QStringLiteral("tabBar"));
        QVERIFY(tabBar);
        // The last quarter of the tab bar, where the profile tab is drawn at twice the size.
        const QPointF tab = tabBar->mapToScene(QPointF(tabBar->width() * 7 / 8, tabBar->height() / 2));
        QVERIFY(tab.x() > Phone.width()); // beyond the unzoomed window
        QTest::mouseClick(started.app.window(), Qt::LeftButton, {}, tab.toPoint());
        QTRY_COMPARE(started.app.tabs()->property("currentIndex").toInt(), 3);
    }

    void zoomAndPositionLastAcrossStarts()
    {
        const QRect screen = TallScreen;
        const QPoint where = screen.topLeft() + QPoint(40, 30);
        {
            Started first(m_env->context());
            first.press(Qt::Key_Equal);
            first.press(Qt::Key_Equal);
            first.press(Qt::Key_Equal);
            first.app.window()->setPosition(where);
            QTRY_COMPARE(first.app.window()->position(), where);
            first.placement->save();
        }
        Started second(m_env->restart(AppContext::Options{.credentials = std::make_unique<MemoryCredentialStore>()}));
        QCOMPARE(second.placement->zoomPercent(), 150);
        QTRY_COMPARE(second.app.window()->size(), Phone * 1.5);
        QTRY_COMPARE(second.app.window()->position(), where);
    }

    // At 150 % the phone is 1000 points tall: more than the laptop's screen holds.
    void zoomStopsWhereTheScreenEnds()
    {
        Started started(m_env->context());
        QScreen *laptop = QGuiApplication::screenAt(LaptopScreen.center());
        QVERIFY(laptop);
        started.app.window()->setScreen(laptop);
        started.app.window()->setPosition(LaptopScreen.topLeft());
        for (int i = 0; i < 8; ++i)
            started.press(Qt::Key_Equal);
        QCOMPARE(started.placement->zoomPercent(), 125);
        QTRY_COMPARE(started.app.window()->size(), Phone * 1.25);
        QVERIFY(started.app.window()->frameGeometry().height() <= LaptopScreen.height());
    }

    // A zoom chosen on the tall screen comes down when the window goes to the smaller one,
    // and a stored one is not restored larger than the screen the window starts on.
    void aSmallerScreenBringsTheZoomDown()
    {
        {
            Started first(m_env->context());
            for (int i = 0; i < 8; ++i)
                first.press(Qt::Key_Equal);
            QCOMPARE(first.placement->zoomPercent(), 200);
            first.app.window()->setScreen(QGuiApplication::screenAt(LaptopScreen.center()));
            QTRY_COMPARE(first.placement->zoomPercent(), 125);
            QTRY_COMPARE(first.app.window()->size(), Phone * 1.25);
        }
        AppSettings::setValue(QStringLiteral("window/zoom"), 200);
        AppSettings::setValue(QStringLiteral("window/position"), LaptopScreen.topLeft() + QPoint(10, 10));
        Started second(m_env->restart(AppContext::Options{.credentials = std::make_unique<MemoryCredentialStore>()}));
        QCOMPARE(second.placement->zoomPercent(), 125);
        QTRY_COMPARE(second.app.window()->size(), Phone * 1.25);
    }

    void storedValuesAreCheckedBeforeUse_data()
    {
        QTest::addColumn<QVariant>("zoom");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("positionKept");
        QTest::newRow("too large") << QVariant(900) << 200 << true;
        QTest::newRow("too small") << QVariant(20) << 100 << true;
        QTest::newRow("not a number") << QVariant(QStringLiteral("big")) << 100 << true;
        QTest::newRow("off every screen") << QVariant(125) << 125 << false;
    }

    void storedValuesAreCheckedBeforeUse()
    {
        QFETCH(QVariant, zoom);
        QFETCH(int, percent);
        QFETCH(bool, positionKept);
        const QRect screen = TallScreen;
        const QPoint stored = positionKept ? screen.topLeft() + QPoint(10, 20) : QPoint(screen.right() + 5000, 10);
        AppSettings::setValue(QStringLiteral("window/zoom"), zoom);
        AppSettings::setValue(QStringLiteral("window/position"), stored);
        const auto storedFile = fileState(AppSettings::fileName());
        Started started(m_env->context());
        QCOMPARE(started.placement->zoomPercent(), percent);
        // Start-up only reads them: writing the settings file would cost every start.
        QCOMPARE(fileState(AppSettings::fileName()), storedFile);
        QTRY_COMPARE(started.app.window()->size(), Phone * (percent / 100.0));
        if (positionKept)
            QTRY_COMPARE(started.app.window()->position(), stored);
        else
            QVERIFY(screen.contains(started.app.window()->position()));
    }
};

// The offscreen platform takes its screens from a file named on the platform's argument.
int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly))
        return 1;
    const QJsonArray screens{screenEntry(QStringLiteral("tall"), TallScreen),
                             screenEntry(QStringLiteral("laptop"), LaptopScreen)};
    file.write(QJsonDocument(QJsonObject{{"screens", screens}}).toJson());
    file.close();
    qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=%1").arg(config).toLocal8Bit());
    QGuiApplication app(argc, argv);
    WindowPlacementTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_window_placement.moc"
