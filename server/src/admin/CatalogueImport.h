#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>

class AuditTrail;
class CatalogueWriter;
class ServiceDatabase;

// Brings a catalogue file of the sample's shape into the database: genres, games, banners,
// hot lists, gift packs (with codes) and openings are added or updated by their ids, all in
// one transaction; accounts, claims and sessions are left alone. The first bad entry rejects
// the whole file, named with its line.
class CatalogueImport
{
public:
    CatalogueImport(ServiceDatabase &db, AuditTrail &audit);

    // The changes, one a line. With `dryRun` they are worked out and undone. Throws BadInput
    // ("FILE:LINE: games[3]: why") or WorkFailed; nothing is kept then.
    QStringList run(const QString &path, bool dryRun);

private:
    void apply(const QJsonObject &catalogue);
    // Runs `step` for each entry of a section; a BadInput it throws is given the entry's place.
    void eachEntry(const QJsonObject &catalogue, const QString &section,
                   const std::function<void(const QJsonValue &)> &step);
    void note(const QString &change);

    ServiceDatabase &m_db;
    AuditTrail &m_audit;
    QString m_path;
    QByteArray m_text;
    CatalogueWriter *m_writer = nullptr;
    QStringList m_changes;
};
