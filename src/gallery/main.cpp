// Renders every screen of the app in its typical states to PNG files, offscreen.
// usage: ovenda-gallery --service URL OUTDIR [NAME…]
#include "GalleryScenes.h"
#include "StagedScene.h"
#include "app/kit/CachedNetworkFactory.h"
#include "main/ProgramPlugins.h"
#include "service/AppConfig.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtWebView/QtWebView>
#include <algorithm>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Ovenda_PlayerPlugin)

namespace {
// Stages one scene in its own app run and waits settleMs. It then grabs the window into
// OUTDIR/NAME.png and prints the file and caption, separated by a tab. It returns false when
// staging or saving fails, and it prints the line either way.
bool render(const GalleryScene &scene, const QString &outDir, const QString &homes, const AppConfig &config,
            CachedNetworkFactory *pictures)
{
    StagedScene staged(scene, homes, config, pictures);
    if (!staged.ready())
        return false;
    GalleryStage::wait(scene.settleMs);
    const QString file = QDir(outDir).filePath(scene.name + QStringLiteral(".png"));
    const bool saved = staged.stage().window->grabWindow().save(file);
    std::printf("%s\t%s\n", qPrintable(file), qPrintable(scene.caption));
    std::fflush(stdout);
    return saved;
}
} // namespace

int main(int argc, char *argv[])
{
    // The player's scenes draw its web view here, which must be set up before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebView::initialize();
    // Keeps a platform already chosen in the environment, and otherwise renders offscreen. This
    // must be set before QGuiApplication is built.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("ovenda"));
    QGuiApplication::setApplicationVersion(QStringLiteral(OVENDA_SHORT_VERSION));

    QStringList args = app.arguments();
    AppConfig config = AppConfig::defaults();
    // What is left in args after the options and the program name are taken is read as OUTDIR and
    // then scene names.
    const QString error = config.takeOptions(args);
    args.removeFirst(); // the program
    QString wrong = error;
    if (wrong.isEmpty() && args.isEmpty())
        wrong = QStringLiteral("no output folder given");
    // An option in the folder's place (--help) would otherwise become a folder of pictures.
    else if (wrong.isEmpty() && args.constFirst().startsWith(QLatin1Char('-')))
        wrong = QStringLiteral("unknown option: %1").arg(args.constFirst());
    const QList<GalleryScene> scenes = galleryScenes();
    // Every argument after OUTDIR must name a scene, and the first unknown one stops the check.
    // For example "out gifts feedbak" fails with "no scene is named feedbak".
    for (qsizetype i = 1; wrong.isEmpty() && i < args.size(); ++i)
        if (std::none_of(scenes.cbegin(), scenes.cend(),
                         [&](const GalleryScene &scene) { return scene.name == args.at(i); }))
            wrong = QStringLiteral("no scene is named %1").arg(args.at(i));
    if (!wrong.isEmpty()) {
        std::fprintf(stderr, "ovenda-gallery: %s\nusage: ovenda-gallery --service URL OUTDIR [NAME…]\n",
                     qPrintable(wrong));
        // Exit code 2 means a usage error, 1 means some scene failed, and 0 means success.
        return 2;
    }
    const QString outDir = args.takeFirst();
    QDir().mkpath(outDir);
    QTemporaryDir homes;
    // The config home lives in the temporary dir, which is removed at exit. It is set before any
    // scene runs, so every scene's settings go there.
    qputenv("XDG_CONFIG_HOME", (homes.path() + QStringLiteral("/config")).toUtf8());
    CachedNetworkFactory pictures;

    int failures = 0;
    // Scenes render in the order galleryScenes gives, not in argument order, and with no names
    // every scene renders. A failure is counted and the run goes on.
    for (const GalleryScene &scene : scenes) {
        if (!args.isEmpty() && !args.contains(scene.name))
            continue;
        if (!render(scene, outDir, homes.path(), config, &pictures)) {
            std::fprintf(stderr, "ovenda-gallery: could not render %s\n", qPrintable(scene.name));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
