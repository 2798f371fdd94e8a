// Renders every screen of the app in its typical states to PNG files, offscreen.
// usage: ovenda-gallery --service URL OUTDIR [NAME…]
#include "GalleryScenes.h"
#include "GalleryService.h"
#include "app/kit/CachedNetworkFactory.h"
#include "app/shell/AppContext.h"
#include "app/shell/AppLaunch.h"
#include "main/AppWindow.h"
#include "service/AppConfig.h"
#include "service/HTTP.h"
#include "store/AppSettings.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtWebView/QtWebView>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_HomePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_DiscoverPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ProgramPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_PlayerPlugin)

namespace {
// Each scene starts from its own empty data, as a fresh install would. The settings file's
// place is fixed for the process, so its one key is forgotten instead.
void useFreshHome(const QString &root)
{
    QDir().mkpath(root);
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
    QSettings(AppSettings::fileName(), QSettings::IniFormat).remove(QStringLiteral("isFirstOpen"));
}

bool render(const GalleryScene &scene, const QString &outDir, const QString &homes, AppConfig config,
            CachedNetworkFactory *pictures)
{
    useFreshHome(homes + QLatin1Char('/') + scene.name);
    std::unique_ptr<GalleryService> own;
    if (!scene.serviceArgs.isEmpty()) {
        own = std::make_unique<GalleryService>(homes + QStringLiteral("/service-") + scene.name, scene.serviceArgs);
        if (own->url().isEmpty())
            return false;
        config.serviceUrl = own->url();
    }
    // Each scene is a run of the app of its own, in its language.
    AppLanguage::use(scene.language);
    AppContext context({.config = config, .network = [pictures](QObject *owner) { return pictures->create(owner); }});
    if (!scene.firstStart) {
        QQmlApplicationEngine engine; // a first start that is left at once
        engine.addImportPath(QStringLiteral("qrc:/"));
        AppLaunch(context, &engine, appWindowUrl(), scene.screen).run();
    }
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setNetworkAccessManagerFactory(pictures);
    AppLaunch launch(context, &engine, appWindowUrl(), scene.screen);
    if (!launch.run())
        return false;
    GalleryStage stage;
    stage.window = launch.window();
    stage.mainView = stage.window->property("mainView").value<QQuickItem *>();
    GalleryStage::wait(600);
    if (scene.prepare)
        scene.prepare(stage);
    GalleryStage::wait(scene.settleMs);
    const QString file = QDir(outDir).filePath(scene.name + QStringLiteral(".png"));
    const bool saved = stage.window->grabWindow().save(file);
    std::printf("%s\t%s\n", qPrintable(file), qPrintable(scene.caption));
    std::fflush(stdout);
    stage.window->close();
    return saved;
}
} // namespace

int main(int argc, char *argv[])
{
    // The player's scenes draw its web view here, which must be set up before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebView::initialize();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("ovenda"));
    QGuiApplication::setApplicationVersion(QStringLiteral(OVENDA_SHORT_VERSION));

    QStringList args = app.arguments();
    AppConfig config = AppConfig::defaults();
    const QString error = config.takeOptions(args);
    args.removeFirst(); // the program
    if (!error.isEmpty() || args.isEmpty()) {
        std::fprintf(stderr, "%s\nusage: ovenda-gallery --service URL OUTDIR [NAME…]\n", qPrintable(error));
        return 2;
    }
    const QString outDir = args.takeFirst();
    QDir().mkpath(outDir);
    QTemporaryDir homes;
    qputenv("XDG_CONFIG_HOME", (homes.path() + QStringLiteral("/config")).toUtf8());
    CachedNetworkFactory pictures;

    int failures = 0;
    for (const GalleryScene &scene : galleryScenes()) {
        if (!args.isEmpty() && !args.contains(scene.name))
            continue;
        if (!render(scene, outDir, homes.path(), config, &pictures)) {
            std::fprintf(stderr, "ovenda-gallery: could not render %s\n", qPrintable(scene.name));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
