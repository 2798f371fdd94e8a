// The yardstick for the player's memory: the smallest program that shows the game's page in a
// web view the way the player does (QtWebView on the web engine, a window of the phone's
// size). Once the page has loaded and shows, and after the same settling time the player is
// given, prints the resident memory of this process and of the web engine's helper processes
// under it, and ends. A page that does not load or show ends it with code 1 and the reason.
// usage: bench_bare_webview --url URL   (under X11: the page is seen on the window)
#include "EventWait.h"
#include "GamePage.h"
#include "ProcessMemory.h"
#include "XDisplay.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>
#include <QtWebView/QtWebView>
#include <cstdio>

namespace {
int fail(const char *reason)
{
    std::fprintf(stderr, "bench_bare_webview: %s\n", reason);
    return 1;
}
} // namespace

int main(int argc, char *argv[])
{
    // As the player program starts its web view.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QtWebView::initialize();
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QUrl address(args.value(2));
    if (args.size() != 3 || args.at(1) != QLatin1String("--url") || !address.isValid() || address.isRelative()) {
        std::fprintf(stderr, "usage: bench_bare_webview --url URL\n");
        return 2;
    }
    const XDisplay display;
    if (!display.usable())
        return fail("needs an X display with the XTEST extension (run it under xvfb-run)");

    QQmlApplicationEngine engine;
    engine.setInitialProperties({{QStringLiteral("address"), address}});
    engine.load(QUrl(QStringLiteral("qrc:/bare/BareWebView.qml")));
    auto *window
        = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return fail("the window could not be created");

    if (!waitUntil(
            [window] {
                return window->property("loaded").toBool() || !window->property("failure").toString().isEmpty();
            },
            GamePage::LoadTimeoutMs))
        return fail("the page did not finish loading");
    if (const QString failure = window->property("failure").toString(); !failure.isEmpty())
        return fail(qPrintable(QStringLiteral("the page failed to load: ") + failure));
    const auto xWindow = uint32_t(window->winId());
    if (!waitUntil([&] { return display.share(xWindow, GamePage::Sky) >= GamePage::ShownShare; },
                   GamePage::LoadTimeoutMs))
        return fail("the page loaded but never showed on the window");
    waitUntil([] { return false; }, GamePage::SettleMs);

    const ProcessMemory::Tree tree = ProcessMemory::tree(QCoreApplication::applicationPid());
    if (tree.processes < 2)
        return fail("no web engine process ran under the web view");
    tree.print("bare web view");
    return 0;
}
