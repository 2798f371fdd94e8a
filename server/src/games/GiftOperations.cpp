/*
 * Serves the gift-pack operations: listing packs of visible games, handing a signed-in user a code
 * from a pack's pool, and listing the codes a user holds. addTo registers the three handlers by
 * name. getcard checks the user and the pack, then claim does the database work in one
 * transaction: it returns the user's existing code when there is one, and otherwise consults
 * Throttles for the per-address daily cap before taking a free code. Both list replies build each
 * pack with giftJson, which turns a row selected with PackColumns into JSON with an icon address
 * from GameRecords.
 */
#include "GiftOperations.h"

#include "GameRecords.h"
#include "PictureMaker.h"
#include "database/ServiceDatabase.h"
#include "protocol/ReplyEnvelope.h"

#include <QDateTime>
#include <limits>

namespace {
// Columns of a gift-pack row, with its game.
constexpr auto PackColumns = "p.cardid, p.cardname, p.youxiaoqi, g.gameid, g.gamename";

// Reads the row by column name, so any query that selects PackColumns can use it. The icon address
// comes from the file name PictureMaker draws for the game: gameid g7 gives icon-g7.png, which is
// passed to pictureUrl.
QJsonObject giftJson(const QSqlQuery &row, const GameRecords &games)
{
    const QString gameid = row.value(QStringLiteral("gameid")).toString();
    return {{QStringLiteral("cardid"), row.value(QStringLiteral("cardid")).toString()},
            {QStringLiteral("cardname"), row.value(QStringLiteral("cardname")).toString()},
            {QStringLiteral("youxiaoqi"), row.value(QStringLiteral("youxiaoqi")).toString()},
            {QStringLiteral("gameid"), gameid},
            {QStringLiteral("gamename"), row.value(QStringLiteral("gamename")).toString()},
            {QStringLiteral("gameicon"), games.pictureUrl(PictureMaker::iconName(gameid))}};
}
} // namespace

// The account and throttle stores work on the same database as the operations, which lets claim
// count a throttle hit inside its own transaction.
GiftOperations::GiftOperations(ServiceDatabase &db, int pageSize, int throttleMinute, ThrottleTally *tally)
    : m_db(db)
    , m_accounts(db)
    , m_throttles(db, throttleMinute, tally)
    , m_pageSize(pageSize)
{
}

// Each handler captures this, so the object has to outlive every call the table makes through
// them.
void GiftOperations::addTo(OperationTable &table)
{
    table.add(QStringLiteral("cardlist"), [this](const ServiceRequest &r) { return cardlist(r); });
    table.add(QStringLiteral("getcard"), [this](const ServiceRequest &r) { return getcard(r); });
    table.add(QStringLiteral("mycardstrlist"), [this](const ServiceRequest &r) { return mycardstrlist(r); });
}

QJsonObject GiftOperations::cardlist(const ServiceRequest &request)
{
    // Without a page the game detail page wants every pack of its game.
    qint64 limit = std::numeric_limits<int>::max();
    qint64 offset = 0;
    if (request.has(QStringLiteral("page"))) {
        const std::optional<int> page = request.integer(QStringLiteral("page"));
        // A page that is present but is not a whole number, or is below 1, is refused rather than
        // treated as absent.
        if (!page || *page < 1)
            return ReplyEnvelope::refuse(QStringLiteral("页码应为从1开始的整数"));
        limit = m_pageSize;
        // The offset is multiplied in 64 bits: page 3 with a page size of 20 skips 40 rows, and a
        // huge page number cannot wrap an int.
        offset = qint64(*page - 1) * m_pageSize;
    }
    const QString gameid = request.text(QStringLiteral("gameid")).trimmed();
    const QString name = request.decoded(QStringLiteral("gamename")).trimmed();
    // An empty gameid or gamename makes its condition true, so each filter applies only when
    // given. Hidden games never appear, and ordering by cardid keeps pages stable between
    // requests.
    QSqlQuery query = m_db.run(
        QStringLiteral("SELECT %1 FROM gift_packs p JOIN games g ON g.id = p.game"
                       " WHERE g.hidden = 0 AND (? = '' OR g.gameid = ?) AND (? = '' OR g.gamename %2 ? ESCAPE '\\')"
                       " ORDER BY p.cardid LIMIT ? OFFSET ?")
            .arg(QLatin1String(PackColumns), m_db.like()),
        {gameid, gameid, name, GameRecords::containsPattern(name), limit, offset});
    const GameRecords games(m_db, request.baseUrl());
    QJsonArray packs;
    while (query.next())
        packs.append(giftJson(query, games));
    return ReplyEnvelope::ok(QJsonObject{{QStringLiteral("list"), packs}});
}

QJsonObject GiftOperations::getcard(const ServiceRequest &request)
{
    QString refusal;
    // Whatever reason signedIn reports is passed back to the client as it is.
    const std::optional<AccountStore::User> user = m_accounts.signedIn(request, &refusal);
    if (!user)
        return ReplyEnvelope::refuse(refusal);
    const QString cardid = request.text(QStringLiteral("cardid")).trimmed();
    const QString gameid = request.text(QStringLiteral("gameid")).trimmed();
    const QVariant packGame
        = m_db.scalar(QStringLiteral("SELECT g.gameid FROM gift_packs p JOIN games g ON g.id = p.game"
                                     " WHERE p.cardid = ? AND g.hidden = 0"),
                      {cardid});
    // The pack must belong to a visible game. A gameid, when sent, must be that pack's game, so a
    // pack cannot be claimed through another game's page.
    if (!packGame.isValid() || (!gameid.isEmpty() && packGame.toString() != gameid))
        return ReplyEnvelope::refuse(QStringLiteral("该礼包不存在"));
    bool failed = false;
    qint64 wait = 0;
    // The outcomes are checked in order: a database failure answers busy, a throttle wait refuses
    // with the time left in whole minutes, and an empty code means the pool is used up.
    const QString code = claim(*user, cardid, request.clientAddress(), &failed, &wait);
    if (failed)
        return ReplyEnvelope::busy();
    if (wait > 0)
        return ReplyEnvelope::refuse(QStringLiteral("领取过于频繁，请 ") + m_throttles.wholeMinutes(wait)
                                     + QStringLiteral(" 分钟后再试"));
    if (code.isEmpty())
        return ReplyEnvelope::refuse(QStringLiteral("该礼包已经被领完了，请关注后续活动"));
    return ReplyEnvelope::ok(QJsonObject{{QStringLiteral("card"), code}});
}

QString GiftOperations::claim(const AccountStore::User &user, const QString &cardid, const QString &address,
                              bool *failed, qint64 *wait)
{
    // One transaction per claim: on SQLite it holds the write lock from the start, on
    // PostgreSQL the free code it takes is locked, and a code another claim holds is skipped
    // rather than waited for. The unique (pack, user) index keeps a user who claims on two
    // instances at once to one code.
    auto mine = [&] {
        return m_db.scalar(QStringLiteral("SELECT code FROM gift_codes WHERE cardid = ? AND uid = ?"),
                           {cardid, user.uid});
    };
    // Nothing has been counted yet when the transaction cannot start, so reporting failure leaves
    // no trace.
    if (!m_db.transaction()) {
        *failed = true;
        return {};
    }
    // A repeat claim returns the code already held before the throttle is consulted, so asking
    // again never uses up the address's daily allowance.
    if (const QVariant code = mine(); code.isValid()) {
        m_db.commit();
        return code.toString();
    }
    // Counted in the same transaction as the code it lets the address take: a claim that
    // finds the pool empty, or fails, counts for nothing.
    const std::optional<qint64> allowed
        = m_throttles.take(QStringLiteral("claim"), address + QLatin1Char('\n') + cardid,
                           {{ClaimsPerPackPerDay, Throttles::MinutesPerDay}});
    // No value means the throttle store failed, which getcard answers as busy; a positive value is
    // the wait getcard reports. The rollback leaves the database as it was before this claim.
    if (!allowed || *allowed > 0) {
        m_db.rollback();
        *failed = !allowed;
        *wait = allowed.value_or(0);
        return {};
    }
    bool ok = false;
    // The outer uid IS NULL makes the update take nothing when the chosen code was claimed between
    // the subquery and the update. The RETURNING row carries the code actually assigned.
    QSqlQuery taken = m_db.run(
        QStringLiteral("UPDATE gift_codes SET uid = ?, claimed_at = ? WHERE uid IS NULL AND id = (SELECT id FROM"
                       " gift_codes WHERE cardid = ? AND uid IS NULL ORDER BY id LIMIT 1 %1) RETURNING code")
            .arg(m_db.skipLocked()),
        {user.uid, QDateTime::currentMSecsSinceEpoch(), cardid}, &ok);
    // finish releases the query's result before the transaction is committed or rolled back.
    const QString code = ok && taken.next() ? taken.value(0).toString() : QString();
    taken.finish();
    if (ok && code.isEmpty()) {
        m_db.rollback(); // none left
        return {};
    }
    // A failed update or a failed commit falls through to the rollback below.
    if (ok && m_db.commit())
        return code;
    m_db.rollback();
    // The same user's claim elsewhere may have won: theirs is the one code they get.
    if (const QVariant code = mine(); code.isValid())
        return code.toString();
    *failed = true;
    return {};
}

QJsonObject GiftOperations::mycardstrlist(const ServiceRequest &request)
{
    QString refusal;
    const std::optional<AccountStore::User> user = m_accounts.signedIn(request, &refusal);
    if (!user)
        return ReplyEnvelope::refuse(refusal);
    // Newest claim first.
    QSqlQuery query = m_db.run(
        QStringLiteral("SELECT %1, c.code FROM gift_codes c JOIN gift_packs p ON p.cardid = c.cardid"
                       " JOIN games g ON g.id = p.game WHERE c.uid = ? ORDER BY c.claimed_at DESC, c.id DESC")
            .arg(QLatin1String(PackColumns)),
        {user->uid});
    // The query above joins games without the hidden filter that cardlist uses, so codes from
    // hidden games stay listed. c.id orders claims stamped in the same millisecond.
    const GameRecords games(m_db, request.baseUrl());
    QJsonArray packs;
    while (query.next()) {
        QJsonObject pack = giftJson(query, games);
        // Unlike cardlist, each pack here also carries the user's code, and the reply is the bare
        // array.
        pack.insert(QStringLiteral("card"), query.value(QStringLiteral("code")).toString());
        packs.append(pack);
    }
    return ReplyEnvelope::ok(packs);
}
