/*
 * Reads visible games from the catalogue and turns each row into the JSON object the client reads,
 * with every address built on m_baseUrl. list runs one query that is filtered, ordered and paged.
 * one, byId, byGameid and hot select by key or by hot-list position. Every query selects Columns
 * joined through GenreJoin, so gameJson(row) can read values by position. Finished objects are
 * cached per thread, keyed by the base URL and every column value, and the array overload builds
 * new ones.
 */
#include "GameRecords.h"

#include "PictureMaker.h"
#include "database/ServiceDatabase.h"

#include <QHash>
#include <QUrl>

#include <array>

// Backslashes are escaped first, so the escapes added for % and _ are not doubled. For example,
// "50%_off" becomes "%50\%\_off%".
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
        // app_discount is compared as a number, so "9.5" sorts below "10". The g.id tiebreak keeps
        // pages stable when discounts are equal.
        return QStringLiteral("CAST(g.app_discount AS REAL) DESC, g.id");
    case GameRecords::Order::DiscountLowToHigh:
        return QStringLiteral("CAST(g.app_discount AS REAL) ASC, g.id");
    case GameRecords::Order::Newest:
        break;
    }
    // Newest, and any value outside the enum, sort by release date.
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
    // The gameid is percent-encoded, so for example "a b" becomes "a%20b" in the query string.
    return m_baseUrl + QStringLiteral("/index.php/index/download?gameid=")
           + QString::fromLatin1(QUrl::toPercentEncoding(gameid));
}

QString GameRecords::packageUrl(const QString &gameid) const
{
    return m_baseUrl + QStringLiteral("/packages/") + QString::fromLatin1(QUrl::toPercentEncoding(gameid))
           + QStringLiteral(".apk");
}

namespace {
// Columns' places in a row, in their order there.
enum Column { Id, Gameid, Gamename, Zimu, ClientType, PlatId, AppDiscount, Gamedes, Shoufa, FSize, H5page, GenreName };
// Keeps this enum and ColumnCount in step. Adding a column to Columns means changing both.
static_assert(GenreName + 1 == GameRecords::ColumnCount);

// The game objects made so far, by what they were made of. A page is the same few rows again
// and again, and making an object costs far more than finding it; a changed row is a new key.
// The catalogue holds a few hundred games at most: should the rows ever outgrow the bound,
// the objects are made afresh.
QHash<QString, QJsonObject> &madeGames()
{
    // Each thread has its own cache, so it is used without locking.
    static thread_local QHash<QString, QJsonObject> made;
    return made;
}
constexpr qsizetype MaxMadeGames = 4096;
} // namespace

QJsonObject GameRecords::gameJson(const QSqlQuery &row) const
{
    std::array<QString, ColumnCount> column;
    // The key begins with the base URL because the objects embed addresses built on it.
    QString key = m_baseUrl;
    for (int i = 0; i < ColumnCount; ++i) {
        column[i] = row.value(i).toString();
        // Each value with its length, so no two rows' values run together into one key.
        key += QLatin1Char('\n') + QString::number(column[i].size()) + QLatin1Char(':') + column[i];
    }
    QHash<QString, QJsonObject> &made = madeGames();
    if (const auto found = made.constFind(key); found != made.cend())
        return *found;
    // When the cache reaches 4096 entries it is emptied as a whole, not trimmed.
    if (made.size() >= MaxMadeGames)
        made.clear();
    return *made.insert(key, gameJson(column));
}

QJsonObject GameRecords::gameJson(const std::array<QString, ColumnCount> &column) const
{
    const QString &gameid = column[Gameid];
    const QString &discount = column[AppDiscount];
    const QString &genre = column[GenreName];
    // Only client_type "2" gets screenshots and an apkdir. All other games get empty strings
    // there.
    const bool mobile = column[ClientType] == QLatin1String("2");
    const QString &h5page = column[H5page];
    auto screenshot = [&](int n) { return mobile ? pictureUrl(PictureMaker::screenshotName(gameid, n)) : QString(); };
    // Several keys repeat one value: the discount appears three times and the genre twice. The
    // remaining flags are fixed strings.
    return {
        {QStringLiteral("id"), column[Id]},
        {QStringLiteral("gameid"), gameid},
        {QStringLiteral("gamename"), column[Gamename]},
        {QStringLiteral("gameshort"), column[Zimu]},
        {QStringLiteral("client_type"), column[ClientType]},
        {QStringLiteral("plat_id"), column[PlatId]},
        {QStringLiteral("app_discount"), discount},
        {QStringLiteral("discount"), discount},
        {QStringLiteral("dc_rate"), discount},
        {QStringLiteral("app_rate"), QString()},
        {QStringLiteral("rate"), QString()},
        {QStringLiteral("dc_expiry"), QString()},
        {QStringLiteral("gamedes"), column[Gamedes]},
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
        {QStringLiteral("sort"), column[Id]},
        {QStringLiteral("f_size"), column[FSize]},
        {QStringLiteral("screenshot1"), screenshot(1)},
        {QStringLiteral("screenshot2"), screenshot(2)},
        {QStringLiteral("screenshot3"), screenshot(3)},
        {QStringLiteral("shoufa"), column[Shoufa]},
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
    // The letter is compared upper-cased, so "a" and "A" select the same games.
    const QString letter = filter.letter.toUpper();
    // Every list page runs this: prepared once.
    QSqlQuery &query = m_db.runKept(sql, {filter.name, containsPattern(filter.name), letter, letter, filter.genre,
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
    // An unknown key and a hidden game both give no value.
    if (!query.next())
        return std::nullopt;
    return gameJson(query);
}

std::optional<QJsonObject> GameRecords::byId(const QString &id)
{
    // Ids are numbers; anything else names no game (and a typed database would refuse to compare it).
    bool number = false;
    // "12abc" and "" are not numbers, so they find nothing without running a query.
    const qint64 value = id.toLongLong(&number);
    return number ? one(QStringLiteral("id"), value) : std::nullopt;
}

std::optional<QJsonObject> GameRecords::byGameid(const QString &gameid)
{
    return one(QStringLiteral("gameid"), gameid);
}

QJsonArray GameRecords::hot(int platform)
{
    // Games come back in the position order that the catalogue's hot list gave them, and hidden
    // games are skipped.
    QSqlQuery query = m_db.run(QStringLiteral("SELECT %1 FROM hot_games h JOIN games g ON g.id = h.game %2"
                                              " WHERE h.platform = ? AND g.hidden = 0 ORDER BY h.position")
                                   .arg(QLatin1String(Columns), QLatin1String(GenreJoin)),
                               {platform});
    QJsonArray games;
    while (query.next())
        games.append(gameJson(query));
    return games;
}
