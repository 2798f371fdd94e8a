#pragma once

#include <QString>
#include <QStringList>

class ServiceDatabase;

// The record of every change an operator made: who, when and what, in the database beside
// the data, written in the same transaction as the change it tells of.
class AuditTrail
{
public:
    AuditTrail(ServiceDatabase &db, QString actor);

    // The operating system's name for the user running the program.
    [[nodiscard]] static QString systemUser();
    [[nodiscard]] const QString &actor() const { return m_actor; }

    // Throws WorkFailed when it cannot be written, so that the change goes too.
    void record(const QString &change);
    // The newest `count` entries, oldest first, one a line: time (UTC), actor, change.
    [[nodiscard]] QStringList latest(int count);

private:
    ServiceDatabase &m_db;
    QString m_actor;
};
