#pragma once

#include "protocol/OperationTable.h"

#include <QDate>

class ServiceDatabase;

// The catalogue operations: gamelist, indexlunbo, gameinfo, hotsearchgame, gamegenrelist,
// downloadgame and kaifubiao.
class CatalogueOperations
{
public:
    // A valid `today` stands in for the clock's date in the opening schedule.
    CatalogueOperations(ServiceDatabase &db, int pageSize, QDate today = {});
    void addTo(OperationTable &table);

private:
    [[nodiscard]] QJsonObject gamelist(const ServiceRequest &request);
    [[nodiscard]] QJsonObject indexlunbo(const ServiceRequest &request);
    [[nodiscard]] QJsonObject gameinfo(const ServiceRequest &request);
    [[nodiscard]] QJsonObject hotsearchgame(const ServiceRequest &request);
    [[nodiscard]] QJsonObject gamegenrelist(const ServiceRequest &request);
    [[nodiscard]] QJsonObject downloadgame(const ServiceRequest &request);
    [[nodiscard]] QJsonObject kaifubiao(const ServiceRequest &request);

    ServiceDatabase &m_db;
    int m_pageSize;
    QDate m_today;
};
