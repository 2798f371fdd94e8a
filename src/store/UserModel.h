/*
 * The user record, filled from a reply's JSON and compared as a whole. modelWithDict copies the
 * reply, strips autologin and password, and lets RecordMapping::fill set the declared properties
 * through the Q_GADGET meta-object.
 */
#pragma once

#include "RecordMapping.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// The logged-in user. `autologin` and `password` are set locally, never from a reply.
struct UserModel
{
    Q_GADGET
    Q_PROPERTY(QString mob MEMBER mob)
    Q_PROPERTY(int autologin MEMBER autologin)
    Q_PROPERTY(QString token MEMBER token)
    Q_PROPERTY(int tgid MEMBER tgid)
    Q_PROPERTY(int uid MEMBER uid)
    Q_PROPERTY(QString username MEMBER username)
    Q_PROPERTY(QString password MEMBER password)

public:
    QString mob;
    int autologin = 0;
    QString token;
    int tgid = 0;
    int uid = 0;
    QString username;
    QString password;

    [[nodiscard]] static UserModel modelWithDict(const QJsonObject &dict)
    {
        UserModel model;
        // A reply never decides these two.
        QJsonObject fromReply = dict;
        // Removing from a copy leaves the caller's object untouched. A reply carrying
        // "autologin":1 still leaves the model's autologin at 0.
        fromReply.remove(QStringLiteral("autologin"));
        fromReply.remove(QStringLiteral("password"));
        RecordMapping::fill(&model, staticMetaObject, fromReply);
        return model;
    }
    // Compares all seven fields; TempData::setuserdata relies on it to skip an unchanged user.
    friend bool operator==(const UserModel &, const UserModel &) = default;
};
Q_DECLARE_METATYPE(UserModel)
