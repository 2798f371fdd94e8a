/*
 * Serves three client operations by name: feedback, the version announcement and the sharing
 * texts. addTo binds each name to a lambda that captures this, so the object has to outlive the
 * table it fills. Only feedback touches the database. It checks the optional account, the contact
 * fields and the content length. Then, in one transaction, it takes the per-address and per-user
 * allowances and stores the row. The other two operations build their replies from the options and
 * from the address the request reached.
 */
#include "InfoOperations.h"

#include "accounts/InputRules.h"
#include "database/ServiceDatabase.h"
#include "games/PictureMaker.h"
#include "protocol/ReplyEnvelope.h"
#include "service/AppConfig.h"

#include <QDateTime>
#include <QUrl>

InfoOperations::InfoOperations(ServiceDatabase &db, const ServiceOptions &options, ThrottleTally *tally)
    : m_db(db)
    , m_accounts(db)
    , m_throttles(db, options.throttleMinute, tally)
    , m_options(options)
{
}

void InfoOperations::addTo(OperationTable &table)
{
    table.add(QStringLiteral("my_jianyi"), [this](const ServiceRequest &r) { return myJianyi(r); });
    table.add(QStringLiteral("getversion"), [this](const ServiceRequest &r) { return getversion(r); });
    table.add(QStringLiteral("sharejson"), [this](const ServiceRequest &r) { return sharejson(r); });
}

QString InfoOperations::downloadPage(const ServiceRequest &request)
{
    // An absent or empty tgid falls back to the default channel. The channel comes from the
    // client, so it is percent-encoded before it goes into the query string.
    QString channel = request.text(QStringLiteral("tgid"));
    if (channel.isEmpty())
        channel = QString::fromLatin1(AppConfig::DefaultChannel);
    return request.baseUrl() + QStringLiteral("/index.php/index/downapp?tgid=")
           + QString::fromLatin1(QUrl::toPercentEncoding(channel));
}

QJsonObject InfoOperations::myJianyi(const ServiceRequest &request)
{
    // Feedback may be sent without an account; a named account must prove it is signed in.
    QVariant uid;
    // Only a non-empty username starts the sign-in check. Otherwise uid stays an invalid QVariant,
    // and no per-user allowance is taken below.
    if (!request.text(QStringLiteral("username")).isEmpty()) {
        QString refusal;
        const std::optional<AccountStore::User> user = m_accounts.signedIn(request, &refusal);
        if (!user)
            return ReplyEnvelope::refuse(refusal);
        uid = user->uid;
    }
    const QString mobile = request.text(QStringLiteral("mobile")).trimmed();
    const QString qq = request.text(QStringLiteral("qq")).trimmed();
    if (mobile.isEmpty() && qq.isEmpty())
        return ReplyEnvelope::refuse(QStringLiteral("请填写QQ号或手机号码，方便我们联系您"));
    if (!qq.isEmpty() && !InputRules::isQQ(qq))
        return ReplyEnvelope::refuse(QStringLiteral("QQ号格式不正确"));
    if (!mobile.isEmpty() && !InputRules::isMobile(mobile))
        return ReplyEnvelope::refuse(QStringLiteral("手机号码格式不正确"));
    const QString content = request.decoded(QStringLiteral("content")).trimmed();
    // Length is counted in UTF-16 units after trimming, so surrounding whitespace does not help
    // reach the minimum.
    if (content.size() < InputRules::MinFeedbackCharacters)
        return ReplyEnvelope::refuse(QStringLiteral("意见反馈至少需要%1个字符").arg(InputRules::MinFeedbackCharacters));
    if (content.size() > InputRules::MaxFeedbackCharacters)
        return ReplyEnvelope::refuse(QStringLiteral("意见反馈不能超过%1个字符").arg(InputRules::MaxFeedbackCharacters));
    const QJsonObject failed = ReplyEnvelope::refuse(QString::fromUtf8(ReplyEnvelope::InternalError));
    // The allowances and the insert share this transaction, so a refusal or a failed insert rolls
    // back what the allowances counted.
    if (!m_db.transaction())
        return failed;
    // Counted with what they let in, per address and, when signed in, per user too.
    const std::initializer_list<Throttles::Allowance> allowed{{FeedbackPerHour, 60},
                                                              {FeedbackPerDay, Throttles::MinutesPerDay}};
    std::optional<qint64> wait = m_throttles.take(QStringLiteral("feedback"), request.clientAddress(), allowed);
    // The per-user allowance is taken only when the address let the request in (a wait of 0) and
    // the sender is signed in.
    if (wait && *wait == 0 && uid.isValid())
        wait = m_throttles.take(QStringLiteral("feedback-user"), uid.toString(), allowed);
    // No value means the limits could not be read or written, which is answered as an internal
    // error. A positive value is the wait, shown to the client in whole minutes.
    if (!wait || *wait > 0) {
        m_db.rollback();
        return wait ? ReplyEnvelope::refuse(QStringLiteral("反馈过于频繁，请 ") + m_throttles.wholeMinutes(*wait)
                                            + QStringLiteral(" 分钟后再试"))
                    : failed;
    }
    bool ok = false;
    m_db.run(QStringLiteral("INSERT INTO feedback (uid, mobile, qq, content, created_at) VALUES (?, ?, ?, ?, ?)"),
             {uid, mobile, qq, content, QDateTime::currentSecsSinceEpoch()}, &ok);
    // A failed commit falls through to the same rollback and internal-error reply as a failed
    // insert.
    if (ok && m_db.commit())
        return ReplyEnvelope::ok(QJsonValue::Null);
    m_db.rollback();
    return failed;
}

QJsonObject InfoOperations::getversion(const ServiceRequest &request) const
{
    // "f" is the text "1" or "0", not a JSON boolean. "u" is the download page for the request's
    // channel.
    return ReplyEnvelope::ok(QJsonObject{
        {QStringLiteral("v"), m_options.version},
        {QStringLiteral("d"), QStringLiteral("新增H5小游戏“我玩过的”记录|礼包领取更快更稳定|修复若干已知问题")},
        {QStringLiteral("u"), downloadPage(request)},
        {QStringLiteral("f"), m_options.forceUpdate ? QStringLiteral("1") : QStringLiteral("0")},
    });
}

QJsonObject InfoOperations::sharejson(const ServiceRequest &request) const
{
    // The icon address is built on the request's base URL, so it follows whichever host the client
    // reached.
    return ReplyEnvelope::ok(QJsonObject{
        {QStringLiteral("icon"), request.baseUrl() + QStringLiteral("/img/") + PictureMaker::shareIconName()},
        {QStringLiteral("wxg"), QStringLiteral("Ovenda游戏盒：好玩的手游和H5小游戏都在这里")},
        {QStringLiteral("wxt"), QStringLiteral("Ovenda游戏盒")},
        {QStringLiteral("wxd"), QStringLiteral("超低折扣手游、即点即玩的H5小游戏，还有海量礼包免费领！")},
        {QStringLiteral("qqt"), QStringLiteral("Ovenda游戏盒")},
        {QStringLiteral("qqd"), QStringLiteral("我在玩Ovenda游戏盒，折扣手游和免费礼包，一起来吧！")},
        {QStringLiteral("qqzt"), QStringLiteral("Ovenda游戏盒 · 发现好游戏")},
        {QStringLiteral("qqzd"), QStringLiteral("折扣手游、H5小游戏、开服表和礼包，一个应用全搞定。")},
    });
}
