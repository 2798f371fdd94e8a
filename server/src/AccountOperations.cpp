/*
 * Answers the six account operations and adds them to an OperationTable. Each handler checks its
 * input first and refuses at once, either with a plain reply or with a ready future. For register,
 * login, get_pwd and modify_pwd, the password work then goes to m_passwords, and the reply is
 * finished in a continuation run on that object's thread. Accounts, sessions and bound numbers go
 * through m_accounts; one-time codes go through m_codes, keyed by a purpose and a target. A
 * successful register or login ends in signIn, which opens a session and puts its token in the
 * reply.
 */
#include "AccountOperations.h"

#include "InputRules.h"
#include "ReplyEnvelope.h"
#include "ServiceLog.h"
#include "service/AppConfig.h"

namespace {
// These purposes are given to m_codes on both issue and use, so a code is checked against the flow
// that asked for it. sendCode also picks its log label by comparing with Recover.
const QString Recover = QStringLiteral("recover");
const QString Bind = QStringLiteral("bind");
const QString NoSuchAccount = QStringLiteral("该账号不存在");
const QString BadMobile = QStringLiteral("请输入正确的11位手机号码");
const QString MobileTaken = QStringLiteral("该手机号已绑定其他账号");
const QString NameTaken = QStringLiteral("该用户名已被注册");

QJsonObject failure()
{
    return ReplyEnvelope::refuse(QString::fromUtf8(ReplyEnvelope::InternalError));
}

// Lets the deferred operations refuse before any derivation starts, since their callers expect a
// future.
QFuture<QJsonObject> refusedNow(const QString &msg)
{
    return QtFuture::makeReadyFuture(ReplyEnvelope::refuse(msg));
}
} // namespace

AccountOperations::AccountOperations(ServiceDatabase &db)
    : m_accounts(db)
    , m_codes(db)
{
}

void AccountOperations::addTo(OperationTable &table)
{
    // Operations that derive passwords are added as deferred and return futures; getVeriCode and
    // user_bound_mobile answer at once.
    table.addDeferred(QStringLiteral("register"), [this](const ServiceRequest &r) { return registerUser(r); });
    table.addDeferred(QStringLiteral("login"), [this](const ServiceRequest &r) { return login(r); });
    table.add(QStringLiteral("getVeriCode"), [this](const ServiceRequest &r) { return getVeriCode(r); });
    table.addDeferred(QStringLiteral("get_pwd"), [this](const ServiceRequest &r) { return getPwd(r); });
    table.addDeferred(QStringLiteral("modify_pwd"), [this](const ServiceRequest &r) { return modifyPwd(r); });
    table.add(QStringLiteral("user_bound_mobile"), [this](const ServiceRequest &r) { return userBoundMobile(r); });
}

QJsonObject AccountOperations::signIn(const AccountStore::User &user)
{
    // An empty token means no session could be opened. That becomes the internal-error refusal
    // rather than a reply without a token.
    const QString token = m_accounts.openSession(user);
    return token.isEmpty() ? failure() : ReplyEnvelope::ok(AccountStore::userJson(user, token));
}

QFuture<QJsonObject> AccountOperations::registerUser(const ServiceRequest &request)
{
    const QString username = request.text(QStringLiteral("username"));
    const QString password = request.text(QStringLiteral("password"));
    // The cheap checks run first, so rejected input never costs a derivation. The taken-name check
    // is repeated after the derivation, in the continuation.
    if (const QString problem = InputRules::usernameProblem(username); !problem.isEmpty())
        return refusedNow(problem);
    if (const QString problem = InputRules::passwordProblem(password); !problem.isEmpty())
        return refusedNow(problem);
    if (password != request.text(QStringLiteral("password1")))
        return refusedNow(QStringLiteral("两次输入的密码不一致"));
    if (m_accounts.find(username))
        return refusedNow(NameTaken);
    QString channel = request.text(QStringLiteral("tgid"));
    if (channel.isEmpty())
        channel = QString::fromLatin1(AppConfig::DefaultChannel);
    return m_passwords.protect(password).then(
        &m_passwords, [this, username, channel](const Secrets::StoredPassword &kept) {
            // Another registration may have taken the name while the password was derived.
            if (m_accounts.find(username))
                return ReplyEnvelope::refuse(NameTaken);
            // When the store write fails, create yields no user, and that is reported as an
            // internal error.
            const std::optional<AccountStore::User> user = m_accounts.create(username, kept, channel);
            return user ? signIn(*user) : failure();
        });
}

QFuture<QJsonObject> AccountOperations::login(const ServiceRequest &request)
{
    const QString username = request.text(QStringLiteral("username"));
    const QString password = request.text(QStringLiteral("password"));
    if (username.isEmpty())
        return refusedNow(QStringLiteral("请输入用户名"));
    if (password.isEmpty())
        return refusedNow(QStringLiteral("请输入密码"));
    const std::optional<AccountStore::User> user = m_accounts.find(username);
    // An unknown name leaves kept empty, so matches runs its decoy derivation and the refusal
    // takes as long as for a known name.
    const std::optional<Secrets::StoredPassword> kept = user ? m_accounts.storedPassword(*user) : std::nullopt;
    // *user is dereferenced only when matches is true. PasswordWork reports true only when
    // something was stored, so user is always set there.
    return m_passwords.matches(password, kept).then(&m_passwords, [this, user](bool matches) {
        // One message for both cases, so a refusal does not tell which names exist.
        return matches ? signIn(*user) : ReplyEnvelope::refuse(QStringLiteral("用户名或密码错误"));
    });
}

QFuture<QJsonObject> AccountOperations::replacePassword(const AccountStore::User &user, const QString &password)
{
    return m_passwords.protect(password).then(&m_passwords, [this, user](const Secrets::StoredPassword &kept) {
        return m_accounts.setPassword(user, kept) ? ReplyEnvelope::ok(QJsonValue::Null) : failure();
    });
}

// target keys the code and mobile is where it goes. username only labels the log line and is empty
// for binding. An empty code from issue becomes the internal-error refusal.
QJsonObject AccountOperations::sendCode(const QString &purpose, const QString &target, const QString &mobile,
                                        const QString &username)
{
    const QString code = m_codes.issue(purpose, target);
    if (code.isEmpty())
        return failure();
    ServiceLog::sms(mobile, username, code,
                    purpose == Recover ? QStringLiteral("找回密码") : QStringLiteral("绑定手机"));
    return ReplyEnvelope::ok(QJsonValue::Null);
}

QJsonObject AccountOperations::getVeriCode(const ServiceRequest &request)
{
    // Recovery names the account (its bound phone gets the code); binding names only the new number.
    const QString username = request.decoded(QStringLiteral("username")).trimmed();
    if (!username.isEmpty()) {
        const std::optional<AccountStore::User> user = m_accounts.find(username);
        if (!user)
            return ReplyEnvelope::refuse(NoSuchAccount);
        if (user->mob.isEmpty())
            return ReplyEnvelope::refuse(QStringLiteral("该账号未绑定手机号，无法找回密码"));
        return sendCode(Recover, user->username, user->mob, user->username);
    }
    const QString mobile = request.text(QStringLiteral("mobile")).trimmed();
    if (!InputRules::isMobile(mobile))
        return ReplyEnvelope::refuse(BadMobile);
    // Any holder of the number is refused here, the caller's own account included.
    // userBoundMobile, by contrast, lets a user bind again the number it already holds.
    if (m_accounts.findByMobile(mobile))
        return ReplyEnvelope::refuse(MobileTaken);
    return sendCode(Bind, mobile, mobile, {});
}

QFuture<QJsonObject> AccountOperations::getPwd(const ServiceRequest &request)
{
    const QString username = request.decoded(QStringLiteral("username")).trimmed();
    const QString password = request.text(QStringLiteral("password"));
    const std::optional<AccountStore::User> user = m_accounts.find(username);
    // When no user is found, an empty name gets the ask-for-a-name refusal and any other name gets
    // the no-such-account one.
    if (!user)
        return refusedNow(username.isEmpty() ? QStringLiteral("请输入用户名") : NoSuchAccount);
    if (const QString problem = InputRules::passwordProblem(password); !problem.isEmpty())
        return refusedNow(problem);
    // The code is checked only after the name and the new password pass. It is keyed by the stored
    // username rather than the typed one.
    const auto check = m_codes.use(Recover, user->username, request.text(QStringLiteral("code")).trimmed());
    if (check != VerificationCodes::Check::Ok)
        return refusedNow(VerificationCodes::message(check));
    return replacePassword(*user, password);
}

QFuture<QJsonObject> AccountOperations::modifyPwd(const ServiceRequest &request)
{
    QString refusal;
    const std::optional<AccountStore::User> user = m_accounts.signedIn(request, &refusal);
    // When signedIn yields no user, the reason it wrote into refusal becomes the reply.
    if (!user)
        return refusedNow(refusal);
    const QString password = request.text(QStringLiteral("password"));
    // The new password's problem is worked out now but reported only after the old password
    // matches. So a wrong old password is refused as such even when the new one is also invalid.
    const QString problem = InputRules::passwordProblem(password);
    // Every branch of the continuation returns a future, so unwrap flattens the nested future. The
    // user is copied into the continuation because the optional is local.
    return m_passwords.matches(request.text(QStringLiteral("oldpassword")), m_accounts.storedPassword(*user))
        .then(&m_passwords,
              [this, user = *user, password, problem](bool matches) {
                  if (!matches)
                      return refusedNow(QStringLiteral("当前密码错误"));
                  if (!problem.isEmpty())
                      return refusedNow(problem);
                  // Ends every session, this one included: the client logs in again with the new password.
                  return replacePassword(user, password);
              })
        .unwrap();
}

QJsonObject AccountOperations::userBoundMobile(const ServiceRequest &request)
{
    QString refusal;
    const std::optional<AccountStore::User> user = m_accounts.signedIn(request, &refusal);
    if (!user)
        return ReplyEnvelope::refuse(refusal);
    const QString mobile = request.text(QStringLiteral("mobile")).trimmed();
    if (!InputRules::isMobile(mobile))
        return ReplyEnvelope::refuse(BadMobile);
    const std::optional<AccountStore::User> holder = m_accounts.findByMobile(mobile);
    // A number already bound to this same account passes, so binding it again needs only a valid
    // code.
    if (holder && holder->uid != user->uid)
        return ReplyEnvelope::refuse(MobileTaken);
    const auto check = m_codes.use(Bind, mobile, request.text(QStringLiteral("code")).trimmed());
    if (check != VerificationCodes::Check::Ok)
        return ReplyEnvelope::refuse(VerificationCodes::message(check));
    return m_accounts.setMobile(*user, mobile) ? ReplyEnvelope::ok(QJsonValue::Null) : failure();
}
