// Every screen in each of its gallery states, walked as a screen reader and a keyboard user
// meet it: no control without an interactive role and a name, none that Tab does not reach
// or cannot leave, no text drawn that is not spoken, no two controls of one name, no list
// row outside a list.
// The scenes are the gallery's own, each a run of the app of its own against a fresh
// ovenda-service.
#include "AccessWalk.h"
#include "QmlScene.h"
#include "TestEnvironment.h"
#include "app/kit/CachedNetworkFactory.h"
#include "gallery/GalleryScenes.h"
#include "gallery/GalleryService.h"
#include "gallery/StagedScene.h"
#include "main/ProgramPlugins.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <QtWebView/QtWebView>

Q_IMPORT_QML_PLUGIN(Ovenda_PlayerPlugin)

class AccessibleScreensTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    QTemporaryDir m_homes;
    std::unique_ptr<GalleryService> m_service;
    std::unique_ptr<CachedNetworkFactory> m_pictures;

private Q_SLOTS:
    void initTestCase()
    {
        QAccessible::setActive(true); // as when a screen reader listens
        m_service = std::make_unique<GalleryService>(m_homes.filePath(QStringLiteral("service")), QStringList());
        QVERIFY(!m_service->url().isEmpty());
        m_pictures = std::make_unique<CachedNetworkFactory>();
    }
    void cleanupTestCase()
    {
        m_pictures.reset();
        m_service.reset();
    }

    void everyControlHasANameAndTabReachesIt_data()
    {
        QTest::addColumn<QString>("scene");
        for (const GalleryScene &scene : galleryScenes())
            QTest::newRow(qPrintable(scene.name)) << scene.name;
    }
    void everyControlHasANameAndTabReachesIt()
    {
        QFETCH(QString, scene);
        QmlScene::failOnOurQmlWarnings();
        const QList<GalleryScene> scenes = galleryScenes();
        const auto found
            = std::find_if(scenes.begin(), scenes.end(), [&](const GalleryScene &s) { return s.name == scene; });
        QVERIFY(found != scenes.end());
        AppConfig config = AppConfig::current();
        config.serviceUrl = m_service->url();
        StagedScene staged(*found, m_homes.path(), config, m_pictures.get());
        QVERIFY(staged.ready());
        // The scene is walked once its replies are in and a frame has laid out what they
        // brought; the walk is repeated (for what still moves, such as a page sliding in)
        // until it finds nothing missing.
        QQuickWindow *window = staged.stage().window;
        QTRY_COMPARE_WITH_TIMEOUT(staged.context().activity().inFlight(), 0, 10000);
        QSignalSpy frames(window, &QQuickWindow::frameSwapped);
        window->update();
        QTRY_VERIFY(!frames.isEmpty());
        AccessWalk walk;
        const bool clean = QTest::qWaitFor(
            [&] { return (walk = AccessWalk::of(window)).faults.isEmpty() && walk.controls > 0; }, 10000);
        // Every fault in full: a failure's own message is cut short.
        for (const QString &fault : std::as_const(walk.faults))
            qWarning().noquote() << fault;
        QVERIFY2(clean, qPrintable(QStringLiteral("%1 named, %2 missing").arg(walk.controls).arg(walk.faults.size())));
        qInfo("%d controls named", walk.controls);
    }
};

int main(int argc, char *argv[])
{
    // The player's scenes draw its web view here, which must be set up before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebView::initialize();
    QGuiApplication app(argc, argv);
    // The app's own version, as the program has it: the service announces nothing newer.
    QGuiApplication::setApplicationName(QStringLiteral("ovenda"));
    QGuiApplication::setApplicationVersion(QStringLiteral(OVENDA_SHORT_VERSION));
    AccessibleScreensTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_accessible_screens.moc"
