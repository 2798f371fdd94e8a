#include "GameRecords.h"

#include "PictureMaker.h"
#include "database/ServiceDatabase.h"

#include <QUrl>

QString GameRecords::containsPattern(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
    escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

namespace {
QString orderBy(GameRecords::Order order)
{
    switch (order) {
    case GameRecords::Order::DiscountHighToLow:
        return QStringLiteral("CAST(g.app_discount AS REAL) DESC, g.id");
    case GameRecords::Order::DiscountLowToHigh:
        return QStringLiteral("CAST(g.app_discount AS REAL) ASC, g.id");
    case GameRecords::Order::Newest:
        break;
    }
    return QStringLiteral("g.release_date DESC, g.id DESC");
}
} // namespace

GameRecords::GameRecords(ServiceDatabase &db, QString baseUrl)
    : m_db(db)
    , m_baseUrl(std::move(baseUrl))
{
}

QString GameRecords::pictureUrl(const QString &fileName) const
{
    return m_baseUrl + QStringLiteral("/img/") + fileName;
}

QString GameRecords::downloadUrl(const QString &gameid) const
{
    return m_baseUrl + QStringLiteral("/index.php/index/download?gameid=")
           + QString::fromLatin1(QUrl::toPercentEncoding(gameid));
}

QString GameRecords::packageUrl(const QString &gameid) const
{
    return m_baseUrl + QStringLiteral("/packages/") + QString::fromLatin1(QUrl::toPercentEncoding(gameid))
           + QStringLiteral(".apk");
}

QJsonObject GameRecords::gameJson(const QSqlQuery &row) const
{
    const QString gameid = row.value(QStringLiteral("gameid")).toString();
    const QString discount = row.value(QStringLiteral("app_discount")).toString();
    const QString genre = row.value(QStringLiteral("genre_name")).toString();
    const bool mobile = row.value(QStringLiteral("client_type")).toString() == QLatin1String("2");
    const QString h5page = row.value(QStringLiteral("h5page")).toString();
    auto screenshot = [&](int n) { return mobile ? pictureUrl(PictureMaker::screenshotName(gameid, n)) : QString(); };
    return {
        {QStringLiteral("id"), row.value(QStringLiteral("id")).toString()},
        {QStringLiteral("gameid"), gameid},
        {QStringLiteral("gamename"), row.value(QStringLiteral("gamename")).toString()},
        {QStringLiteral("gameshort"), row.value(QStringLiteral("zimu")).toString()},
        {QStringLiteral("client_type"), row.value(QStringLiteral("client_type")).toString()},
        {QStringLiteral("plat_id"), row.value(QStringLiteral("plat_id")).toString()},
        {QStringLiteral("app_discount"), discount},
        {QStringLiteral("discount"), discount},
        {QStringLiteral("dc_rate"), discount},
        {QStringLiteral("app_rate"), QString()},
        {QStringLiteral("rate"), QString()},
        {QStringLiteral("dc_expiry"), QString()},
        {QStringLiteral("gamedes"), row.value(QStringLiteral("gamedes")).toString()},
        {QStringLiteral("gameicon"), pictureUrl(PictureMaker::iconName(gameid))},
        {QStringLiteral("genre_name"), genre},
        {QStringLiteral("genrename"), genre},
        {QStringLiteral("h5url"),
         h5page.isEmpty() ? QString() : m_baseUrl + QStringLiteral("/h5/") + h5page + QStringLiteral(".html")},
        {QStringLiteral("apkdir"), mobile ? downloadUrl(gameid) : QString()},
        {QStringLiteral("iosdir"), QString()},
        {QStringLiteral("is_del"), QStringLiteral("0")},
        {QStringLiteral("is_pingbi"), QStringLiteral("0")},
        {QStringLiteral("is_trade"), QStringLiteral("0")},
        {QStringLiteral("showinapp"), QStringLiteral("1")},
        {QStringLiteral("sort"), row.value(QStringLiteral("id")).toString()},
        {QStringLiteral("f_size"), row.value(QStringLiteral("f_size")).toString()},
        {QStringLiteral("screenshot1"), screenshot(1)},
        {QStringLiteral("screenshot2"), screenshot(2)},
        {QStringLiteral("screenshot3"), screenshot(3)},
        {QStringLiteral("shoufa"), row.value(QStringLiteral("shoufa")).toString()},
    };
}

QJsonArray GameRecords::list(const Filter &filter, Order order, int page, int pageSize)
{
    // Each filter is bound twice: an empty value switches its condition off.
    const QString sql = QStringLiteral("SELECT %1 FROM games g %2"
                                       " WHERE g.hidden = 0 AND (? = '' OR g.gamename %4 ? ESCAPE '\\')"
                                       " AND (? = '' OR g.zimu = ?)"
                                       " AND (? = '' OR gn.genre_name = ?)"
                                       " AND (? = '' OR g.plat_id = ?)"
                                       " AND (? = '' OR g.client_type = ?)"
                                       " ORDER BY %3 LIMIT ? OFFSET ?")
                            .arg(QLatin1String(Columns), QLatin1String(GenreJoin), orderBy(order), m_db.like());
    const QString letter = filter.letter.toUpper();
    QSqlQuery query = m_db.run(sql, {filter.name, containsPattern(filter.name), letter, letter, filter.genre,
                                     filter.genre, filter.platform, filter.platform, filter.clientType,
                                     filter.clientType, pageSize, qint64(page - 1) * pageSize});
    QJsonArray games;
    while (query.next())
        games.append(gameJson(query));
    return games;
}

std::optional<QJsonObject> GameRecords::one(const QString &column, const QVariant &value)
{
    // `column` is one of two fixed names, never input.
    QSqlQuery query = m_db.run(QStringLiteral("SELECT %1 FROM games g %2 WHERE g.%3 = ? AND g.hidden = 0")
                                   .arg(QLatin1String(Columns), QLatin1String(GenreJoin), column),
                               {value});
    if (!query.next())
        return std::nullopt;
    return gameJson(query);
}

std::optional<QJsonObject> GameRecords::byId(const QString &id)
{
    // Ids are numbers; anything else names no game (and a typed database would refuse to compare it).
    bool number = false;
    const qint64 value = id.toLongLong(&number);
    return number ? one(QStringLiteral("id"), value) : std::nullopt;
}

std::optional<QJsonObject> GameRecords::byGameid(const QString &gameid)
{
    return one(QStringLiteral("gameid"), gameid);
}

QJsonArray GameRecords::hot(int platform)
{
    QSqlQuery query = m_db.run(QStringLiteral("SELECT %1 FROM hot_games h JOIN games g ON g.id = h.game %2"
                                              " WHERE h.platform = ? AND g.hidden = 0 ORDER BY h.position")
                                   .arg(QLatin1String(Columns), QLatin1String(GenreJoin)),
                               {platform});
    QJsonArray games;
    while (query.next())
        games.append(gameJson(query));
    return games;
}
