/*
 * Turns ovenda-admin's command line into one run of an AdminCommand. run() parses the common
 * options up to the first word, finds the command whose words begin the rest, and hands it the
 * options given before it plus its own arguments. runCommand() parses those again with the
 * command's own options, checks the argument count and actor, opens the database, and calls the
 * command with an AdminContext. Failures travel as BadInput, WorkFailed or DatabaseFailure
 * exceptions up to run(), which maps them to exit codes.
 */
#include "AdminProgram.h"

#include "AdminCommand.h"
#include "AdminErrors.h"
#include "AuditTrail.h"
#include "database/ServiceDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>

namespace {
const QString Usage
    = QStringLiteral("Usage: ovenda-admin [--database URL | --data DIR] [--actor NAME] COMMAND [ARGUMENTS]");

QList<QCommandLineOption> commonOptions()
{
    return {
        {QStringLiteral("database"),
         QStringLiteral("The PostgreSQL database the service instances share, as ovenda-service is given it:"
                        " postgresql://user@host:port/dbname (or ?host=/socket/dir)."),
         QStringLiteral("URL")},
        {QStringLiteral("data"),
         QStringLiteral("The service's data directory: its SQLite database (without --database), pictures and packages."
                        " Default: ovenda-service's own."),
         QStringLiteral("DIR")},
        {QStringLiteral("actor"),
         QStringLiteral("The name the audit trail gives the changes (default: the system user running this)."),
         QStringLiteral("NAME")},
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")},
    };
}

// This order is both the order of the help listing and the order of matching, where the first
// command whose words fit wins.
QList<AdminCommand> allCommands()
{
    return catalogueCommands() + gameCommands() + giftAndScheduleCommands() + userCommands();
}

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    // Flushed at once, so what is printed is not left waiting in a buffer when the program returns
    // its exit code.
    std::fflush(stream);
}

QString programHelp(const QList<AdminCommand> &commands)
{
    QString text = Usage
                   + QStringLiteral(
                       "\nRuns the catalogue of ovenda-service, on the database its instances use while they serve.\n"
                       "Clients see each change on their next request.\n\nCommands:\n");
    for (const AdminCommand &command : commands)
        text += QStringLiteral("  %1 %2\n      %3\n").arg(command.name, command.arguments, command.summary);
    QCommandLineParser parser;
    parser.addOptions(commonOptions());
    // The parser's own text, less its usage line.
    const QString options = parser.helpText();
    text += QStringLiteral("\n\"ovenda-admin COMMAND --help\" tells more of each.\n\n")
            + options.mid(options.indexOf(QLatin1String("\n\n")) + 2);
    return text;
}

QString commandHelp(const AdminCommand &command, const QCommandLineParser &parser)
{
    const QString options = parser.helpText();
    return QStringLiteral("Usage: ovenda-admin [options] %1 %2\n%3\n\n")
               .arg(command.name, command.arguments, command.summary)
           + options.mid(options.indexOf(QLatin1String("\n\n")) + 2);
}

DatabaseLocation locate(const QCommandLineParser &parser)
{
    DatabaseLocation location;
    // --database wins over --data for finding the database; --data then still names the folder for
    // pictures.
    if (parser.isSet(QStringLiteral("database"))) {
        if (const QString problem = DatabaseLocation::parse(parser.value(QStringLiteral("database")), &location);
            !problem.isEmpty())
            throw BadInput{problem};
        return location;
    }
    // The same default as the service's: its name decides the folder.
    QCoreApplication::setApplicationName(QStringLiteral("ovenda-service"));
    const QString dataDir = parser.isSet(QStringLiteral("data"))
                                ? parser.value(QStringLiteral("data"))
                                : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    location = DatabaseLocation::inDataFolder(dataDir);
    // A missing file is a WorkFailed (exit 1), not bad input, and nothing is created in its place.
    if (!QFile::exists(location.path))
        throw WorkFailed{QStringLiteral("there is no service database at %1 (start ovenda-service once, or name its"
                                        " directory with --data)")
                             .arg(location.path)};
    return location;
}

int runCommand(const AdminCommand &command, const QStringList &rest)
{
    QCommandLineParser parser;
    parser.addOptions(commonOptions());
    parser.addOptions(command.options);
    // The parser takes its first element as the program's name, so one is put in front of the
    // arguments.
    if (!parser.parse(QStringList{QStringLiteral("ovenda-admin")} + rest))
        throw BadInput{
            QStringLiteral("%1 (ovenda-admin %2 --help tells what it takes)").arg(parser.errorText(), command.name)};
    // Help is answered before the argument count is checked, so "ovenda-admin game add --help"
    // works without a game id.
    if (parser.isSet(QStringLiteral("help"))) {
        print(stdout, commandHelp(command, parser));
        return 0;
    }
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() < command.minArguments || arguments.size() > command.maxArguments)
        throw BadInput{QStringLiteral("usage: ovenda-admin %1 %2").arg(command.name, command.arguments).trimmed()};
    const QString actor = parser.isSet(QStringLiteral("actor")) ? parser.value(QStringLiteral("actor")).trimmed()
                                                                : AuditTrail::systemUser();
    // A name that is empty after trimming is refused as well as one over 64 characters.
    if (actor.isEmpty() || actor.size() > 64)
        throw BadInput{QStringLiteral("--actor wants a name of 1 to 64 characters")};
    // All input is checked before the database is opened, so a usage error never touches it.
    const DatabaseLocation location = locate(parser);
    ServiceDatabase db;
    if (const QString problem = db.open(location); !problem.isEmpty())
        throw WorkFailed{problem};
    if (const QString problem = db.endSetup(); !problem.isEmpty())
        throw WorkFailed{problem};
    // From here a statement the database fails ends the command, its transaction undone.
    db.failRequests();
    AuditTrail audit(db, actor);
    QTextStream out(stdout);
    AdminContext context{db, audit,
                         parser.isSet(QStringLiteral("data")) ? parser.value(QStringLiteral("data")) : QString(), out};
    // Without --data the folder is the service's default, found as locate() finds it, even when
    // --database named the database.
    if (context.dataDir.isEmpty()) {
        QCoreApplication::setApplicationName(QStringLiteral("ovenda-service"));
        context.dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    command.run(context, arguments, parser);
    // Every failure reaches the caller as an exception, so returning here means the command's work
    // is done.
    return 0;
}
} // namespace

int AdminProgram::run(const QStringList &arguments)
{
    const QList<AdminCommand> commands = allCommands();
    // Common options may come before the command as well as after it.
    QCommandLineParser parser;
    parser.addOptions(commonOptions());
    // Everything from the first word on stays positional, so options meant for the command are not
    // taken here.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    try {
        if (!parser.parse(arguments))
            throw BadInput{parser.errorText()};
        const QStringList words = parser.positionalArguments();
        if (words.isEmpty()) {
            // --help shows the program's help only when no command is named; given before a
            // command it is passed on, and the command's own help is shown.
            if (parser.isSet(QStringLiteral("help"))) {
                print(stdout, programHelp(commands));
                return 0;
            }
            throw BadInput{QStringLiteral("name a command; ovenda-admin --help lists them")};
        }
        // Options given before the command are passed on after it.
        QStringList before = arguments.mid(1, arguments.size() - 1 - words.size());
        for (const AdminCommand &command : commands) {
            const QStringList name = command.name.split(QLatin1Char(' '));
            // The command's name must match the leading words exactly; the remaining words become
            // its arguments.
            if (words.mid(0, name.size()) == name)
                return runCommand(command, before + words.mid(name.size()));
        }
        throw BadInput{QStringLiteral("there is no command \"%1\"; ovenda-admin --help lists them")
                           .arg(words.mid(0, 2).join(QLatin1Char(' ')))};
    } catch (const BadInput &bad) {
        print(stderr, QStringLiteral("ovenda-admin: %1\n").arg(bad.message));
        // Exit 2 for input the operator can correct, 1 below for work that failed.
        return 2;
    } catch (const WorkFailed &failure) {
        print(stderr, QStringLiteral("ovenda-admin: %1\n").arg(failure.message));
        return 1;
    } catch (const DatabaseFailure &) {
        // The rest of the message rests on runCommand making database failures end the command
        // with its transaction undone.
        print(stderr, QStringLiteral("ovenda-admin: the database failed; nothing was changed\n"));
        return 1;
    }
}
