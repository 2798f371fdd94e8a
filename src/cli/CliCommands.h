#pragma once

#include "service/HTTP.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The operations the command-line caller can send, by the first word of their selector,
// with their arguments in selector order. Each one calls the same ServerController
// operation the app uses.
struct CliOperation
{
    QString method;
    QStringList parameters; // names; a leading '#' marks an integer
    std::function<void(const QStringList &args, SuccessBlock, FailureBlock)> call;

    [[nodiscard]] QString usage() const;
    // Checks count and integers; an empty text when the arguments fit.
    [[nodiscard]] QString checkArguments(const QStringList &args) const;
};

[[nodiscard]] const QList<CliOperation> &cliOperations();
[[nodiscard]] const CliOperation *findCliOperation(const QString &method);
