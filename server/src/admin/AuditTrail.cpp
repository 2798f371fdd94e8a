/*
 * Writes and reads the audit table: one row per change, with the time in milliseconds since the
 * epoch, the actor given at construction, and the text of the change. Because record() throws on
 * failure, a change recorded inside inOneTransaction is undone when its record cannot be written.
 */
#include "AuditTrail.h"

#include "AdminErrors.h"
#include "database/ServiceDatabase.h"

#include <QDateTime>
#include <pwd.h>
#include <unistd.h>

AuditTrail::AuditTrail(ServiceDatabase &db, QString actor)
    : m_db(db)
    , m_actor(std::move(actor))
{
}

QString AuditTrail::systemUser()
{
    // The account the process runs as, not $USER, which the caller may set to anything.
    if (const passwd *entry = ::getpwuid(::geteuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    // With no password entry for the user id, the number itself stands as the name.
    return QStringLiteral("uid %1").arg(::geteuid());
}

void AuditTrail::record(const QString &change)
{
    bool ok = false;
    m_db.run(QStringLiteral("INSERT INTO audit (at_ms, actor, change) VALUES (?, ?, ?)"),
             {QDateTime::currentMSecsSinceEpoch(), m_actor, change}, &ok);
    if (!ok)
        throw WorkFailed{QStringLiteral("cannot write the audit record, so nothing was changed")};
}

QStringList AuditTrail::latest(int count)
{
    QSqlQuery rows
        = m_db.run(QStringLiteral("SELECT at_ms, actor, change FROM audit ORDER BY id DESC LIMIT ?"), {count});
    QStringList lines;
    // Rows come newest first, up to `count`; prepending each one turns them back into oldest-first
    // order.
    while (rows.next())
        lines.prepend(
            QStringLiteral("%1  %2  %3")
                .arg(QDateTime::fromMSecsSinceEpoch(rows.value(0).toLongLong(), Qt::UTC).toString(Qt::ISODate),
                     rows.value(1).toString(), rows.value(2).toString()));
    return lines;
}
