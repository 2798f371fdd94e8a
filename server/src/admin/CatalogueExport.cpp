/*
 * Builds the catalogue document from the database for the export command. Tables described by
 * CatalogueSections become arrays of objects, one key per field, with rows ordered by their first
 * field. Banners and hot lists become ordered game ids, and each gift pack gets its codes in id
 * order. QJsonObject keeps its keys sorted, so the key order in the output does not depend on the
 * order of insertion.
 */
#include "CatalogueExport.h"

#include "CatalogueSections.h"
#include "database/ServiceDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QStringList>

namespace {
// A value as the sample file writes it: ids and days as numbers, everything else as text.
QJsonValue inFile(FieldKind kind, const QVariant &value)
{
    // Flags come out as true or false; every other kind not listed here is written as text.
    switch (kind) {
    case FieldKind::Id:
    case FieldKind::GameRef:
    case FieldKind::Day:
        return value.toLongLong();
    case FieldKind::Flag:
        return value.toInt() != 0;
    default:
        return value.toString();
    }
}

QJsonArray rows(ServiceDatabase &db, const Section &section)
{
    QStringList columns;
    for (const Field &field : section.fields)
        columns << QLatin1String(field.key);
    // Names are the program's own constants.
    QSqlQuery query
        = db.run(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                     .arg(columns.join(QStringLiteral(", ")), QLatin1String(section.table), columns.constFirst()));
    QJsonArray entries;
    while (query.next()) {
        QJsonObject entry;
        for (int i = 0; i < section.fields.size(); ++i) {
            const Field &field = section.fields.at(i);
            const QJsonValue value = inFile(field.kind, query.value(i));
            // A flag that is off is left out, as the sample file leaves it.
            if (field.kind != FieldKind::Flag || value.toBool())
                entry.insert(QLatin1String(field.key), value);
        }
        entries.append(entry);
    }
    return entries;
}

QJsonArray games(ServiceDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QJsonArray ids;
    QSqlQuery query = db.run(sql, values);
    // Only the first column is read, as a number, so each query here must select the game id
    // first.
    while (query.next())
        ids.append(query.value(0).toLongLong());
    return ids;
}
} // namespace

QByteArray CatalogueExport::document(ServiceDatabase &db)
{
    QJsonObject catalogue;
    catalogue.insert(QStringLiteral("genres"), rows(db, CatalogueSections::Genres));
    catalogue.insert(QStringLiteral("games"), rows(db, CatalogueSections::Games));
    QJsonArray banners;
    // Each banner is written as an object holding just its game, in position order.
    for (const QJsonValue &game : games(db, QStringLiteral("SELECT game FROM banners ORDER BY position")))
        banners.append(QJsonObject{{QStringLiteral("game"), game}});
    catalogue.insert(QStringLiteral("banners"), banners);
    for (const char *list : CatalogueSections::HotLists)
        catalogue.insert(QLatin1String(list),
                         games(db, QStringLiteral("SELECT game FROM hot_games WHERE platform = ? ORDER BY position"),
                               {CatalogueSections::platformOfHotList(list)}));
    QJsonArray packs;
    for (const QJsonValue &value : rows(db, CatalogueSections::GiftPacks)) {
        QJsonObject pack = value.toObject();
        QJsonArray codes;
        QSqlQuery query = db.run(QStringLiteral("SELECT code FROM gift_codes WHERE cardid = ? ORDER BY id"),
                                 {pack.value(QStringLiteral("cardid")).toString()});
        while (query.next())
            codes.append(query.value(0).toString());
        pack.insert(QStringLiteral("codes"), codes);
        packs.append(pack);
    }
    catalogue.insert(QStringLiteral("gift_packs"), packs);
    catalogue.insert(QStringLiteral("openings"), rows(db, CatalogueSections::Openings));
    return QJsonDocument(catalogue).toJson(QJsonDocument::Indented);
}
