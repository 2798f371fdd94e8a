// game add|set|hide|show|list: a game's record, and the pictures and package it is shown with.
#include "AdminCommand.h"
#include "AdminErrors.h"
#include "AuditTrail.h"
#include "CatalogueWriter.h"
#include "database/ServiceDatabase.h"
#include "games/GamePackages.h"
#include "games/PictureCheck.h"
#include "games/PictureMaker.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSaveFile>
#include <QSqlQuery>
#include <optional>

namespace {
// Options that set a field of the game, with the field they set.
const QList<QPair<QString, QString>> FieldOptions = {
    {QStringLiteral("name"), QStringLiteral("gamename")},
    {QStringLiteral("letter"), QStringLiteral("zimu")},
    {QStringLiteral("platform"), QStringLiteral("plat_id")},
    {QStringLiteral("discount"), QStringLiteral("app_discount")},
    {QStringLiteral("description"), QStringLiteral("gamedes")},
    {QStringLiteral("tag"), QStringLiteral("shoufa")},
    {QStringLiteral("size"), QStringLiteral("f_size")},
    {QStringLiteral("released"), QStringLiteral("release_date")},
    {QStringLiteral("color"), QStringLiteral("color")},
    {QStringLiteral("h5page"), QStringLiteral("h5page")},
};

QList<QCommandLineOption> editOptions()
{
    // Shared by game add and game set, so both accept the same options; which of them are required
    // is decided in editGame.
    return {
        {QStringLiteral("name"), QStringLiteral("The game's name."), QStringLiteral("TEXT")},
        {QStringLiteral("letter"),
         QStringLiteral("Its initial letter in the A–Z index (default: the name's first, if A–Z)."),
         QStringLiteral("A-Z")},
        {QStringLiteral("type"), QStringLiteral("mobile (a package to install) or h5 (played in the page)."),
         QStringLiteral("mobile|h5")},
        {QStringLiteral("platform"),
         QStringLiteral("The platform number it is listed under (default 2 for mobile, 3 for h5)."),
         QStringLiteral("N")},
        {QStringLiteral("genre"), QStringLiteral("Its genre, by id or name."), QStringLiteral("GENRE")},
        {QStringLiteral("discount"), QStringLiteral("Its discount, such as 3.5 (default 10: none)."),
         QStringLiteral("N")},
        {QStringLiteral("description"), QStringLiteral("The text of its detail page."), QStringLiteral("TEXT")},
        {QStringLiteral("tag"), QStringLiteral("A tag such as 首发 or 独家."), QStringLiteral("TEXT")},
        {QStringLiteral("size"), QStringLiteral("The size shown (default: the package's)."), QStringLiteral("TEXT")},
        {QStringLiteral("released"), QStringLiteral("Its release date (default today); the newest come first."),
         QStringLiteral("YYYY-MM-DD")},
        {QStringLiteral("color"), QStringLiteral("The colour of its drawn pictures (default #4A90E2)."),
         QStringLiteral("#RRGGBB")},
        {QStringLiteral("h5page"),
         QStringLiteral("The page of an H5 game, in the content's h5/ folder, without .html."), QStringLiteral("NAME")},
        {QStringLiteral("icon"), QStringLiteral("Its icon: a PNG or JPEG file."), QStringLiteral("FILE")},
        {QStringLiteral("screenshot"),
         QStringLiteral("A screenshot of a mobile game, PNG or JPEG; up to three, in order."), QStringLiteral("FILE")},
        {QStringLiteral("package"), QStringLiteral("The package file a mobile game downloads."),
         QStringLiteral("FILE")},
    };
}

// The game's record as the importer reads it; throws BadInput when there is none.
QJsonObject currentEntry(ServiceDatabase &db, const QString &gameid)
{
    // Exactly the Games section's columns, so the object can go back through CatalogueWriter::put.
    // id stays a number and everything else becomes text, which put accepts: textOf takes strings,
    // and wholeNumberOf takes genre_id as a digit string.
    QStringList columns;
    for (const Field &field : CatalogueSections::Games.fields)
        columns << QLatin1String(field.key);
    QSqlQuery row = db.run(
        QStringLiteral("SELECT %1 FROM games WHERE gameid = ?").arg(columns.join(QStringLiteral(", "))), {gameid});
    if (!row.next())
        throw BadInput{QStringLiteral("there is no game %1 (game list shows them)").arg(gameid)};
    QJsonObject entry;
    for (int i = 0; i < columns.size(); ++i)
        entry.insert(columns.at(i),
                     i == 0 ? QJsonValue(row.value(i).toLongLong()) : QJsonValue(row.value(i).toString()));
    // hidden, written as text by the loop above, is replaced by a JSON bool, because a Flag field
    // is refused unless it is a bool.
    entry.insert(QStringLiteral("hidden"), row.value(QStringLiteral("hidden")).toInt() != 0);
    return entry;
}

QString genreId(ServiceDatabase &db, const QString &genre)
{
    // Matches the genre's name or its id given as text, so "3" finds genre 3; the id is returned
    // as text, which GenreRef accepts as a digit string.
    const QVariant id
        = db.scalar(QStringLiteral("SELECT genre_id FROM genres WHERE genre_name = ? OR CAST(genre_id AS TEXT) = ?"),
                    {genre, genre});
    if (!id.isValid())
        throw BadInput{QStringLiteral("there is no genre \"%1\"").arg(genre)};
    return id.toString();
}

QString sizeText(qint64 bytes)
{
    constexpr double MiB = 1024.0 * 1024.0;
    // 1 GiB and above is shown in G, anything less in M, both with one decimal: 1,572,864 bytes
    // give "1.5M" and 2,147,483,648 give "2.0G".
    return bytes >= 1024 * MiB ? QString::number(bytes / (1024 * MiB), 'f', 1) + QLatin1Char('G')
                               : QString::number(bytes / MiB, 'f', 1) + QLatin1Char('M');
}

void copyPicture(const QString &from, const QString &folder, const QString &name)
{
    QFile source(from);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // copy leaves an existing picture as it was; a short write is also treated as a failure.
    QSaveFile target(folder + QLatin1Char('/') + name);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly)
        || target.write(source.readAll()) != source.size() || !target.commit())
        throw WorkFailed{QStringLiteral("cannot copy %1 to %2/%3").arg(from, folder, name)};
}

// add (no entry yet) or set: the record from the options, then the files.
void editGame(AdminContext &context, const QString &gameid, const QCommandLineParser &options, bool adding)
{
    QJsonObject entry;
    if (adding) {
        // add refuses a gameid that is already taken, while set starts from the stored record, so
        // options change only what they name.
        if (context.db.scalar(QStringLiteral("SELECT 1 FROM games WHERE gameid = ?"), {gameid}).isValid())
            throw BadInput{QStringLiteral("game %1 is there already; game set changes it").arg(gameid)};
        for (const char *required : {"name", "type", "genre"})
            if (!options.isSet(QLatin1String(required)))
                throw BadInput{QStringLiteral("game add wants --%1").arg(QLatin1String(required))};
        const QString name = options.value(QStringLiteral("name"));
        const QString first = name.left(1).toUpper();
        // Defaults for a new game. zimu is the name's first character in upper case when it falls
        // in A–Z, else empty, and an empty zimu is refused further down unless --letter fills it.
        entry
            = {{QStringLiteral("gameid"), gameid},
               {QStringLiteral("zimu"), first >= QLatin1String("A") && first <= QLatin1String("Z") ? first : QString()},
               {QStringLiteral("app_discount"), QStringLiteral("10")},
               {QStringLiteral("gamedes"), QString()},
               {QStringLiteral("shoufa"), QString()},
               {QStringLiteral("f_size"), QString()},
               {QStringLiteral("release_date"), QDate::currentDate().toString(Qt::ISODate)},
               {QStringLiteral("color"), QStringLiteral("#4A90E2")},
               {QStringLiteral("h5page"), QString()}};
    } else {
        entry = currentEntry(context.db, gameid);
    }
    if (options.isSet(QStringLiteral("type"))) {
        const QString type = options.value(QStringLiteral("type"));
        if (type != QLatin1String("mobile") && type != QLatin1String("h5"))
            throw BadInput{QStringLiteral("--type wants mobile or h5, not \"%1\"").arg(type)};
        // client_type is "2" for mobile and "4" for h5. plat_id gets its default of 2 or 3 only
        // when adding, so set --type keeps the stored platform; --platform still overrides it in
        // the loop below.
        entry.insert(QStringLiteral("client_type"),
                     type == QLatin1String("mobile") ? QStringLiteral("2") : QStringLiteral("4"));
        if (adding)
            entry.insert(QStringLiteral("plat_id"),
                         type == QLatin1String("mobile") ? QStringLiteral("2") : QStringLiteral("3"));
    }
    for (const auto &[option, key] : FieldOptions)
        if (options.isSet(option))
            entry.insert(key, options.value(option));
    // Checked after the options are applied, so --letter can supply a letter the name lacks.
    if (entry.value(QStringLiteral("zimu")).toString().isEmpty())
        throw BadInput{
            QStringLiteral("the name does not begin with a letter A–Z: give its index letter with --letter")};
    if (options.isSet(QStringLiteral("genre")))
        entry.insert(QStringLiteral("genre_id"), genreId(context.db, options.value(QStringLiteral("genre"))));
    // Taken from the final entry, so game set without --type uses the stored type.
    const bool mobile = entry.value(QStringLiteral("client_type")).toString() == QLatin1String("2");

    const QString icon = options.value(QStringLiteral("icon"));
    const QStringList screenshots = options.values(QStringLiteral("screenshot"));
    const QString package = options.value(QStringLiteral("package"));
    // Every file is checked before a package is adopted or a row written, so a bad picture or a
    // missing package file changes nothing.
    if (screenshots.size() > 3)
        throw BadInput{QStringLiteral("a game has at most three screenshots")};
    if (!mobile && (!screenshots.isEmpty() || !package.isEmpty()))
        throw BadInput{QStringLiteral("screenshots and packages are for mobile games only")};
    for (const QString &picture : (icon.isEmpty() ? QStringList() : QStringList{icon}) + screenshots)
        if (const QString problem = PictureCheck::check(picture); !problem.isEmpty())
            throw BadInput{problem};
    if (!package.isEmpty() && !QFile::exists(package))
        throw BadInput{QStringLiteral("there is no package file %1").arg(package)};

    std::optional<GamePackages::Package> adopted;
    // The package is adopted before the transaction so that its size can fill f_size, unless
    // --size was given.
    if (!package.isEmpty()) {
        QString problem;
        adopted = GamePackages(context.dataDir + QStringLiteral("/packages")).adopt(package, gameid, &problem);
        if (!adopted)
            throw WorkFailed{problem};
        if (!options.isSet(QStringLiteral("size")))
            entry.insert(QStringLiteral("f_size"), sizeText(adopted->size));
    }

    // add takes its id as one past the highest inside the same transaction as the insert, and put
    // applies the same checks as the importer.
    inOneTransaction(context.db, QStringLiteral("write game %1").arg(gameid), [&] {
        CatalogueWriter writer(context.db);
        if (adding)
            entry.insert(QStringLiteral("id"), writer.nextId("games", "id"));
        // An audit line is written only when put reports a change.
        if (const QString change = writer.put(CatalogueSections::Games, entry); !change.isEmpty())
            context.audit.record(change);
        if (adopted) {
            // The package columns are set directly, outside the Games section, so put neither
            // checks nor compares them.
            context.db.run(
                QStringLiteral(
                    "UPDATE games SET package_file = ?, package_size = ?, package_digest = ? WHERE gameid = ?"),
                {QFileInfo(adopted->path).fileName(), adopted->size, QString::fromLatin1(adopted->digest.toHex()),
                 gameid});
            context.audit.record(QStringLiteral("game %1: package %2, %3 bytes, sha-256 %4")
                                     .arg(gameid, QFileInfo(package).fileName())
                                     .arg(adopted->size)
                                     .arg(QString::fromLatin1(adopted->digest.toHex())));
        }
        if (!icon.isEmpty())
            context.audit.record(QStringLiteral("game %1: icon %2").arg(gameid, QFileInfo(icon).fileName()));
        for (int n = 0; n < screenshots.size(); ++n)
            context.audit.record(QStringLiteral("game %1: screenshot %2 %3")
                                     .arg(gameid)
                                     .arg(n + 1)
                                     .arg(QFileInfo(screenshots.at(n)).fileName()));
    });

    // Pictures are copied only after the transaction has gone through, so a refused record copies
    // no files; PictureMaker::makeMissing runs afterwards and any problem it returns becomes a
    // WorkFailed.
    const QString pictures = context.dataDir + QStringLiteral("/pictures");
    if (!QDir().mkpath(pictures))
        throw WorkFailed{QStringLiteral("cannot create %1").arg(pictures)};
    if (!icon.isEmpty())
        copyPicture(icon, pictures, PictureMaker::iconName(gameid));
    // Screenshots are numbered from 1, in the order the options were given.
    for (int n = 0; n < screenshots.size(); ++n)
        copyPicture(screenshots.at(n), pictures, PictureMaker::screenshotName(gameid, n + 1));
    if (const QString problem = PictureMaker(pictures).makeMissing(context.db); !problem.isEmpty())
        throw WorkFailed{problem};
    context.out << (adding ? "added game " : "changed game ") << gameid;
    if (adopted)
        context.out << "; package " << adopted->size << " bytes, ETag " << adopted->etag << ", sha-256 "
                    << adopted->digest.toHex();
    context.out << Qt::endl;
}

void setHidden(AdminContext &context, const QString &gameid, bool hidden)
{
    // Reads through currentEntry, so an unknown gameid fails with its message; when the state
    // already matches, nothing is written or audited.
    const QJsonObject entry = currentEntry(context.db, gameid);
    if (entry.value(QStringLiteral("hidden")).toBool() == hidden) {
        context.out << "game " << gameid << " is " << (hidden ? "hidden" : "shown") << " already" << Qt::endl;
        return;
    }
    inOneTransaction(context.db, QStringLiteral("write game %1").arg(gameid), [&] {
        // hidden is written directly rather than through put, so no other column is touched.
        context.db.run(QStringLiteral("UPDATE games SET hidden = ? WHERE gameid = ?"), {hidden ? 1 : 0, gameid});
        context.audit.record(QStringLiteral("%1 game %2 (%3)")
                                 .arg(hidden ? QStringLiteral("hide") : QStringLiteral("show"), gameid,
                                      entry.value(QStringLiteral("gamename")).toString()));
    });
    context.out << (hidden ? "hid game " : "showed game ") << gameid << Qt::endl;
}

void listGames(AdminContext &context)
{
    // The LEFT JOIN keeps games whose genre row is missing; they are listed with empty
    // parentheses.
    QSqlQuery rows = context.db.run(
        QStringLiteral("SELECT g.id, g.gameid, g.client_type, g.hidden, g.package_file, g.gamename, gn.genre_name"
                       " FROM games g LEFT JOIN genres gn ON gn.genre_id = g.genre_id ORDER BY g.id"));
    context.out << "id\tgameid\ttype\tshown\tpackage\tname (genre)\n";
    // The package column shows "given" when package_file is set and "made" when it is empty.
    while (rows.next())
        context.out << rows.value(0).toString() << '\t' << rows.value(1).toString() << '\t'
                    << (rows.value(2).toString() == QLatin1String("2") ? "mobile" : "h5") << '\t'
                    << (rows.value(3).toInt() != 0 ? "hidden" : "yes") << '\t'
                    << (rows.value(4).toString().isEmpty() ? "made" : "given") << '\t' << rows.value(5).toString()
                    << " (" << rows.value(6).toString() << ")\n";
    context.out.flush();
}
} // namespace

QList<AdminCommand> gameCommands()
{
    // add and set share editGame and differ only in the adding flag; hide and show share setHidden
    // in the same way.
    return {
        {QStringLiteral("game add"), QStringLiteral("GAMEID"),
         QStringLiteral(
             "Adds a game (GAMEID: lower-case letters, digits, '-'), with --name, --type and --genre at least;"
             " pictures not given are drawn."),
         editOptions(), 1, 1,
         [](AdminContext &context, const QStringList &arguments, const QCommandLineParser &options) {
             editGame(context, arguments.constFirst(), options, true);
         }},
        {QStringLiteral("game set"), QStringLiteral("GAMEID"),
         QStringLiteral("Changes what the options name of a game, its pictures or its package."), editOptions(), 1, 1,
         [](AdminContext &context, const QStringList &arguments, const QCommandLineParser &options) {
             editGame(context, arguments.constFirst(), options, false);
         }},
        {QStringLiteral("game hide"),
         QStringLiteral("GAMEID"),
         QStringLiteral(
             "Takes a game off every list clients see; its gift codes already claimed stay with their users."),
         {},
         1,
         1,
         [](AdminContext &context, const QStringList &arguments, const QCommandLineParser &) {
             setHidden(context, arguments.constFirst(), true);
         }},
        {QStringLiteral("game show"),
         QStringLiteral("GAMEID"),
         QStringLiteral("Puts a hidden game back on the lists."),
         {},
         1,
         1,
         [](AdminContext &context, const QStringList &arguments, const QCommandLineParser &) {
             setHidden(context, arguments.constFirst(), false);
         }},
        {QStringLiteral("game list"),
         QString(),
         QStringLiteral("Lists every game, hidden ones too."),
         {},
         0,
         0,
         [](AdminContext &context, const QStringList &, const QCommandLineParser &) { listGames(context); }},
    };
}
