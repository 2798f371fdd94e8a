/*
 * Checks and converts command-line arguments against the Operations table. find looks a method up,
 * usage and checkArguments build the help and error texts, and values turns the strings into typed
 * values. values relies on checkArguments having passed.
 */
#include "CliCommands.h"

namespace CliCommands {
namespace {
bool isInteger(const Operations::Argument &argument)
{
    return argument.kind == Operations::Kind::Integer;
}

// "arg arg(integer)…".
QString argumentList(const Operations::Operation &row)
{
    QStringList names;
    // For example, a row with arguments user and count (integer) gives "user count(integer)".
    for (const Operations::Argument &argument : row.arguments)
        names << QLatin1String(argument.name) + (isInteger(argument) ? QStringLiteral("(integer)") : QString());
    return names.join(QLatin1Char(' '));
}
} // namespace

const Operations::Operation *find(const QString &method)
{
    return Operations::find(method.toStdString());
}

QString usage(const Operations::Operation &row)
{
    const QString arguments = argumentList(row);
    // No trailing space when the row takes no arguments.
    return QLatin1String(row.method) + (arguments.isEmpty() ? QString() : QLatin1Char(' ') + arguments);
}

QString checkArguments(const Operations::Operation &row, const QStringList &args)
{
    // The count is checked first, so the loop below never indexes past row.arguments.
    if (args.size() != qsizetype(row.arguments.size()))
        return QStringLiteral("%1 takes %2 argument(s): %3")
            .arg(QLatin1String(row.method))
            .arg(row.arguments.size())
            // The blocking login has always answered with its arguments alone.
            .arg(row.wire == Operations::Wire::Blocking ? argumentList(row) : usage(row));
    for (qsizetype i = 0; i < args.size(); ++i) {
        bool ok = true;
        if (isInteger(row.arguments[i]))
            args.at(i).toInt(&ok);
        if (!ok)
            return QStringLiteral("%1: \"%2\" is not an integer").arg(QLatin1String(row.arguments[i].name), args.at(i));
    }
    return {};
}

QList<OperationValue> values(const Operations::Operation &row, const QStringList &args)
{
    QList<OperationValue> result;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // Requires args to match row.arguments in size, as checkArguments ensures. Integers are
        // assumed to parse.
        if (isInteger(row.arguments[i]))
            result << args.at(i).toInt();
        else
            result << args.at(i);
    }
    return result;
}

} // namespace CliCommands
