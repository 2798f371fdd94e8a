#pragma once

#include <QJsonObject>
#include <QString>

class ServiceDatabase;

// Fills a fresh database from the sample catalogue file (genres, games, banners, hot
// lists, gift packs with their codes, server openings and the demo account), all or nothing.
class CatalogueSeeder
{
public:
    explicit CatalogueSeeder(ServiceDatabase &db);

    // An error text naming what is wrong, or an empty text when the catalogue was loaded.
    [[nodiscard]] QString seed(const QString &cataloguePath);

private:
    QString load(const QJsonObject &catalogue);
    bool insertAll(const QJsonObject &catalogue, const QString &section, const QString &sql, const QStringList &keys);
    bool insertCodes(const QJsonObject &catalogue);
    bool insertHot(const QJsonObject &catalogue, const QString &section, int platform);

    ServiceDatabase &m_db;
    QString m_problem;
};
