#include "AccountOperations.h"

#include "InputRules.h"
#include "protocol/ReplyEnvelope.h"
#include "protocol/ServiceLog.h"
#include "service/AppConfig.h"

namespace {
const QString Recover = QStringLiteral("recover");
const QString Bind = QStringLiteral("bind");
// Recovery by name says the same whether the name is unknown or has no phone, as login
// does not tell a wrong name from a wrong password.
const QString CannotRecover = QStringLiteral("该账号不存在或未绑定手机号，无法找回密码");
const QString Busy = QStringLiteral("请求过于频繁，请稍后再试");
const QString BadMobile = QStringLiteral("请输入正确的11位手机号码");
const QString MobileTaken = QStringLiteral("该手机号已绑定其他账号");
const QString NameTaken = QStringLiteral("该用户名已被注册");

QJsonObject failure()
{
    return ReplyEnvelope::refuse(QString::fromUtf8(ReplyEnvelope::InternalError));
}

QFuture<QJsonObject> refusedNow(const QString &msg)
{
    return QtFuture::makeReadyFuture(ReplyEnvelope::refuse(msg));
}
} // namespace

AccountOperations::AccountOperations(ServiceDatabase &db, int throttleMinute, qint64 sessionSeconds,
                                     ThrottleTally *tally)
    : m_accounts(db, sessionSeconds)
    , m_throttles(db, throttleMinute, tally)
    , m_codes(db, m_throttles.dayEnd(0))
{
}

void AccountOperations::addTo(OperationTable &table)
{
    table.addDeferred(QStringLiteral("register"), [this](const ServiceRequest &r) { return registerUser(r); });
    table.addDeferred(QStringLiteral("login"), [this](const ServiceRequest &r) { return login(r); });
    table.add(QStringLiteral("getVeriCode"), [this](const ServiceRequest &r) { return getVeriCode(r); });
    table.addDeferred(QStringLiteral("get_pwd"), [this](const ServiceRequest &r) { return getPwd(r); });
    table.addDeferred(QStringLiteral("modify_pwd"), [this](const ServiceRequest &r) { return modifyPwd(r); });
    table.add(QStringLiteral("user_bound_mobile"), [this](const ServiceRequest &r) { return userBoundMobile(r); });
}

QJsonObject AccountOperations::signIn(const AccountStore::User &user)
{
    const QString token = m_accounts.openSession(user);
    return token.isEmpty() ? failure() : ReplyEnvelope::ok(AccountStore::userJson(user, token));
}

QFuture<QJsonObject> AccountOperations::registerUser(const ServiceRequest &request)
{
    const QString username = request.text(QStringLiteral("username"));
    const QString password = request.text(QStringLiteral("password"));
    if (const QString problem = InputRules::usernameProblem(username); !problem.isEmpty())
        return refusedNow(problem);
    if (const QString problem = InputRules::passwordProblem(password); !problem.isEmpty())
        return refusedNow(problem);
    if (password != request.text(QStringLiteral("password1")))
        return refusedNow(QStringLiteral("两次输入的密码不一致"));
    if (m_accounts.nameTaken(username))
        return refusedNow(NameTaken);
    if (!m_passwords.hasRoomFor(request.clientAddress()))
        return refusedNow(Busy);
    // A few accounts an hour from one address, more over a day: enough for a family or an
    // office behind one address, too few to farm accounts for gift codes.
    const std::optional<qint64> wait = m_throttles.take(QStringLiteral("register"), request.clientAddress(),
                                                        {{RegistrationsPerHour, 60}, {RegistrationsPerDay, 24 * 60}});
    if (!wait)
        return QtFuture::makeReadyFuture(failure());
    if (*wait > 0)
        return refusedNow(QStringLiteral("注册过于频繁，请 ") + m_throttles.wholeMinutes(*wait)
                          + QStringLiteral(" 分钟后再试"));
    QString channel = request.text(QStringLiteral("tgid"));
    if (channel.isEmpty())
        channel = QString::fromLatin1(AppConfig::DefaultChannel);
    return m_passwords.protect(password, request.clientAddress())
        .then(&m_passwords,
              [this, username, channel, client = request.clientAddress()](const Secrets::StoredPassword &kept) {
                  // Another registration may have taken the name while the password was derived.
                  if (m_accounts.nameTaken(username))
                      return ReplyEnvelope::refuse(NameTaken);
                  const std::optional<AccountStore::User> user = m_accounts.create(username, kept, channel);
                  if (!user)
                      return failure();
                  m_throttles.rememberAddress(user->uid, client);
                  return signIn(*user);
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
    const QString client = request.clientAddress();
    const std::optional<AccountStore::User> user = m_accounts.find(username);
    // The owner's own devices pass a block on the whole account: an address that has logged
    // in to it before, or a request that carries one of its tokens.
    const bool owner = user
                       && (m_throttles.isKnownAddress(user->uid, client)
                           || m_accounts.authenticate(username, request.text(QStringLiteral("token"))).has_value());
    if (!m_passwords.hasRoomFor(client))
        return refusedNow(Busy);
    // Counted before the derivation, so guesses sent at once are counted as if one by one.
    // Blocked names are checked whether they exist or not, so a block does not tell either.
    const std::optional<qint64> wait = m_throttles.reserveLogin(username, client, owner);
    if (!wait)
        return QtFuture::makeReadyFuture(failure());
    if (*wait > 0)
        return refusedNow(m_throttles.tooManyAttempts(*wait));
    const std::optional<Secrets::StoredPassword> kept = user ? m_accounts.storedPassword(*user) : std::nullopt;
    return m_passwords.matches(password, kept, client).then(&m_passwords, [this, user, client](bool matches) {
        if (!matches) {
            // One message for both cases, so a refusal does not tell which names exist.
            return ReplyEnvelope::refuse(QStringLiteral("用户名或密码错误"));
        }
        // Told only to whoever knows the password.
        if (m_accounts.isLocked(*user))
            return ReplyEnvelope::refuse(QStringLiteral("该账号已被停用，请联系客服"));
        m_throttles.loginSucceeded(user->uid, user->username, client);
        return signIn(*user);
    });
}

QFuture<QJsonObject> AccountOperations::replacePassword(const AccountStore::User &user, const QString &password)
{
    return m_passwords.protect(password).then(&m_passwords, [this, user](const Secrets::StoredPassword &kept) {
        return m_accounts.setPassword(user, kept) ? ReplyEnvelope::ok(QJsonValue::Null) : failure();
    });
}

QJsonObject AccountOperations::sendCode(const ServiceRequest &request, const QString &purpose, const QString &target,
                                        const QString &mobile, const QString &username)
{
    if (const qint64 wait = m_throttles.codeWait(purpose, mobile, request.clientAddress()); wait > 0)
        return ReplyEnvelope::refuse(QStringLiteral("验证码发送过于频繁，请 ") + m_throttles.wholeMinutes(wait)
                                     + QStringLiteral(" 分钟后再试"));
    const QString code = m_codes.issue(purpose, target);
    if (code.isEmpty())
        return failure();
    m_throttles.codeSent(purpose, mobile, request.clientAddress());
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
        if (!user || user->mob.isEmpty())
            return ReplyEnvelope::refuse(CannotRecover);
        return sendCode(request, Recover, user->username, user->mob, user->username);
    }
    const QString mobile = request.text(QStringLiteral("mobile")).trimmed();
    if (!InputRules::isMobile(mobile))
        return ReplyEnvelope::refuse(BadMobile);
    if (m_accounts.findByMobile(mobile))
        return ReplyEnvelope::refuse(MobileTaken);
    return sendCode(request, Bind, mobile, mobile, {});
}

QString AccountOperations::codeRefusal(const QString &purpose, const QString &target, const QString &code)
{
    qint64 wait = 0;
    const VerificationCodes::Check check = m_codes.use(purpose, target, code, &wait);
    if (check == VerificationCodes::Check::TooManyTries)
        return VerificationCodes::message(check) + QStringLiteral("，请 ") + m_throttles.wholeMinutes(wait)
               + QStringLiteral(" 分钟后再试");
    return VerificationCodes::message(check);
}

QFuture<QJsonObject> AccountOperations::getPwd(const ServiceRequest &request)
{
    const QString username = request.decoded(QStringLiteral("username")).trimmed();
    const QString password = request.text(QStringLiteral("password"));
    if (username.isEmpty())
        return refusedNow(QStringLiteral("请输入用户名"));
    if (const QString problem = InputRules::passwordProblem(password); !problem.isEmpty())
        return refusedNow(problem);
    // An unknown name has no code, and hears what a known one without a code hears.
    const std::optional<AccountStore::User> user = m_accounts.find(username);
    if (!user)
        return refusedNow(VerificationCodes::message(VerificationCodes::Check::Missing));
    if (const QString refusal = codeRefusal(Recover, user->username, request.text(QStringLiteral("code")).trimmed());
        !refusal.isEmpty())
        return refusedNow(refusal);
    if (!m_passwords.hasRoomFor(request.clientAddress()))
        return refusedNow(Busy);
    return replacePassword(*user, password);
}

QFuture<QJsonObject> AccountOperations::modifyPwd(const ServiceRequest &request)
{
    QString refusal;
    const std::optional<AccountStore::User> user = m_accounts.signedIn(request, &refusal);
    if (!user)
        return refusedNow(refusal);
    const QString password = request.text(QStringLiteral("password"));
    const QString problem = InputRules::passwordProblem(password);
    const QString client = request.clientAddress();
    if (!m_passwords.hasRoomFor(client))
        return refusedNow(Busy);
    // The old password is a password check like a login's, and counts with them: a stolen
    // token does not buy guesses. The token shows the owner, so only this address is slowed.
    const std::optional<qint64> wait = m_throttles.reserveLogin(user->username, client, true);
    if (!wait)
        return QtFuture::makeReadyFuture(failure());
    if (*wait > 0)
        return refusedNow(m_throttles.tooManyAttempts(*wait));
    return m_passwords.matches(request.text(QStringLiteral("oldpassword")), m_accounts.storedPassword(*user), client)
        .then(&m_passwords,
              [this, user = *user, password, problem, client](bool matches) {
                  if (!matches)
                      return refusedNow(QStringLiteral("当前密码错误"));
                  m_throttles.loginSucceeded(user.uid, user.username, client);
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
    if (holder && holder->uid != user->uid)
        return ReplyEnvelope::refuse(MobileTaken);
    if (const QString refusal = codeRefusal(Bind, mobile, request.text(QStringLiteral("code")).trimmed());
        !refusal.isEmpty())
        return ReplyEnvelope::refuse(refusal);
    return m_accounts.setMobile(*user, mobile) ? ReplyEnvelope::ok(QJsonValue::Null) : failure();
}
