// ovenda-service: the local game-catalogue service the client and the end-to-end tests talk to.
#include "CatalogueSeeder.h"
#include "CatalogueServer.h"
#include "PictureMaker.h"
#include "PrivateFolder.h"
#include "ServiceDatabase.h"
#include "ServiceLog.h"
#include "ServiceOptions.h"
#include "service/AppConfig.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {
// Prints the text after the program's name on stderr and returns 1, which main uses as its exit
// status.
int fail(const QString &text)
{
    std::fprintf(stderr, "ovenda-service: %s\n", text.toUtf8().constData());
    return 1;
}
} // namespace

int main(int argc, char *argv[])
{
    // Pictures are drawn with QPainter, which needs a GUI application but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ovenda-service"));

    ServiceOptions options = ServiceOptions::defaults();
    // Bad arguments exit with 2 rather than fail's 1, so they can be told apart from a failure
    // while starting.
    if (const QString problem = options.parse(QCoreApplication::arguments()); !problem.isEmpty()) {
        fail(problem);
        return 2;
    }
    const QString databasePath = options.dataDir + QStringLiteral("/catalogue.db");
    const QString picturesDir = options.dataDir + QStringLiteral("/pictures");
    // --reset removes only the database file, before the folder is prepared; the pictures folder
    // is left as it is.
    if (options.reset && QFile::exists(databasePath) && !QFile::remove(databasePath))
        return fail(QStringLiteral("cannot delete %1 for --reset").arg(databasePath));
    if (const QString problem = PrivateFolder::prepare(options.dataDir); !problem.isEmpty())
        return fail(problem);

    ServiceDatabase db;
    if (const QString problem = db.open(databasePath); !problem.isEmpty())
        return fail(problem);
    // Seeding runs only when the database is empty, so a reused data folder keeps its contents
    // across restarts.
    if (db.isEmpty()) {
        const QString catalogue = options.contentDir + QStringLiteral("/data/catalogue.json");
        if (const QString problem = CatalogueSeeder(db).seed(catalogue); !problem.isEmpty())
            return fail(problem);
        ServiceLog::line(QStringLiteral("seeded %1 from %2").arg(databasePath, catalogue));
    }
    // Runs after seeding, so it works from the seeded database.
    if (const QString problem = PictureMaker(picturesDir).makeMissing(db); !problem.isEmpty())
        return fail(problem);

    CatalogueServer server(options, db);
    const quint16 port = server.start();
    // start returns 0 when listening fails.
    if (port == 0)
        return fail(QStringLiteral("cannot listen on 127.0.0.1:%1 (is another service using it?)").arg(options.port));
    // The port printed is the one actually bound. Flushing at once lets a process that reads
    // stdout through a pipe see the line before the event loop starts.
    std::printf("ovenda-service: serving http://127.0.0.1:%u%s\n", unsigned(port), AppConfig::EndpointPath);
    std::fflush(stdout);
    return QGuiApplication::exec();
}
