#include "AppWindow.h"
#include "Installation.h"
#include "LocalService.h"
#include "PluginWarmup.h"
#include "ProgramPlugins.h"
#include "app/kit/CachedNetworkFactory.h"
#include "app/platform/AppLanguage.h"
#include "app/platform/QuitOnTerminate.h"
#include "app/platform/SingleInstance.h"
#include "app/shell/AppContext.h"
#include "app/shell/AppLaunch.h"
#include "app/shell/FirstFrameReport.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdio>
#include <optional>
#include <string_view>

namespace {
constexpr auto Usage
    = "usage: ovenda [--service URL] [--resources DIR] [--config FILE] [--screen WxH] [--lang zh_CN|zh_TW|zh_HK|en]\n";
constexpr auto Help
    = "       ovenda --help | --version\n"
      "\n"
      "Ovenda: mobile and H5 games, gift packs and server openings.\n"
      "\n"
      "  --service URL    the catalogue service (default http://127.0.0.1:8645)\n"
      "  --resources DIR  the app's pictures and channel marker (default <program>/../share/ovenda)\n"
      "  --config FILE    an INI file of settings (service/url, service/timeoutMs, social/wxAppId, ...)\n"
      "  --screen WxH     the phone's screen in points (default 375x667; 320x480, 320x568)\n"
      "  --lang NAME      zh_CN, zh_TW, zh_HK or en (default: the system's language)\n"
      "  --help           this text\n"
      "  --version        the version\n";

// --help and --version are answered before anything needs a display, so they work anywhere.
std::optional<int> answerInformation(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--help" || argument == "-h") {
            std::printf("%s%s", Usage, Help);
            return 0;
        }
        if (argument == "--version") {
            std::printf("ovenda %s\n", OVENDA_VERSION);
            return 0;
        }
    }
    return std::nullopt;
}

// Without any display Qt would abort with a core dump; say what is missing instead.
bool someDisplayIsNamed(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "-platform")
            return true;
    }
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
           || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

// "--screen WxH" in points; 375 × 667 when absent.
bool takeScreen(QStringList &args, QSize *screen, QString *error)
{
    *screen = QSize(375, 667);
    const qsizetype at = args.indexOf(QStringLiteral("--screen"));
    if (at < 0)
        return true;
    const QString value = args.value(at + 1);
    args.remove(at, qMin<qsizetype>(2, args.size() - at));
    const auto match = QRegularExpression(QStringLiteral("^(\\d{3,4})x(\\d{3,4})$")).match(value);
    if (!match.hasMatch()) {
        *error = QStringLiteral("--screen needs WIDTHxHEIGHT in points, for example 320x480; got \"%1\"").arg(value);
        return false;
    }
    *screen = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    return true;
}

// "--lang NAME" over the system's languages.
bool takeLanguage(QStringList &args, AppLanguage::Language *language, QString *error)
{
    *language = AppLanguage::fromSystem(QLocale::system().uiLanguages());
    const qsizetype at = args.indexOf(QStringLiteral("--lang"));
    if (at < 0)
        return true;
    const QString value = args.value(at + 1);
    args.remove(at, qMin<qsizetype>(2, args.size() - at));
    const auto chosen = AppLanguage::parse(value);
    if (!chosen) {
        *error = QStringLiteral("--lang needs zh_CN, zh_TW, zh_HK or en; got \"%1\"").arg(value);
        return false;
    }
    *language = *chosen;
    return true;
}

// Raises the window, also out of the minimised state, for a second start.
void bringForward(QWindow *window)
{
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}
} // namespace

int main(int argc, char *argv[])
{
    FirstFrameReport::mark("main");
    if (const auto answered = answerInformation(argc, argv))
        return *answered;
    if (!someDisplayIsNamed(argc, argv)) {
        std::fprintf(stderr, "ovenda: no display to show the window on: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
        return 1;
    }
    QGuiApplication app(argc, argv);
    const PluginWarmup warmup; // needs the application's library paths
    FirstFrameReport::mark("app");
    QGuiApplication::setApplicationName(QStringLiteral("ovenda"));
    QGuiApplication::setApplicationVersion(QStringLiteral(OVENDA_SHORT_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.ovenda.Ovenda"));

    QStringList args = app.arguments();
    AppConfig config = AppConfig::defaults();
    QString error = config.takeOptions(args);
    args.removeFirst(); // the program
    QSize screen;
    AppLanguage::Language language = AppLanguage::Language::SimplifiedChinese;
    if (error.isEmpty() && takeScreen(args, &screen, &error) && takeLanguage(args, &language, &error)
        && !args.isEmpty())
        error = QStringLiteral("unknown argument: %1").arg(args.constFirst());
    if (!error.isEmpty()) {
        std::fprintf(stderr, "ovenda: %s\n%s", qPrintable(error), Usage);
        return 2;
    }

    // A second start on the same data raises the running app's window and ends.
    SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    if (!instance.claim()) {
        if (instance.askRunningToRaise())
            return 0;
        std::fprintf(stderr, "ovenda: another ovenda uses this data directory but does not answer\n");
        return 1;
    }
    if (!instance.errorString().isEmpty())
        std::fprintf(stderr, "ovenda: %s\n", qPrintable(instance.errorString()));
    AppLanguage::use(language);

    CachedNetworkFactory pictures;
    AppContext context({.config = config, .network = [&pictures](QObject *owner) { return pictures.create(owner); }});
    reportInstallation(context.config());
    const LocalService localService(context.config().serviceUrl); // before the first request
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setNetworkAccessManagerFactory(&pictures);

    FirstFrameReport::mark("engine");

    AppLaunch launch(context, &engine, appWindowUrl(), screen);
    QObject::connect(&launch, &AppLaunch::stepReached,
                     [](const QString &step) { FirstFrameReport::mark(step.toLatin1().constData()); });
    if (!launch.run()) {
        std::fprintf(stderr, "ovenda: the window could not be created\n");
        return 1;
    }
    context.reminders().start(); // after start-up has made the database's tables
    QObject::connect(&instance, &SingleInstance::raiseRequested, launch.window(), [&launch] {
        qCInfo(lcStart) << "a second start asked for the window";
        bringForward(launch.window());
    });
    if (FirstFrameReport::requested())
        FirstFrameReport::attach(launch.window()); // the first frame comes once the loop runs
    // The session ending is taken as closing, so the window's place is kept. Installed just
    // before the loop it quits: during start-up's own short waits a request would only end
    // those waits, so until here one ends the process at once.
    const QuitOnTerminate quitOnTerminate;
    return QGuiApplication::exec();
}
