#pragma once

#include "CatalogueSections.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class ServiceDatabase;

// Writes catalogue entries into the database, each checked first: the importer and the game,
// code and opening commands all go through here, so a value is held to one set of rules
// whichever way it comes. Throws BadInput naming the field and why; call inside a transaction.
class CatalogueWriter
{
public:
    explicit CatalogueWriter(ServiceDatabase &db);

    // Adds the entry, or brings the row with its key up to date. What changed ("add game 64
    // (星辰幻想)", "update game 1 (…): gamename, f_size"), or empty when nothing did.
    QString put(const Section &section, const QJsonObject &entry);
    // The gift pack's new codes; with `refuseKnown` a code already in it is refused, without
    // it is passed over. A code of another pack is always refused.
    QString addCodes(const QString &cardid, const QStringList &codes, bool refuseKnown);
    // Replaces the banners, or one hot list (platform 2 or 3), when the games differ.
    QString replaceBanners(const QList<qint64> &games);
    QString replaceHotList(int platform, const QList<qint64> &games);

    // The field's value as stored, checked; throws BadInput.
    [[nodiscard]] QVariant valueOf(const Field &field, const QJsonValue &value);
    // One past the highest value of a table's id column.
    [[nodiscard]] qint64 nextId(const char *table, const char *column);
    [[nodiscard]] static QString checkCode(const QString &code);

private:
    QString putWithoutKey(const Section &section, const QJsonObject &entry);
    QString replaceList(const QString &what, const QList<qint64> &current, const QList<qint64> &games,
                        const std::function<void()> &write);
    void requireGame(qint64 id);
    void insert(const Section &section, const QStringList &columns, const QVariantList &values);

    ServiceDatabase &m_db;
};
