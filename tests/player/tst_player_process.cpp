// The app plays an H5 game through the real player program: the address and the place it
// hands over, the return to the same screen when the player leaves, and a killed player
// leaving a toast, with the web engine never mapped into the app.
#include "Launched.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "app/platform/AppLanguage.h"
#include "home/HomeVC.h"
#include "home/PlayH5GameVC.h"
#include "store/AppSettings.h"
#include "store/MemoryCredentialStore.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <csignal>

Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_HomePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_DiscoverPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ProgramPlugin)

namespace {
// Waits that cover the player program starting its web engine on a loaded, sanitized build.
constexpr int PlayerStartMs = 60000;

QByteArray readProc(qint64 pid, const char *file)
{
    QFile proc(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    return proc.open(QIODevice::ReadOnly) ? proc.readAll() : QByteArray();
}

// The running children of a process whose name starts with `name`.
QList<qint64> runningChildren(qint64 parent, const QByteArray &name)
{
    QList<qint64> found;
    const QByteArray children = readProc(parent, QByteArray("task/" + QByteArray::number(parent) + "/children"));
    for (const QByteArray &child : children.split(' ')) {
        const qint64 pid = child.trimmed().toLongLong();
        const QByteArray stat = readProc(pid, "stat");
        // A child that has ended but is not yet reaped ("Z") runs no more.
        if (pid > 0 && readProc(pid, "comm").startsWith(name) && stat.mid(stat.lastIndexOf(')') + 2, 1) != "Z")
            found.append(pid);
    }
    return found;
}

// The player programs this process has started and that still run.
QList<qint64> runningPlayers()
{
    return runningChildren(QCoreApplication::applicationPid(), "ovenda-player");
}

QStringList commandLine(qint64 pid)
{
    QStringList arguments;
    QByteArray text = readProc(pid, "cmdline");
    text.chop(1); // the last argument's terminating zero
    for (const QByteArray &argument : text.split('\0'))
        arguments.append(QString::fromUtf8(argument));
    return arguments;
}

// The value after an option on a command line; a null text when the option is absent.
QString option(const QStringList &arguments, const QString &name)
{
    const qsizetype at = arguments.indexOf(name);
    return at < 0 ? QString() : arguments.value(at + 1);
}

// True once the player is settled: it catches SIGTERM (so the request to end is honoured,
// not fatal) and its web engine has started its helper processes.
bool playerIsSettled(qint64 pid)
{
    bool catchesTerminate = false;
    for (const QByteArray &line : readProc(pid, "status").split('\n'))
        if (line.startsWith("SigCgt:"))
            catchesTerminate = (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return catchesTerminate && !runningChildren(pid, "QtWebEngine").isEmpty();
}

bool webEngineMapped()
{
    return readProc(QCoreApplication::applicationPid(), "maps").contains("WebEngine");
}

GameModel game()
{
    GameModel game;
    game.gamename = QStringLiteral("泡泡龙");
    game.h5url = QStringLiteral("http://127.0.0.1:1/g.html");
    return game;
}

QQuickItem *homeStack(const Launched &app)
{
    return app.find(QStringLiteral("stack0"));
}

// The player's page in the app, while it is shown either way.
QQuickItem *playerPage(const Launched &app)
{
    if (QQuickItem *holder = app.find(QStringLiteral("presented")))
        return holder->property("page").value<QQuickItem *>();
    QQuickItem *top = app.top(QStringLiteral("stack0"));
    return top && top->property("vc").value<PlayH5GameVC *>() ? top : nullptr;
}
} // namespace

class PlayerProcessTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestPeer> m_peer;

    // Plays the game, pushed or presented, and returns the player program's process id.
    static qint64 play(const Launched &app, bool pushed)
    {
        if (pushed)
            app.navigator()->pushPlayer(game());
        else
            app.navigator()->presentPlayer(game());
        // The program's name shows as soon as it is executed; its arguments a moment later
        // when the sanitizer's runtime executes it once more.
        QList<qint64> players;
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(
                !(players = runningPlayers()).isEmpty() && commandLine(players.constFirst()).size() > 1, PlayerStartMs);
        }();
        return players.size() == 1 ? players.constFirst() : 0;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>(
            AppContext::Options{.credentials = std::make_unique<MemoryCredentialStore>()});
        QSettings(AppSettings::fileName(), QSettings::IniFormat).remove(QStringLiteral("isFirstOpen"));
        AppSettings::markOpened(); // the tabs, not the launch guide
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
        m_peer->setDefault(TestPeer::Response::ok(QJsonValue()));
    }
    void cleanup()
    {
        QTRY_VERIFY_WITH_TIMEOUT(runningPlayers().isEmpty(), PlayerStartMs);
        AppLanguage::use(AppLanguage::Language::SimplifiedChinese);
        m_peer.reset();
        m_env.reset();
    }

    void theAppHandsThePlayerTheAddressAndItsWindow_data()
    {
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("address");
        // The player speaks the app's language, and a pushed game's title is shown in it.
        QTest::addColumn<AppLanguage::Language>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("presented, channel 8999") << false << QString() << "http://127.0.0.1:1/g.html?tgid=8599"
                                                 << AppLanguage::Language::English << QString();
        QTest::newRow("pushed, channel 1234")
            << true << "1234"
            << "http://127.0.0.1:1/g.html?tgid=1534" << AppLanguage::Language::SimplifiedChinese << "泡泡龙";
        QTest::newRow("pushed, in Traditional") << true << QString() << "http://127.0.0.1:1/g.html?tgid=8599"
                                                << AppLanguage::Language::TraditionalChinese << "泡泡龍";
    }

    void theAppHandsThePlayerTheAddressAndItsWindow()
    {
        QFETCH(bool, pushed);
        QFETCH(QString, channel);
        QFETCH(QString, address);
        QFETCH(AppLanguage::Language, language);
        QFETCH(QString, title);
        m_env->useChannel(channel);
        QVERIFY(AppLanguage::use(language));
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        const qint64 pid = play(app, pushed);
        QVERIFY(pid > 0);
        const QStringList arguments = commandLine(pid);
        QCOMPARE(arguments.constFirst(), PlayH5GameVC::playerProgram());
        QCOMPARE(option(arguments, QStringLiteral("--url")), address);
        const QRect place = app.window()->geometry();
        QCOMPARE(option(arguments, QStringLiteral("--geometry")),
                 QStringLiteral("375x667+%1+%2").arg(place.x()).arg(place.y()));
        QCOMPARE(option(arguments, QStringLiteral("--over")), QString::number(app.window()->winId()));
        QCOMPARE(option(arguments, QStringLiteral("--title")), title);
        QCOMPARE(option(arguments, QStringLiteral("--lang")), AppLanguage::name(language));
        QVERIFY2(!webEngineMapped(), "the web engine runs in the player alone");

        QTRY_VERIFY_WITH_TIMEOUT(playerIsSettled(pid), PlayerStartMs);
        ::kill(pid, SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(!playerPage(app), PlayerStartMs);
    }

    // A screen that goes while its game plays (the app closing) tells the player to end and
    // does not wait for it: the ended player is reaped later, from the event loop.
    void aScreenGoingDoesNotWaitForItsPlayer()
    {
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        auto screen = std::make_unique<PlayH5GameVC>();
        screen->setGameModel(game());
        screen->play(app.window(), false);
        QList<qint64> players;
        QTRY_VERIFY_WITH_TIMEOUT((players = runningPlayers()).size() == 1 && playerIsSettled(players.constFirst()),
                                 PlayerStartMs);
        const QString process = QStringLiteral("/proc/%1").arg(players.constFirst());

        screen.reset();
        QVERIFY2(QFileInfo::exists(process), "the screen waited for its player to end");
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(process), PlayerStartMs);
    }

    // However the player ends, the app is back on the screen that opened it; only an end
    // the player did not choose leaves the toast.
    void theAppReturnsToTheSameScreen_data()
    {
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("presented, left") << false << int(SIGTERM) << QStringList();
        QTest::newRow("pushed, left") << true << int(SIGTERM) << QStringList();
        QTest::newRow("presented, killed") << false << int(SIGKILL) << QStringList{"游戏已退出"};
        QTest::newRow("pushed, killed") << true << int(SIGKILL) << QStringList{"游戏已退出"};
        QTest::newRow("presented, crashed") << false << int(SIGSEGV) << QStringList{"游戏已退出"};
    }

    void theAppReturnsToTheSameScreen()
    {
        QFETCH(bool, pushed);
        QFETCH(int, signal);
        QFETCH(QStringList, toasts);
        ToastLog toastLog;
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        QQuickItem *home = app.top(QStringLiteral("stack0"));
        QCOMPARE(home->objectName(), QStringLiteral("homeView"));
        const qint64 pid = play(app, pushed);
        QVERIFY(pid > 0);
        QVERIFY(playerPage(app));
        QCOMPARE(homeStack(app)->property("depth").toInt(), pushed ? 2 : 1);
        QTRY_VERIFY_WITH_TIMEOUT(playerIsSettled(pid), PlayerStartMs);

        ::kill(pid, signal);
        QTRY_VERIFY_WITH_TIMEOUT(!playerPage(app), PlayerStartMs);
        QTRY_COMPARE(homeStack(app)->property("depth").toInt(), 1);
        QCOMPARE(app.top(QStringLiteral("stack0")), home);
        QVERIFY(!app.find(QStringLiteral("presented")));
        QVERIFY(app.window()->isVisible());
        QCOMPARE(toastLog.texts, toasts);
        QVERIFY(!webEngineMapped());
    }

    // Started from a row of the H5 list, the game is in the played strip as soon as it ends,
    // without a catalogue switch.
    void theGameJustPlayedIsInTheStripWhenItEnds()
    {
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        auto *home = app.top(QStringLiteral("stack0"))->property("vc").value<HomeVC *>();
        QVERIFY(home);
        home->changeSegment(HomeVC::H5Games);
        QVERIFY(!home->playedViewShown());

        home->playGame(game());
        QList<qint64> players;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(players = runningPlayers()).isEmpty() && commandLine(players.constFirst()).size() > 1, PlayerStartMs);
        QTRY_VERIFY_WITH_TIMEOUT(playerIsSettled(players.constFirst()), PlayerStartMs);
        QVERIFY(!home->playedViewShown()); // read when the game ends, not while it plays

        ::kill(players.constFirst(), SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(!playerPage(app), PlayerStartMs);
        QVERIFY(home->playedViewShown());
        QCOMPARE(home->playedAry()->count(), 1);
        QCOMPARE(home->playedAry()->at<GameModel>(0).gamename, QStringLiteral("泡泡龙"));
    }

    void thePlayerRefusesWhatItCannotUse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no address") << QStringList() << "--url is required";
        QTest::newRow("relative address") << QStringList{"--url", "g.html"} << "--url needs an absolute address";
        QTest::newRow("address without value") << QStringList{"--url"} << "--url needs a value";
        QTest::newRow("bad geometry") << QStringList{"--url", "http://h/g", "--geometry", "375x667"}
                                      << "--geometry needs WIDTHxHEIGHT+X+Y";
        QTest::newRow("empty size") << QStringList{"--url", "http://h/g", "--geometry", "0x667+0+0"}
                                    << "--geometry needs WIDTHxHEIGHT+X+Y";
        QTest::newRow("bad window id") << QStringList{"--url", "http://h/g", "--over", "x1"}
                                       << "--over needs a window id";
        QTest::newRow("unknown") << QStringList{"--url", "http://h/g", "--fast", "1"} << "unknown argument: --fast";
    }

    void thePlayerRefusesWhatItCannotUse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QProcess player;
        player.start(PlayH5GameVC::playerProgram(), arguments);
        QVERIFY(player.waitForStarted());
        QVERIFY(player.state() == QProcess::NotRunning || player.waitForFinished(PlayerStartMs));
        QCOMPARE(player.exitStatus(), QProcess::NormalExit);
        QCOMPARE(player.exitCode(), 2);
        const QString error = QString::fromUtf8(player.readAllStandardError());
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY(error.contains(QStringLiteral("usage: ovenda-player")));
    }
};

int main(int argc, char *argv[])
{
    // The player program hosts Chromium, which leaves its own objects behind at exit: leak
    // reports there would be about Chromium, not us, and would turn a normal end into a
    // failed one. This process read its own options at start and keeps its leak check.
    QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
    qputenv("ASAN_OPTIONS", sanitizer + (sanitizer.isEmpty() ? "" : ":") + "detect_leaks=0");
    QGuiApplication app(argc, argv);
    PlayerProcessTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_player_process.moc"
