#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

class AuditTrail;
class ServiceDatabase;

// What a command works on: the service's database and data folder, the audit trail in the
// actor's name, and standard output for what it tells the operator.
struct AdminContext
{
    ServiceDatabase &db;
    AuditTrail &audit;
    QString dataDir;
    QTextStream &out;
};

// One command of the program, as data: its words, what it takes, its help, and what it does.
// run() throws BadInput or WorkFailed when it cannot do its work.
struct AdminCommand
{
    QString name; // "game add"
    QString arguments; // for the usage line: "GAMEID"
    QString summary;
    QList<QCommandLineOption> options;
    int minArguments = 0;
    int maxArguments = 0;
    std::function<void(AdminContext &, const QStringList &, const QCommandLineParser &)> run;
};

// Runs `change` as one transaction, committed when it returns: whatever it throws undoes it
// all, its audit record with the rest. `what` names the change in a failure's message.
void inOneTransaction(ServiceDatabase &db, const QString &what, const std::function<void()> &change);

[[nodiscard]] QList<AdminCommand> catalogueCommands(); // import, export, audit
[[nodiscard]] QList<AdminCommand> gameCommands();
[[nodiscard]] QList<AdminCommand> giftAndScheduleCommands(); // codes, opening
[[nodiscard]] QList<AdminCommand> userCommands();
