#pragma once

#include "service/ServerController.h"

#include <QList>
#include <QString>
#include <QStringList>

// The command-line caller's reading of the operations table: a method is called by its
// name, with its arguments in the method's order, integers in decimal.
namespace CliCommands {

// The row of `method`, or none.
[[nodiscard]] const Operations::Operation *find(const QString &method);

// "method arg arg(integer)…".
[[nodiscard]] QString usage(const Operations::Operation &row);

// Checks count and integers; an empty text when the arguments fit.
[[nodiscard]] QString checkArguments(const Operations::Operation &row, const QStringList &args);

// The arguments as the row's kinds want them; only after checkArguments() found nothing.
[[nodiscard]] QList<OperationValue> values(const Operations::Operation &row, const QStringList &args);

} // namespace CliCommands
