// Home-tab benchmark against a running ovenda-service: time from process start to the
// mobile list holding its first page, and the memory of this process and its children (the
// player program and its web-engine helpers) before playing an H5 game, while it plays, and
// after the player has closed. A run in which the first page, the player or its end does not
// come ends with code 1 and the reason.
// usage: bench_home --service URL
#include "BenchApp.h"
#include "app/kit/Navigator.h"
#include "app/shell/FirstFrameReport.h"
#include "service/AppConfig.h"
#include "store/GameModel.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <csignal>
#include <cstdio>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_HomePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_DiscoverPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ProgramPlugin)

namespace {
// Milliseconds since this process started, from the kernel's start time.
double msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    const double startSeconds = fields.value(19).toDouble() / double(sysconf(_SC_CLK_TCK));
    const double nowSeconds = uptime.readAll().split(' ').value(0).toDouble();
    return (nowSeconds - startSeconds) * 1000;
}

qint64 rssKb(const QString &pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

QString processName(const QString &pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
}

// This process and every descendant (the web engine's helper processes), one part each.
qint64 treeRssKb(const QString &root, int *processes, QStringList *parts)
{
    const qint64 own = rssKb(root);
    qint64 total = own;
    ++*processes;
    parts->append(QStringLiteral("%1 %2").arg(processName(root)).arg(own));
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(root));
    if (children.open(QIODevice::ReadOnly))
        for (const QByteArray &child : children.readAll().split(' '))
            if (!child.trimmed().isEmpty())
                total += treeRssKb(QString::fromLatin1(child.trimmed()), processes, parts);
    return total;
}

void report(const char *moment)
{
    int processes = 0;
    QStringList parts;
    const qint64 kb = treeRssKb(QString::number(QCoreApplication::applicationPid()), &processes, &parts);
    std::printf("%-28s RSS %7lld KiB in %d process(es): %s\n", moment, static_cast<long long>(kb), processes,
                qPrintable(parts.join(QStringLiteral(", "))));
    std::fflush(stdout);
}

// The app's running player program, or 0.
qint64 playerPid()
{
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(QCoreApplication::applicationPid()));
    if (children.open(QIODevice::ReadOnly))
        for (const QByteArray &child : children.readAll().split(' '))
            if (processName(QString::fromLatin1(child.trimmed())) == QLatin1String("ovenda-player"))
                return child.trimmed().toLongLong();
    return 0;
}

// The player program and the processes under it (the web engine's helpers); 0 without a player.
int playerAndHelpers()
{
    const qint64 player = playerPid();
    if (player == 0)
        return 0;
    int processes = 0;
    QStringList parts;
    treeRssKb(QString::number(player), &processes, &parts);
    return processes;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    BenchApp bench;
    if (!bench.start("bench_home"))
        return 2;
    QObject *home = bench.find(QStringLiteral("homeView"))->property("vc").value<QObject *>();
    auto *games = home->property("gameAry").value<QAbstractItemModel *>();
    if (!BenchApp::waitFor([games] { return games->rowCount() > 0; }, 30000)) {
        std::fprintf(stderr, "bench_home: the first page of 手游 never came\n");
        return 1;
    }
    std::printf("first page of 手游 shown after %.0f ms (%d rows)\n", msSinceProcessStart(), games->rowCount());
    std::printf("peak RSS so far              %7lld KiB\n", static_cast<long long>(FirstFrameReport::peakResidentKb()));
    BenchApp::wait(1500);
    report("before playing");

    GameModel game;
    game.gamename = QStringLiteral("气泡射手");
    game.h5url = AppConfig::current().serviceUrl.toString() + QStringLiteral("/h5/bubbles.html");
    QQuickItem *mainView = bench.window()->property("mainView").value<QQuickItem *>();
    auto *navigator = mainView->property("navigator").value<Navigator *>();
    navigator->presentPlayer(game);
    // Measured only once the player program runs with its web engine's helpers.
    if (!BenchApp::waitFor([] { return playerAndHelpers() >= 2; }, 30000)) {
        std::fprintf(stderr, "bench_home: the player program did not start with its web engine\n");
        return 1;
    }
    BenchApp::wait(6000);
    report("playing bubbles.html");
    // Leaving the game as the player's "执意离去" does: the player program ends with code 0.
    ::kill(pid_t(playerPid()), SIGTERM);
    if (!BenchApp::waitFor([] { return playerPid() == 0; }, 30000)) {
        std::fprintf(stderr, "bench_home: the player program did not end\n");
        return 1;
    }
    BenchApp::wait(6000);
    report("after closing the player");
    BenchApp::wait(20000);
    report("20 s later");
    return 0;
}
