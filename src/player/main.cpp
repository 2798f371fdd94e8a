// ovenda-player: the H5 player, a program of its own so that the web engine lives and dies
// with the game and the app never loads it. The app starts it with the game's address and
// its own window's place; it ends with code 0 when the player leaves.
#include "PlayerOptions.h"
#include "app/platform/QuitOnTerminate.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtWebView/QtWebView>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_PlayerPlugin)

namespace {
// Lies exactly over the app's window and stays above it where the window system lets a
// program place its windows (X11); elsewhere (Wayland) it opens with the same size while
// the app's window is hidden.
void place(QQuickWindow *window, const PlayerOptions &options)
{
    window->resize(options.geometry.size());
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (options.placed)
        window->setPosition(options.geometry.topLeft());
    if (options.over != 0) {
        if (QWindow *app = QWindow::fromWinId(options.over))
            window->setTransientParent(app);
    }
}
} // namespace

int main(int argc, char *argv[])
{
    // The web view shares the window's OpenGL contexts, set up before the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebView::initialize();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("ovenda"));

    QStringList args = app.arguments();
    args.removeFirst(); // the program
    QString error;
    const PlayerOptions options = PlayerOptions::parse(args, &error);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "ovenda-player: %s\n%s", qPrintable(error), PlayerOptions::Usage);
        return 2;
    }

    AppLanguage::use(options.language.value_or(AppLanguage::fromSystem(QLocale::system().uiLanguages())));
    QuitOnTerminate quitOnTerminate;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setInitialProperties(
        {{QStringLiteral("address"), options.url}, {QStringLiteral("barTitle"), options.title}});
    engine.load(QUrl(QStringLiteral("qrc:/Ovenda/Player/PlayerWindow.qml")));
    const auto roots = engine.rootObjects();
    auto *window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constFirst());
    if (!window) {
        std::fprintf(stderr, "ovenda-player: the window could not be created\n");
        return 1;
    }
    place(window, options);
    window->show();
    return QGuiApplication::exec();
}
