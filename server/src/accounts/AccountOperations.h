#pragma once

#include "AccountStore.h"
#include "PasswordWork.h"
#include "Throttles.h"
#include "VerificationCodes.h"
#include "protocol/OperationTable.h"

class ServiceDatabase;

// The account operations: register, login, getVeriCode, get_pwd, modify_pwd and
// user_bound_mobile. SMS codes are written to the service log in place of a text message.
// Those that derive a password answer once the derivation, on a worker thread, is done.
class AccountOperations
{
public:
    static constexpr int RegistrationsPerHour = 5; // from one client address
    static constexpr int RegistrationsPerDay = 20;

    // `throttleMinute`: seconds in a minute of the guessing limits; `sessionSeconds`: a token's lifetime.
    // Refusals by the limits are counted in `tally` when there is one.
    explicit AccountOperations(ServiceDatabase &db, int throttleMinute = 60,
                               qint64 sessionSeconds = AccountStore::DefaultSessionSeconds,
                               ThrottleTally *tally = nullptr);
    void addTo(OperationTable &table);
    // Password derivations started so far.
    [[nodiscard]] int derivations() const { return m_passwords.derivations(); }

private:
    QFuture<QJsonObject> registerUser(const ServiceRequest &request);
    QFuture<QJsonObject> login(const ServiceRequest &request);
    QJsonObject getVeriCode(const ServiceRequest &request);
    QFuture<QJsonObject> getPwd(const ServiceRequest &request);
    QFuture<QJsonObject> modifyPwd(const ServiceRequest &request);
    // Stores the new password; the reply says whether it was.
    QFuture<QJsonObject> replacePassword(const AccountStore::User &user, const QString &password);
    QJsonObject userBoundMobile(const ServiceRequest &request);
    // A reply carrying the user and a fresh session token.
    QJsonObject signIn(const AccountStore::User &user);
    QJsonObject sendCode(const ServiceRequest &request, const QString &purpose, const QString &target,
                         const QString &mobile, const QString &username);
    // The code check's refusal, or an empty text when the code was right.
    QString codeRefusal(const QString &purpose, const QString &target, const QString &code);

    AccountStore m_accounts;
    Throttles m_throttles;
    VerificationCodes m_codes;
    PasswordWork m_passwords;
};
