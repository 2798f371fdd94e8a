/*
 * Loads a JSON catalogue file into the database as one transaction. seed opens and parses the
 * file, starts the transaction and passes the top-level object to load. load fills each section in
 * a fixed order through the insert helpers and then stores the demo account. A helper that fails
 * stops the chain and leaves its reason in m_problem. load returns that reason, and seed then
 * rolls back, so a catalogue that fails part-way leaves nothing behind. An empty returned string
 * means every row was stored.
 */
#include "CatalogueSeeder.h"

#include "accounts/AccountStore.h"
#include "database/ServiceDatabase.h"
#include "service/AppConfig.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {
// Turns a JSON value into the text that is bound. For example, 7 becomes "7" and 0.85 becomes
// "0.85". Strings pass through unchanged, and null, bool, array or object values become an empty
// string.
QVariant field(const QJsonValue &value)
{
    // Numbers are stored as the text the replies carry.
    return value.isDouble() ? QVariant(QString::number(value.toDouble())) : QVariant(value.toString());
}
} // namespace

CatalogueSeeder::CatalogueSeeder(ServiceDatabase &db)
    : m_db(db)
{
}

QString CatalogueSeeder::seed(const QString &cataloguePath)
{
    QFile file(cataloguePath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the catalogue %1: %2").arg(cataloguePath, file.errorString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Parse failures and a valid document whose top level is not an object both end here, and the
    // parser's text is quoted in the message as it is.
    if (!document.isObject())
        return QStringLiteral("the catalogue %1 is not a JSON object: %2").arg(cataloguePath, error.errorString());
    // Every insert that load makes belongs to this one transaction, so seeding is all or nothing.
    if (!m_db.transaction())
        return QStringLiteral("cannot start writing the catalogue");
    const QString problem = load(document.object());
    if (!problem.isEmpty()) {
        // Undoes the rows of sections that were already stored, such as genres, when a later
        // section fails.
        m_db.rollback();
        return QStringLiteral("the catalogue %1 cannot be loaded: %2").arg(cataloguePath, problem);
    }
    // A failed commit is still reported, because success means the rows were committed and not
    // only inserted.
    return m_db.commit() ? QString() : QStringLiteral("cannot save the catalogue");
}

QString CatalogueSeeder::load(const QJsonObject &catalogue)
{
    // The && chain stops at the first helper that returns false, so later sections are not
    // attempted. The order also places each section after the rows whose ids it carries: genres
    // before games, and gift packs before their codes.
    const bool loaded
        = insertAll(catalogue, QStringLiteral("genres"),
                    QStringLiteral("INSERT INTO genres (genre_id, genre_name) VALUES (?, ?)"),
                    {QStringLiteral("genre_id"), QStringLiteral("genre_name")})
          && insertAll(
              catalogue, QStringLiteral("games"),
              QStringLiteral(
                  "INSERT INTO games (id, gameid, gamename, zimu, client_type, plat_id, genre_id, app_discount,"
                  " gamedes, shoufa, f_size, release_date, color, h5page)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("id"), QStringLiteral("gameid"), QStringLiteral("gamename"), QStringLiteral("zimu"),
               QStringLiteral("client_type"), QStringLiteral("plat_id"), QStringLiteral("genre_id"),
               QStringLiteral("app_discount"), QStringLiteral("gamedes"), QStringLiteral("shoufa"),
               QStringLiteral("f_size"), QStringLiteral("release_date"), QStringLiteral("color"),
               QStringLiteral("h5page")})
          && insertAll(catalogue, QStringLiteral("banners"), QStringLiteral("INSERT INTO banners (game) VALUES (?)"),
                       {QStringLiteral("game")})
          && insertHot(catalogue, QStringLiteral("hot_mobile"), 2) && insertHot(catalogue, QStringLiteral("hot_h5"), 3)
          && insertAll(catalogue, QStringLiteral("gift_packs"),
                       QStringLiteral("INSERT INTO gift_packs (cardid, game, cardname, youxiaoqi) VALUES (?, ?, ?, ?)"),
                       {QStringLiteral("cardid"), QStringLiteral("game"), QStringLiteral("cardname"),
                        QStringLiteral("youxiaoqi")})
          && insertCodes(catalogue)
          && insertAll(
              catalogue, QStringLiteral("openings"),
              QStringLiteral("INSERT INTO openings (game, day, time, serverid) VALUES (?, ?, ?, ?)"),
              {QStringLiteral("game"), QStringLiteral("day"), QStringLiteral("time"), QStringLiteral("serverid")});
    // m_problem was set by whichever helper returned false.
    if (!loaded)
        return m_problem;

    // A missing demo_account gives an empty object. Its empty username is then refused below.
    const QJsonObject demo = catalogue.value(QStringLiteral("demo_account")).toObject();
    const QString username = demo.value(QStringLiteral("username")).toString();
    if (username.isEmpty())
        return QStringLiteral("demo_account has no username");
    AccountStore accounts(m_db);
    // The password is passed through Secrets::protect before it is stored. The channel is always
    // AppConfig::DefaultChannel, and a missing mobile is stored as an empty string.
    if (!accounts.create(username, Secrets::protect(demo.value(QStringLiteral("password")).toString()),
                         QString::fromLatin1(AppConfig::DefaultChannel),
                         demo.value(QStringLiteral("mobile")).toString()))
        return QStringLiteral("the demo account cannot be stored");
    return {};
}

// Each entry must carry every key, and the values are bound in the order of keys to match the ?
// placeholders. For example, the genre entry {"genre_id": 3, "genre_name": "RPG"} binds "3" and
// "RPG".
bool CatalogueSeeder::insertAll(const QJsonObject &catalogue, const QString &section, const QString &sql,
                                const QStringList &keys)
{
    const QJsonArray entries = catalogue.value(section).toArray();
    // A missing or empty section is an error here, unlike in insertHot.
    if (entries.isEmpty()) {
        m_problem = QStringLiteral("section \"%1\" is missing or empty").arg(section);
        return false;
    }
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        QVariantList values;
        for (const QString &key : keys) {
            // A key that is present but null still passes this check, and field binds it as an
            // empty string.
            if (!entry.contains(key)) {
                m_problem = QStringLiteral("%1[%2] has no \"%3\"").arg(section).arg(i).arg(key);
                return false;
            }
            values << field(entry.value(key));
        }
        bool ok = false;
        m_db.run(sql, values, &ok);
        if (!ok) {
            // Any failure of the insert lands here. The message only suggests a duplicate as the
            // likely cause.
            m_problem = QStringLiteral("%1[%2] cannot be stored (a duplicate?)").arg(section).arg(i);
            return false;
        }
    }
    return true;
}

// The array index becomes the position, so the order of the JSON array is the order that
// hot(platform) later returns. A missing or empty section inserts nothing and still succeeds.
bool CatalogueSeeder::insertHot(const QJsonObject &catalogue, const QString &section, int platform)
{
    const QJsonArray games = catalogue.value(section).toArray();
    for (int i = 0; i < games.size(); ++i) {
        bool ok = false;
        m_db.run(QStringLiteral("INSERT INTO hot_games (platform, position, game) VALUES (?, ?, ?)"),
                 {platform, i, games.at(i).toInt()}, &ok);
        if (!ok) {
            m_problem = QStringLiteral("%1[%2] cannot be stored").arg(section).arg(i);
            return false;
        }
    }
    return true;
}

// Reads gift_packs a second time, after insertAll has stored the packs. A pack without "codes"
// adds nothing.
bool CatalogueSeeder::insertCodes(const QJsonObject &catalogue)
{
    for (const QJsonValue &pack : catalogue.value(QStringLiteral("gift_packs")).toArray()) {
        // The cardid is converted through field exactly as insertAll converted it, so each code's
        // cardid text matches the stored pack's.
        const QString cardid = field(pack[QStringLiteral("cardid")]).toString();
        for (const QJsonValue &code : pack[QStringLiteral("codes")].toArray()) {
            bool ok = false;
            m_db.run(QStringLiteral("INSERT INTO gift_codes (cardid, code) VALUES (?, ?)"), {cardid, code.toString()},
                     &ok);
            if (!ok) {
                m_problem = QStringLiteral("the codes of gift pack %1 cannot be stored").arg(cardid);
                return false;
            }
        }
    }
    return true;
}
