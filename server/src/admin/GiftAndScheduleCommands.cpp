// codes add|stats and opening add|remove|list: a gift pack's codes and the server-opening schedule.
#include "AdminCommand.h"
#include "AdminErrors.h"
#include "AuditTrail.h"
#include "CatalogueWriter.h"
#include "database/ServiceDatabase.h"

#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QSqlQuery>

namespace {
// One code a line; blank lines are passed over. A code given twice is named with both lines.
QStringList readCodes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw BadInput{QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    QStringList codes;
    QHash<QString, int> lineOf;
    for (int line = 1; !file.atEnd(); ++line) {
        const QString code = QString::fromUtf8(file.readLine()).trimmed();
        if (code.isEmpty())
            continue;
        if (const QString problem = CatalogueWriter::checkCode(code); !problem.isEmpty())
            throw BadInput{QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(problem)};
        if (lineOf.contains(code))
            throw BadInput{QStringLiteral("%1:%2: code %3 is on line %4 already")
                               .arg(path)
                               .arg(line)
                               .arg(code)
                               .arg(lineOf.value(code))};
        lineOf.insert(code, line);
        codes << code;
    }
    if (codes.isEmpty())
        throw BadInput{QStringLiteral("%1 holds no codes").arg(path)};
    return codes;
}

void addCodes(AdminContext &context, const QString &pack, const QString &path)
{
    const QStringList codes = readCodes(path);
    inOneTransaction(context.db, QStringLiteral("add the codes"),
                     [&] { context.audit.record(CatalogueWriter(context.db).addCodes(pack, codes, true)); });
    context.out << "added " << codes.size() << " code(s) to gift pack " << pack << Qt::endl;
}

void codeStats(AdminContext &context, const QString &pack)
{
    QSqlQuery row
        = context.db.run(QStringLiteral("SELECT p.cardname, COUNT(c.id), COUNT(c.id) - COUNT(c.uid) FROM gift_packs p"
                                        " LEFT JOIN gift_codes c ON c.cardid = p.cardid WHERE p.cardid = ?"
                                        " GROUP BY p.cardname"),
                         {pack});
    if (!row.next())
        throw BadInput{QStringLiteral("there is no gift pack %1").arg(pack)};
    context.out << "gift pack " << pack << " (" << row.value(0).toString() << "): issued " << row.value(1).toLongLong()
                << ", left " << row.value(2).toLongLong() << Qt::endl;
}

void addOpening(AdminContext &context, const QString &gameid, const QCommandLineParser &options)
{
    const QVariant game = context.db.scalar(QStringLiteral("SELECT id FROM games WHERE gameid = ?"), {gameid});
    if (!game.isValid())
        throw BadInput{QStringLiteral("there is no game %1").arg(gameid)};
    const QString day = options.value(QStringLiteral("day"));
    if (day != QLatin1String("today") && day != QLatin1String("tomorrow"))
        throw BadInput{QStringLiteral("--day wants today or tomorrow, not \"%1\"").arg(day)};
    for (const char *required : {"time", "server"})
        if (!options.isSet(QLatin1String(required)))
            throw BadInput{QStringLiteral("opening add wants --%1").arg(QLatin1String(required))};
    qint64 id = 0;
    try {
        inOneTransaction(context.db, QStringLiteral("add the opening"), [&] {
            CatalogueWriter writer(context.db);
            id = writer.nextId("openings", "id");
            const QString change = writer.put(CatalogueSections::Openings,
                                              {{QStringLiteral("id"), id},
                                               {QStringLiteral("game"), game.toLongLong()},
                                               {QStringLiteral("day"), day == QLatin1String("today") ? 0 : 1},
                                               {QStringLiteral("time"), options.value(QStringLiteral("time"))},
                                               {QStringLiteral("serverid"), options.value(QStringLiteral("server"))}});
            context.audit.record(
                change + QStringLiteral(": game %1 %2 %3").arg(gameid, day, options.value(QStringLiteral("time"))));
        });
    } catch (const BadInput &bad) {
        // The writer names the file's fields; the operator typed options.
        QString message = bad.message;
        throw BadInput{message.replace(QStringLiteral("\"time\""), QStringLiteral("--time"))
                           .replace(QStringLiteral("\"serverid\""), QStringLiteral("--server"))};
    }
    context.out << "added opening " << id << Qt::endl;
}

void removeOpening(AdminContext &context, const QString &idText)
{
    bool number = false;
    const qint64 id = idText.toLongLong(&number);
    if (!number)
        throw BadInput{QStringLiteral("an opening's id is a number (opening list shows them), not \"%1\"").arg(idText)};
    inOneTransaction(context.db, QStringLiteral("remove the opening"), [&] {
        bool ok = false;
        QSqlQuery removed = context.db.run(QStringLiteral("DELETE FROM openings WHERE id = ?"), {id}, &ok);
        if (!ok || removed.numRowsAffected() != 1)
            throw BadInput{QStringLiteral("there is no opening %1").arg(id)};
        context.audit.record(QStringLiteral("remove opening %1").arg(id));
    });
    context.out << "removed opening " << id << Qt::endl;
}

void listOpenings(AdminContext &context)
{
    QSqlQuery rows
        = context.db.run(QStringLiteral("SELECT o.id, o.day, o.time, o.serverid, g.gameid, g.gamename FROM openings o"
                                        " JOIN games g ON g.id = o.game ORDER BY o.day, o.time, o.id"));
    context.out << "id\tday\ttime\tserver\tgame\n";
    while (rows.next())
        context.out << rows.value(0).toString() << '\t' << (rows.value(1).toInt() == 0 ? "today" : "tomorrow") << '\t'
                    << rows.value(2).toString() << '\t' << rows.value(3).toString() << '\t' << rows.value(4).toString()
                    << " (" << rows.value(5).toString() << ")\n";
    context.out.flush();
}
} // namespace

QList<AdminCommand> giftAndScheduleCommands()
{
    using Parser = QCommandLineParser;
    return {
        {QStringLiteral("codes add"),
         QStringLiteral("PACK FILE"),
         QStringLiteral(
             "Issues the codes in FILE (one a line) for gift pack PACK; a code given twice, or issued before,"
             " refuses the whole file."),
         {},
         2,
         2,
         [](AdminContext &context, const QStringList &arguments, const Parser &) {
             addCodes(context, arguments.at(0), arguments.at(1));
         }},
        {QStringLiteral("codes stats"),
         QStringLiteral("PACK"),
         QStringLiteral("How many codes gift pack PACK has issued, and how many are left."),
         {},
         1,
         1,
         [](AdminContext &context, const QStringList &arguments, const Parser &) {
             codeStats(context, arguments.at(0));
         }},
        {QStringLiteral("opening add"),
         QStringLiteral("GAMEID"),
         QStringLiteral("Schedules a server opening of a game, shown in the opening schedule."),
         {{QStringLiteral("day"), QStringLiteral("today or tomorrow (default today)."), QStringLiteral("DAY"),
           QStringLiteral("today")},
          {QStringLiteral("time"), QStringLiteral("Its time of day."), QStringLiteral("HH:MM")},
          {QStringLiteral("server"), QStringLiteral("The server's name or number."), QStringLiteral("NAME")}},
         1,
         1,
         [](AdminContext &context, const QStringList &arguments, const Parser &options) {
             addOpening(context, arguments.at(0), options);
         }},
        {QStringLiteral("opening remove"),
         QStringLiteral("ID"),
         QStringLiteral("Takes an opening off the schedule."),
         {},
         1,
         1,
         [](AdminContext &context, const QStringList &arguments, const Parser &) {
             removeOpening(context, arguments.at(0));
         }},
        {QStringLiteral("opening list"),
         QString(),
         QStringLiteral("Lists the schedule with each opening's id."),
         {},
         0,
         0,
         [](AdminContext &context, const QStringList &, const Parser &) { listOpenings(context); }},
    };
}
