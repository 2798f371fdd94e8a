/*
 * Wraps an operator's change in one database transaction: any exception rolls it back and is
 * rethrown, and a failed start or commit becomes WorkFailed.
 */
#include "AdminCommand.h"

#include "AdminErrors.h"
#include "database/ServiceDatabase.h"

void inOneTransaction(ServiceDatabase &db, const QString &what, const std::function<void()> &change)
{
    if (!db.transaction())
        throw WorkFailed{QStringLiteral("cannot start to %1").arg(what)};
    try {
        change();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw WorkFailed{QStringLiteral("cannot %1: the database did not save it").arg(what)};
}
