// import, export and audit: the catalogue as a whole, and the record of changes.
#include "AdminCommand.h"
#include "AdminErrors.h"
#include "AuditTrail.h"
#include "CatalogueExport.h"
#include "CatalogueImport.h"
#include "database/ServiceDatabase.h"
#include "games/PictureMaker.h"

#include <QSaveFile>

namespace {
void import(AdminContext &context, const QString &path, bool dryRun)
{
    // The importer returns its changes as lines of text, listed the same way whether or not this
    // is a dry run.
    const QStringList changes = CatalogueImport(context.db, context.audit).run(path, dryRun);
    for (const QString &change : changes)
        context.out << change << '\n';
    // A dry run stops before pictures are drawn, so nothing is written to the data folder either.
    if (dryRun) {
        context.out << "dry run: nothing was changed" << Qt::endl;
        return;
    }
    // New games and banners get their drawn pictures at once, not at the service's next start.
    if (const QString problem = PictureMaker(context.dataDir + QStringLiteral("/pictures")).makeMissing(context.db);
        !problem.isEmpty())
        throw WorkFailed{problem};
    // An empty list of changes means the file matched what was already stored.
    context.out << (changes.isEmpty() ? "nothing to change" : "imported") << Qt::endl;
}

void exportTo(AdminContext &context, const QString &path)
{
    const QByteArray document = CatalogueExport::document(context.db);
    // No argument gives an empty path (arguments.value(0) on an empty list), so both that and "-"
    // mean standard output.
    if (path.isEmpty() || path == QLatin1String("-")) {
        context.out << QString::fromUtf8(document);
        context.out.flush();
        return;
    }
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place only on commit(), so a failed
    // write leaves any earlier file at that path as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit())
        throw WorkFailed{QStringLiteral("cannot write %1: %2").arg(path, file.errorString())};
}

void showAudit(AdminContext &context, const QCommandLineParser &options)
{
    bool number = false;
    // The option's default of "50" means the value is always present; text that is not a number,
    // or one below 1, is refused as bad input.
    const int count = options.value(QStringLiteral("last")).toInt(&number);
    if (!number || count < 1)
        throw BadInput{
            QStringLiteral("--last wants a number from 1, not \"%1\"").arg(options.value(QStringLiteral("last")))};
    for (const QString &line : context.audit.latest(count))
        context.out << line << '\n';
    context.out.flush();
}
} // namespace

// The minimum and maximum argument counts here are what runCommand checks: import takes exactly a
// file, export takes an optional file, and audit takes none.
QList<AdminCommand> catalogueCommands()
{
    using Parser = QCommandLineParser;
    return {
        {QStringLiteral("import"),
         QStringLiteral("FILE.json"),
         QStringLiteral(
             "Adds or updates genres, games, banners, hot lists, gift packs (and their codes) and openings from a"
             " file shaped like catalogue.json, matched by their ids, all at once or not at all. Accounts are"
             " never touched."),
         {{QStringLiteral("dry-run"), QStringLiteral("Print what would change, and change nothing.")}},
         1,
         1,
         [](AdminContext &context, const QStringList &arguments, const Parser &options) {
             import(context, arguments.at(0), options.isSet(QStringLiteral("dry-run")));
         }},
        {QStringLiteral("export"),
         QStringLiteral("[FILE.json]"),
         QStringLiteral("Writes the catalogue in the shape import reads, to FILE or standard output."),
         {},
         0,
         1,
         [](AdminContext &context, const QStringList &arguments, const Parser &) {
             exportTo(context, arguments.value(0));
         }},
        {QStringLiteral("audit"),
         QString(),
         QStringLiteral("Shows the latest changes: when (UTC), who, and what."),
         {{QStringLiteral("last"), QStringLiteral("How many (default 50)."), QStringLiteral("N"),
           QStringLiteral("50")}},
         0,
         0,
         [](AdminContext &context, const QStringList &, const Parser &options) { showAudit(context, options); }},
    };
}
