/*
 * Splices the options of a configuration file into a command line before it is parsed. configPath
 * finds the last --config on the command line, either as "--config PATH" or as "--config=PATH",
 * and stops scanning at a bare "--". expand then turns each file line into a long option and has
 * the caller's check test it alone. It drops any key the command line names itself, and puts the
 * file's options between the program name and the command line's own. A parser that keeps an
 * option's last value therefore lets the command line win.
 */
#include "ConfigFile.h"

#include <QFile>
#include <QSet>

namespace {
const QString ConfigOption = QStringLiteral("config");

// The name of a long option ("--name" or "--name=value"); empty for anything else.
QString optionName(const QString &argument)
{
    // For "--port=80" the name is "port", and for "--reset" it is "reset". A bare "--" and any
    // argument not starting with "--" give an empty name.
    if (!argument.startsWith(QLatin1String("--")) || argument.size() == 2)
        return {};
    return argument.mid(2).section(QLatin1Char('='), 0, 0);
}

// The file --config names (the last one, as for every option); empty without it.
QString configPath(const QStringList &commandLine, QString *problem)
{
    QString path;
    for (qsizetype i = 1; i < commandLine.size(); ++i) {
        const QString &argument = commandLine.at(i);
        if (argument == QLatin1String("--"))
            break;
        if (argument == QLatin1String("--config")) {
            if (i + 1 == commandLine.size()) {
                *problem = QStringLiteral("--config wants the path of a configuration file");
                return {};
            }
            path = commandLine.at(++i);
        } else if (optionName(argument) == ConfigOption) {
            // Everything after the first '=' is the path, so "--config=a=b" names the file "a=b".
            path = argument.section(QLatin1Char('='), 1);
            if (path.isEmpty()) {
                *problem = QStringLiteral("--config wants the path of a configuration file");
                return {};
            }
        }
    }
    return path;
}
} // namespace

QString ConfigFile::expand(const QStringList &commandLine, const LineCheck &check, QStringList *arguments)
{
    *arguments = commandLine;
    QString problem;
    const QString path = configPath(commandLine, &problem);
    // Without --config the problem text is empty, so the caller gets no error and the command line
    // unchanged.
    if (path.isEmpty())
        return problem;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the configuration file %1: %2").arg(path, file.errorString());

    QSet<QString> given; // what the command line says itself
    for (const QString &argument : commandLine.mid(1))
        given.insert(optionName(argument));
    // One-off actions and help stay on the command line: a file would repeat them at every start.
    static const QSet<QString> commandLineOnly{ConfigOption, QStringLiteral("reset"), QStringLiteral("help"),
                                               QStringLiteral("help-all")};

    const QString program = commandLine.value(0);
    QStringList fromFile;
    int number = 0;
    while (!file.atEnd()) {
        // The counter goes up before blank and comment lines are skipped, so the reported number
        // is the line's number in the file.
        ++number;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString at = QStringLiteral("%1:%2: ").arg(path).arg(number);
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // With no '=', left(-1) is the whole line, so a bare "force-update" becomes
        // "--force-update".
        const QString key = line.left(equals).trimmed();
        if (key.isEmpty() || key.startsWith(QLatin1Char('-')) || key.contains(QLatin1Char(' ')))
            return at + QStringLiteral("a line is \"key = value\" or a bare key, not \"%1\"").arg(line);
        if (commandLineOnly.contains(key))
            return at + QStringLiteral("%1 belongs on the command line, not in a configuration file").arg(key);
        const QString argument = equals < 0 ? QStringLiteral("--") + key
                                            : QStringLiteral("--%1=%2").arg(key, line.mid(equals + 1).trimmed());
        // Each line is checked even when the command line overrides it, so a bad line is still
        // reported.
        if (const QString wrong = check({program, argument}); !wrong.isEmpty())
            return at + wrong;
        // Names are compared, not whole arguments, so "port = 80" is dropped when the command line
        // has "--port 9000" or "--port=9000".
        if (!given.contains(key))
            fromFile.append(argument);
    }
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("cannot read the configuration file %1: %2").arg(path, file.errorString());
    *arguments = QStringList{program} + fromFile + commandLine.mid(1);
    return {};
}
