#pragma once

#include "AccountStore.h"
#include "OperationTable.h"
#include "VerificationCodes.h"

class ServiceDatabase;

// The account operations: register, login, getVeriCode, get_pwd, modify_pwd and
// user_bound_mobile. SMS codes are written to the service log in place of a text message.
class AccountOperations
{
public:
    explicit AccountOperations(ServiceDatabase &db);
    void addTo(OperationTable &table);

private:
    QJsonObject registerUser(const ServiceRequest &request);
    QJsonObject login(const ServiceRequest &request);
    QJsonObject getVeriCode(const ServiceRequest &request);
    QJsonObject getPwd(const ServiceRequest &request);
    QJsonObject modifyPwd(const ServiceRequest &request);
    QJsonObject userBoundMobile(const ServiceRequest &request);
    // A reply carrying the user and a fresh session token.
    QJsonObject signIn(const AccountStore::User &user);
    QJsonObject sendCode(const QString &purpose, const QString &target, const QString &mobile, const QString &username);

    AccountStore m_accounts;
    VerificationCodes m_codes;
};
