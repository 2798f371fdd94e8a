// ovenda-service: the local game-catalogue service the client and the end-to-end tests talk to.
#include "CatalogueServer.h"
#include "ServiceOptions.h"
#include "accounts/AccountStore.h"
#include "database/PrivateFolder.h"
#include "database/ServiceDatabase.h"
#include "games/CatalogueSeeder.h"
#include "games/PictureMaker.h"
#include "protocol/ServiceLog.h"
#include "service/AppConfig.h"

#include <QFile>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Writes the text to stderr after the program's name and gives 1, the exit status of every
// start-up failure except a bad option.
int fail(const QString &text)
{
    std::fprintf(stderr, "ovenda-service: %s\n", text.toUtf8().constData());
    return 1;
}

// SIGTERM and SIGINT reach the event loop through a socket pair: a signal handler may only write a byte.
int signalPipe[2] = {-1, -1};

// Runs inside the signal handler, so it does no more than write one byte to one end of the pair.
// The write's result is dropped, since the handler can do nothing if it fails.
void onStopSignal(int)
{
    const char byte = 1;
    (void)!::write(signalPipe[0], &byte, 1);
}

// Gives an empty text on success. The notifier is a child of the server and is deleted with it.
// The handlers are installed only after the other end is watched, so every signal's byte can be
// noticed.
QString watchStopSignals(CatalogueServer &server)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return QStringLiteral("cannot set up the signal handling");
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &server);
    QObject::connect(notifier, &QSocketNotifier::activated, &server, [&server, notifier] {
        char byte = 0;
        (void)!::read(signalPipe[1], &byte, 1);
        // Disabled before stopping, so a second signal while the server winds down leaves its byte
        // unread and does not call stop again.
        notifier->setEnabled(false);
        server.stop([] { QCoreApplication::exit(0); });
    });
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls that the signal interrupts resume instead of failing.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    return {};
}
} // namespace

int main(int argc, char *argv[])
{
    // Pictures are drawn with QPainter, which needs a GUI application but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The raw command line is checked for the log format before the application exists, so Qt's
    // first messages already follow it.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (ServiceLog::asksForJson(arguments))
        ServiceLog::setFormat(ServiceLog::Format::Json);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ovenda-service"));

    ServiceOptions options = ServiceOptions::defaults();
    if (const QString problem = options.parse(QCoreApplication::arguments()); !problem.isEmpty()) {
        fail(problem);
        // A bad option exits with 2 rather than fail's 1.
        return 2;
    }
    // Set again now that the config file and the command line are both read; either may choose the
    // format.
    ServiceLog::setFormat(options.jsonLog ? ServiceLog::Format::Json : ServiceLog::Format::Text);
    DatabaseLocation location;
    // A database address selects an outside database. Otherwise the SQLite file in dataDir is
    // used, and --reset deletes it first, failing if it exists but cannot be removed.
    if (!options.database.isEmpty()) {
        (void)DatabaseLocation::parse(options.database, &location); // checked with the options
    } else {
        location = DatabaseLocation::inDataFolder(options.dataDir);
        if (options.reset && QFile::exists(location.path) && !QFile::remove(location.path))
            return fail(QStringLiteral("cannot delete %1 for --reset").arg(location.path));
    }
    const QString picturesDir = options.dataDir + QStringLiteral("/pictures");
    if (const QString problem = PrivateFolder::prepare(options.dataDir); !problem.isEmpty())
        return fail(problem);

    ServiceDatabase db;
    if (const QString problem = db.open(location, options.reset); !problem.isEmpty())
        return fail(problem);
    bool keyed = false;
    // Each name the store reports is logged. keyed comes back false when the keying failed, and
    // that stops the start.
    for (const QString &name : AccountStore(db).keyEarlierNames(&keyed))
        ServiceLog::line(QStringLiteral("account name looks like an earlier one; it keeps working, but no new name"
                                        " may look like it: ")
                         + name);
    if (!keyed)
        return fail(QStringLiteral("cannot key the account names of %1").arg(location.describe()));
    // The catalogue is seeded only into an empty database, so a kept database is not seeded twice.
    if (db.isEmpty()) {
        const QString catalogue = options.contentDir + QStringLiteral("/data/catalogue.json");
        if (const QString problem = CatalogueSeeder(db).seed(catalogue); !problem.isEmpty())
            return fail(problem);
        ServiceLog::line(QStringLiteral("seeded ") + location.describe() + QStringLiteral(" from ") + catalogue);
    }
    if (const QString problem = db.endSetup(); !problem.isEmpty())
        return fail(problem);
    if (const QString problem = PictureMaker(picturesDir).makeMissing(db); !problem.isEmpty())
        return fail(problem);

    CatalogueServer server(options, db);
    const quint16 port = server.start();
    // start() gives 0 when it cannot listen, otherwise the port it listens on.
    if (port == 0)
        return fail(QStringLiteral("cannot listen on %1 port %2 (is another service using it, or is the address"
                                   " not one of this machine's?)")
                        .arg(options.listen.toString())
                        .arg(options.port));
    // Stop signals are watched only once the server runs; until then SIGTERM and SIGINT keep their
    // default action.
    if (const QString problem = watchStopSignals(server); !problem.isEmpty())
        return fail(problem);
    std::printf("ovenda-service: serving %s%s\n", qPrintable(server.listeningUrl()), AppConfig::EndpointPath);
    // Flushed at once, so a process waiting on stdout for this line sees it without buffering
    // delay.
    std::fflush(stdout);
    return QGuiApplication::exec();
}
