#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>
#include <QString>
#include <array>
#include <optional>

class ServiceDatabase;

// Reads games from the catalogue and writes them as the game objects the client maps
// into GameModel, with every address built on the address the request came to. Hidden
// games are none of them: the operator has taken them off the shelves.
class GameRecords
{
public:
    struct Filter
    {
        QString name; // contained in the game name
        QString letter; // initial letter
        QString genre; // genre name
        QString platform; // plat_id
        QString clientType; // "2" mobile, "4" H5
    };
    enum class Order { Newest = 1, DiscountHighToLow = 2, DiscountLowToHigh = 3 };

    GameRecords(ServiceDatabase &db, QString baseUrl);

    [[nodiscard]] QJsonArray list(const Filter &filter, Order order, int page, int pageSize);
    [[nodiscard]] std::optional<QJsonObject> byId(const QString &id);
    [[nodiscard]] std::optional<QJsonObject> byGameid(const QString &gameid);
    [[nodiscard]] QJsonArray hot(int platform);

    // "g.…" columns every game query selects, joined with its genre as `genre_name`.
    static constexpr auto Columns = "g.id, g.gameid, g.gamename, g.zimu, g.client_type, g.plat_id, g.app_discount,"
                                    " g.gamedes, g.shoufa, g.f_size, g.h5page, gn.genre_name";
    static constexpr int ColumnCount = 12;
    static constexpr auto GenreJoin = "JOIN genres gn ON gn.genre_id = g.genre_id";
    // One game object from a row that starts with Columns.
    [[nodiscard]] QJsonObject gameJson(const QSqlQuery &row) const;

    // A LIKE pattern matching values that contain `text` literally (with ESCAPE '\\').
    [[nodiscard]] static QString containsPattern(const QString &text);

    [[nodiscard]] QString pictureUrl(const QString &fileName) const;
    // The install page of a mobile game.
    [[nodiscard]] QString downloadUrl(const QString &gameid) const;
    // Its package file, which the client downloads itself.
    [[nodiscard]] QString packageUrl(const QString &gameid) const;

private:
    // The object of Columns' values, in their order.
    [[nodiscard]] QJsonObject gameJson(const std::array<QString, ColumnCount> &column) const;
    std::optional<QJsonObject> one(const QString &column, const QVariant &value);
    ServiceDatabase &m_db;
    QString m_baseUrl;
};
