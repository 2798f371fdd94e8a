#pragma once

#include "RawHttpClient.h"
#include "ServiceProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <functional>
#include <memory>

// What the tests of the service's limits share: one service, and operations sent to it from
// client addresses of the test's choosing (any 127.x.y.z is this machine), so the limits one
// test function reaches hold up no other.
class ClientAddressTest : public QObject
{
protected:
    ServiceProcess m_service;

    // Ends a broken run only. With the second wait QTRY makes to tell how late an outcome
    // came, it stays within Qt Test's five minutes for one test function.
    static constexpr int AnswerMs = 60000;

    static QJsonObject envelope(const QByteArray &answer) { return RawHttpClient::envelope(answer); }

    RawHttpClient *client(const QString &from, const QByteArray &request = {}, ServiceProcess *service = nullptr)
    {
        auto *raw = new RawHttpClient(this);
        raw->connectTo((service ? service : &m_service)->url(), QHostAddress(from));
        if (!request.isEmpty())
            raw->send(request);
        return raw;
    }

    static QByteArray operation(const QString &paramText)
    {
        return RawHttpClient::post(RawHttpClient::envelopeBody(paramText));
    }

    // One request from a client address to `to`, and its reply envelope (empty when none came).
    QJsonObject answerTo(const QUrl &to, const QString &from, const QByteArray &request)
    {
        return RawHttpClient::exchange(to, QHostAddress(from), request, AnswerMs);
    }

    // One operation from a client address, and its reply envelope (empty when none came).
    QJsonObject call(const QString &from, const QString &paramText, ServiceProcess *service = nullptr)
    {
        return answerTo((service ? service : &m_service)->url(), from, operation(paramText));
    }

    static QString msg(const QJsonObject &reply) { return reply.value("msg").toString(); }
    static bool isOk(const QJsonObject &reply) { return reply.value("state").toString() == QLatin1String("ok"); }

    QJsonObject login(const QString &from, const QString &name, const QString &password,
                      ServiceProcess *service = nullptr)
    {
        return call(from, QString("api=login&password=%1&tgid=8999&username=%2").arg(password, name), service);
    }

    // The token of a new account.
    QString registered(const QString &from, const QString &name, const QString &password)
    {
        return call(from, QString("api=register&password=%1&password1=%1&tgid=8999&username=%2").arg(password, name))
            .value("data")
            .toObject()
            .value("token")
            .toString();
    }

    // Repeats `ask` until its reply is ok (a limit may hold it back for a throttle minute); that reply.
    QJsonObject onceAllowed(const std::function<QJsonObject()> &ask)
    {
        QJsonObject reply;
        (void)QTest::qWaitFor(
            [&] {
                reply = ask();
                return isOk(reply);
            },
            AnswerMs);
        return reply;
    }

    QJsonObject askBindCode(const QString &from, const QString &mobile)
    {
        return call(from, QString("api=getVeriCode&mobile=%1&tgid=8999&username=").arg(mobile));
    }

    static QString masked(const QString &mobile) { return mobile.left(3) + "****" + mobile.mid(7); }
};
