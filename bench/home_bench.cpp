// Home-tab benchmark against a freshly started ovenda-service, under X11 (a virtual display):
//  - the time from process start (OVENDA_LAUNCHED_NS, the launcher's wall clock, else the
//    kernel's start time) to the home tab's first page shown with its pictures: every row in
//    view with its icon Ready, and the next frame drawn; and on the way, to the window's first
//    frame and to the rows in the list;
//  - the memory (RSS and peak) with that page shown;
//  - an H5 game played through the app's player program (bubbles.html): once its page shows,
//    the RSS of the player and its web engine's helpers, and of all the app's processes;
//  - leaving the game as a user does, by keyboard into the player's window: Escape asks to
//    leave, Shift+Tab goes to "执意离去", Enter chooses it; the player must end with code 0;
//  - the app's RSS after the game.
// Also prints the game's address, for the bare web view measured beside the player. A run
// that does not get as far as it measures ends with code 1 and the reason on stderr.
// usage: bench_home --service URL
#include "BenchApp.h"
#include "GamePage.h"
#include "LaunchClock.h"
#include "ListPictures.h"
#include "ProcessMemory.h"
#include "XDisplay.h"
#include "app/kit/Navigator.h"
#include "home/PlayH5GameVC.h"
#include "service/AppConfig.h"
#include "service/ServerController.h"
#include "store/GameModel.h"

#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_HomePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_DiscoverPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ProgramPlugin)

namespace {
long long playerPid();

[[noreturn]] void fail(const QString &reason)
{
    std::fprintf(stderr, "bench_home: %s\n", qPrintable(reason));
    std::fflush(stdout);
    if (const long long player = playerPid())
        ::kill(pid_t(player), SIGKILL); // its web engine's helpers end with it
    std::_Exit(1);
}

// The app's running player program, or 0.
long long playerPid()
{
    for (const long long child : ProcessMemory::children(QCoreApplication::applicationPid()))
        if (ProcessMemory::name(child) == QLatin1String("ovenda-player"))
            return child;
    return 0;
}

// What the app says of how its player ended: it warns (category ovenda.player) of a crash,
// a kill or any exit code but 0.
QString &playerWarnings()
{
    static QString warnings;
    return warnings;
}
QtMessageHandler previousHandler = nullptr;
void keepPlayerWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg) && context.category
        && qstrcmp(context.category, "ovenda.player") == 0)
        playerWarnings() += message + QLatin1Char(' ');
    previousHandler(type, context, message);
}

void waitForNextFrame(QQuickWindow *window)
{
    bool swapped = false;
    const auto connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&swapped] { swapped = true; }, Qt::QueuedConnection);
    window->update();
    BenchApp::waitFor([&swapped] { return swapped; }, 10000);
    QObject::disconnect(connection);
}

} // namespace

int main(int argc, char *argv[])
{
    previousHandler = qInstallMessageHandler(keepPlayerWarnings);
    QGuiApplication app(argc, argv);
    BenchApp bench;
    if (!bench.start("bench_home"))
        return 2;
    const long long self = QCoreApplication::applicationPid();

    // Where the time to the first page goes: the window's first frame, the rows, their pictures.
    std::atomic<double> windowFrameMs = -1;
    QObject::connect(
        bench.window(), &QQuickWindow::frameSwapped, &app,
        [&windowFrameMs] {
            double none = -1;
            windowFrameMs.compare_exchange_strong(none, msSinceLaunch());
        },
        Qt::DirectConnection);
    double rowsMs = -1;

    // The first page with its pictures.
    QObject *home = bench.find(QStringLiteral("homeView"))->property("vc").value<QObject *>();
    auto *games = home->property("gameAry").value<QAbstractItemModel *>();
    QQuickItem *list = bench.find(QStringLiteral("gameList"));
    const auto shown = [list] { return ListPictures::inView(list, QStringLiteral("icon")); };
    const auto pageShown = [&] {
        if (rowsMs < 0 && games->rowCount() > 0)
            rowsMs = msSinceLaunch();
        return games->rowCount() > 0 && shown().complete();
    };
    if (!BenchApp::waitFor(pageShown, ListPictures::TimeoutMs)) {
        if (games->rowCount() == 0)
            fail(QStringLiteral("the first page of 手游 never came"));
        fail(QStringLiteral("the first page's pictures were never shown (%1 of %2 rows in view Ready)")
                 .arg(shown().ready)
                 .arg(shown().rows));
    }
    waitForNextFrame(bench.window());
    const double firstPageMs = msSinceLaunch();
    std::printf("app window, first frame = %.1f ms since process start\n"
                "first page, rows in the list = %.1f ms since process start\n"
                "first page shown with its pictures = %.1f ms since process start\n"
                "first page, rows = %d\nfirst page, rows in view = %d\n",
                windowFrameMs.load(), rowsMs, firstPageMs, games->rowCount(), shown().rows);
    BenchApp::wait(ListPictures::SettleMs);
    std::printf("home list shown, RSS = %lld KiB\nhome list shown, peak RSS = %lld KiB\n",
                static_cast<long long>(ProcessMemory::rssKb(self)),
                static_cast<long long>(ProcessMemory::peakKb(self)));

    // The player is watched and driven from outside its process, on the X display.
    const XDisplay display;
    if (!display.usable())
        fail(QStringLiteral("needs an X display with the XTEST extension (run it under xvfb-run)"));

    // A game played as the home tab plays it: presented, with the address the player gets.
    GameModel game;
    game.gamename = QStringLiteral("泡泡爆爆");
    game.h5url = AppConfig::current().serviceUrl.toString() + QStringLiteral("/h5/bubbles.html");
    const QString address
        = game.h5url + QStringLiteral("?tgid=") + PlayH5GameVC::h5Channel(ServerController::gettgid());
    std::printf("game address: %s\n", qPrintable(address));
    std::fflush(stdout);
    auto *navigator
        = bench.window()->property("mainView").value<QQuickItem *>()->property("navigator").value<Navigator *>();
    bool gameEnded = false;
    QObject::connect(navigator, &Navigator::gameEnded, &app, [&gameEnded] { gameEnded = true; });
    navigator->presentPlayer(game);

    if (!BenchApp::waitFor([] { return playerPid() != 0; }, GamePage::LoadTimeoutMs))
        fail(QStringLiteral("no player process started"));
    const long long player = playerPid();
    uint32_t playerWindow = 0;
    if (!BenchApp::waitFor(
            [&] {
                playerWindow = display.windowOf(player);
                return playerWindow != 0 && display.share(playerWindow, GamePage::Sky) >= GamePage::ShownShare;
            },
            GamePage::LoadTimeoutMs))
        fail(QStringLiteral("the player never showed the game's page"));
    BenchApp::wait(GamePage::SettleMs);
    const ProcessMemory::Tree playing = ProcessMemory::tree(player);
    if (playing.processes < 2)
        fail(QStringLiteral("the player runs no web engine process"));
    playing.print("player playing");
    ProcessMemory::tree(self).print("all the app's processes while playing");

    // Leaving through the leave alert, by keyboard, as a user without a mouse does.
    display.focus(playerWindow);
    BenchApp::wait(300);
    if (!display.press(XDisplay::Escape))
        fail(QStringLiteral("the Escape key could not be pressed"));
    if (!BenchApp::waitFor([&] { return display.share(playerWindow, GamePage::Sky) < GamePage::DimmedShare; }, 10000))
        fail(QStringLiteral("Escape did not bring up the leave alert in the player"));
    BenchApp::wait(300); // the alert focuses its last action once its buttons are made
    display.press(XDisplay::Tab, true);
    BenchApp::wait(200);
    display.press(XDisplay::Return);
    if (!BenchApp::waitFor([&] { return playerPid() == 0 && gameEnded; }, 15000))
        fail(QStringLiteral("the player did not end after \"执意离去\" was chosen by keyboard"));
    if (!playerWarnings().isEmpty())
        fail(QStringLiteral("the player did not end with code 0: ") + playerWarnings());
    std::printf("player left through its alert, exit code = 0\n");

    BenchApp::wait(GamePage::SettleMs);
    ProcessMemory::tree(self).print("after the game");
    std::printf("platform %s\n", qPrintable(QGuiApplication::platformName()));
    std::fflush(stdout);
    return 0;
}
