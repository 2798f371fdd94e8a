#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The service's configuration file: its long command-line options, one a line, as
// "key = value" (or a bare key for a switch such as force-update), with '#' starting a comment
// line. A system installation names it with --config; what the command line itself sets wins.
namespace ConfigFile {
// Checks the arguments of one line on their own (the program's name, then "--key=value"); an
// error text when they are unusable.
using LineCheck = std::function<QString(const QStringList &arguments)>;

// The command line with the options of the file that --config names put in front of its own,
// less those the command line gives itself; without --config, the command line as it is. An
// error text naming the file (and the line, when one is at fault) when the file is unusable.
[[nodiscard]] QString expand(const QStringList &commandLine, const LineCheck &check, QStringList *arguments);
} // namespace ConfigFile
