#include "CatalogueOperations.h"

#include "GameRecords.h"
#include "PictureMaker.h"
#include "database/ServiceDatabase.h"
#include "protocol/ReplyEnvelope.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {
// The genre picker's last tile asks for every genre.
const QString AllGenres = QStringLiteral("全部类型");
const QString GameMissing = QStringLiteral("该游戏不存在或已下架");
} // namespace

CatalogueOperations::CatalogueOperations(ServiceDatabase &db, int pageSize, QDate today)
    : m_db(db)
    , m_pageSize(pageSize)
    , m_today(today)
{
}

void CatalogueOperations::addTo(OperationTable &table)
{
    table.add(QStringLiteral("gamelist"), [this](const ServiceRequest &r) { return gamelist(r); });
    table.add(QStringLiteral("indexlunbo"), [this](const ServiceRequest &r) { return indexlunbo(r); });
    table.add(QStringLiteral("gameinfo"), [this](const ServiceRequest &r) { return gameinfo(r); });
    table.add(QStringLiteral("hotsearchgame"), [this](const ServiceRequest &r) { return hotsearchgame(r); });
    table.add(QStringLiteral("gamegenrelist"), [this](const ServiceRequest &r) { return gamegenrelist(r); });
    table.add(QStringLiteral("downloadgame"), [this](const ServiceRequest &r) { return downloadgame(r); });
    table.add(QStringLiteral("kaifubiao"), [this](const ServiceRequest &r) { return kaifubiao(r); });
}

QJsonObject CatalogueOperations::gamelist(const ServiceRequest &request)
{
    const std::optional<int> page = request.integer(QStringLiteral("page"));
    if (!page || *page < 1)
        return ReplyEnvelope::refuse(QStringLiteral("页码应为从1开始的整数"));
    const std::optional<int> sort = request.integer(QStringLiteral("sort"));
    if (!sort || *sort < 1 || *sort > 3)
        return ReplyEnvelope::refuse(QStringLiteral("排序方式应为1（最新）、2（折扣从高到低）或3（折扣从低到高）"));
    GameRecords::Filter filter;
    filter.name = request.decoded(QStringLiteral("gamename")).trimmed();
    filter.letter = request.text(QStringLiteral("zimu")).trimmed();
    static const QRegularExpression letter(QStringLiteral("^[A-Za-z]?$"));
    if (!letter.match(filter.letter).hasMatch())
        return ReplyEnvelope::refuse(QStringLiteral("首字母应为A到Z中的一个字母"));
    filter.genre = request.decoded(QStringLiteral("genre_name")).trimmed();
    if (filter.genre == AllGenres)
        filter.genre.clear();
    filter.platform = request.text(QStringLiteral("plat_id"));
    filter.clientType = request.text(QStringLiteral("client_type"));
    GameRecords games(m_db, request.baseUrl());
    return ReplyEnvelope::ok(games.list(filter, GameRecords::Order(*sort), *page, m_pageSize));
}

QJsonObject CatalogueOperations::indexlunbo(const ServiceRequest &request)
{
    GameRecords games(m_db, request.baseUrl());
    QSqlQuery query
        = m_db.run(QStringLiteral("SELECT b.position, g.id, g.gamename FROM banners b JOIN games g ON g.id = b.game"
                                  " WHERE g.client_type = ? AND g.hidden = 0 ORDER BY b.position"),
                   {request.text(QStringLiteral("client_type"))});
    QJsonArray banners;
    while (query.next())
        banners.append(
            QJsonObject{{QStringLiteral("pic"), games.pictureUrl(PictureMaker::bannerName(query.value(0).toInt()))},
                        {QStringLiteral("url"), query.value(1).toString()},
                        {QStringLiteral("title"), query.value(2).toString()}});
    // The home screen reads null as "no banners".
    return ReplyEnvelope::ok(banners.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(banners));
}

QJsonObject CatalogueOperations::gameinfo(const ServiceRequest &request)
{
    const QString id = request.text(QStringLiteral("id")).trimmed();
    const QString gameid = request.text(QStringLiteral("gameid")).trimmed();
    if (id.isEmpty() && gameid.isEmpty())
        return ReplyEnvelope::refuse(QStringLiteral("缺少游戏编号"));
    GameRecords games(m_db, request.baseUrl());
    const std::optional<QJsonObject> game = id.isEmpty() ? games.byGameid(gameid) : games.byId(id);
    return game ? ReplyEnvelope::ok(*game) : ReplyEnvelope::refuse(GameMissing);
}

QJsonObject CatalogueOperations::hotsearchgame(const ServiceRequest &request)
{
    const QString platform = request.text(QStringLiteral("plat_id"));
    if (platform != QLatin1String("2") && platform != QLatin1String("3"))
        return ReplyEnvelope::refuse(QStringLiteral("平台参数应为2（手游）或3（H5游戏）"));
    GameRecords games(m_db, request.baseUrl());
    return ReplyEnvelope::ok(games.hot(platform.toInt()));
}

QJsonObject CatalogueOperations::gamegenrelist(const ServiceRequest &)
{
    QSqlQuery query = m_db.run(QStringLiteral("SELECT genre_id, genre_name FROM genres ORDER BY genre_id"));
    QJsonArray genres;
    while (query.next())
        genres.append(QJsonObject{{QStringLiteral("genre_id"), query.value(0).toString()},
                                  {QStringLiteral("genre_name"), query.value(1).toString()}});
    return ReplyEnvelope::ok(genres);
}

QJsonObject CatalogueOperations::downloadgame(const ServiceRequest &request)
{
    GameRecords games(m_db, request.baseUrl());
    const std::optional<QJsonObject> game = games.byGameid(request.text(QStringLiteral("gameid")).trimmed());
    if (!game)
        return ReplyEnvelope::refuse(GameMissing);
    if (game->value(QStringLiteral("client_type")).toString() != QLatin1String("2"))
        return ReplyEnvelope::refuse(QStringLiteral("H5游戏无需下载，点击“开始”即可畅玩"));
    return ReplyEnvelope::ok(games.packageUrl(game->value(QStringLiteral("gameid")).toString()));
}

QJsonObject CatalogueOperations::kaifubiao(const ServiceRequest &request)
{
    const std::optional<int> platform = request.integer(QStringLiteral("plat_id"));
    if (!platform || (*platform != 2 && *platform != 3))
        return ReplyEnvelope::refuse(QStringLiteral("平台参数应为2（手游）或3（H5游戏）"));
    const std::optional<int> type = request.integer(QStringLiteral("type"));
    if (!type || (*type != 1 && *type != 2))
        return ReplyEnvelope::refuse(QStringLiteral("日期参数应为1（今日）或2（明日）"));

    const int day = *type - 1;
    const bool mobile = *platform == 2;
    QSqlQuery query
        = m_db.run(QStringLiteral("SELECT %1, o.id AS opening_id, o.time, o.serverid FROM openings o"
                                  " JOIN games g ON g.id = o.game %2"
                                  " WHERE o.day = ? AND g.client_type = ? AND g.hidden = 0 ORDER BY o.time, o.id")
                       .arg(QLatin1String(GameRecords::Columns), QLatin1String(GameRecords::GenreJoin)),
                   {day, mobile ? QStringLiteral("2") : QStringLiteral("4")});
    // Openings are stored as times of day, so the schedule always speaks of today and tomorrow.
    const QDate date = (m_today.isValid() ? m_today : QDate::currentDate()).addDays(day);
    GameRecords games(m_db, request.baseUrl());
    QJsonArray servers;
    while (query.next()) {
        const QString time = QString::number(
            QDateTime(date, QTime::fromString(query.value(QStringLiteral("time")).toString(), QStringLiteral("HH:mm")))
                .toSecsSinceEpoch());
        const QString serverid = query.value(QStringLiteral("serverid")).toString();
        if (mobile) {
            QJsonObject game = games.gameJson(query);
            game.insert(QStringLiteral("begintime"), time);
            game.insert(QStringLiteral("serverid"), serverid);
            servers.append(game);
        } else {
            servers.append(QJsonObject{
                {QStringLiteral("id"), query.value(QStringLiteral("opening_id")).toString()},
                {QStringLiteral("game"), query.value(QStringLiteral("gamename")).toString()},
                {QStringLiteral("gameid"), query.value(QStringLiteral("gameid")).toString()},
                {QStringLiteral("pic"),
                 games.pictureUrl(PictureMaker::iconName(query.value(QStringLiteral("gameid")).toString()))},
                {QStringLiteral("serverid"), serverid},
                {QStringLiteral("times"), time},
                {QStringLiteral("type"), query.value(QStringLiteral("plat_id")).toString()},
            });
        }
    }
    return ReplyEnvelope::ok(servers);
}
