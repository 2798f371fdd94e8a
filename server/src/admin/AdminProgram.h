#pragma once

#include <QStringList>

// ovenda-admin's command line: the options every command takes, the choice of command, its
// help, and the exit code: 0 done, 1 the work failed (the database, a file), 2 bad input.
namespace AdminProgram {
[[nodiscard]] int run(const QStringList &arguments);
} // namespace AdminProgram
