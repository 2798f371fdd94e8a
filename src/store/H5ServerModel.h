#pragma once

#include "RecordMapping.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// A server opening of an H5 game. Filled from JSON with "id" going to gid.
struct H5ServerModel
{
    Q_GADGET
    Q_PROPERTY(QString game MEMBER game)
    Q_PROPERTY(QString gameid MEMBER gameid)
    Q_PROPERTY(QString gid MEMBER gid)
    Q_PROPERTY(QString pic MEMBER pic)
    Q_PROPERTY(QString serverid MEMBER serverid)
    Q_PROPERTY(QString times MEMBER times)
    Q_PROPERTY(QString type MEMBER type)

public:
    QString game;
    QString gameid;
    QString gid;
    QString pic;
    QString serverid;
    QString times;
    QString type;

    // JSON keys that fill a field of another name.
    [[nodiscard]] static QHash<QString, QString> mj_replacedKeyFromPropertyName()
    {
        return {{QStringLiteral("gid"), QStringLiteral("id")}};
    }

    [[nodiscard]] static H5ServerModel modelWithDict(const QJsonObject &dict)
    {
        H5ServerModel model;
        RecordMapping::fill(&model, staticMetaObject, dict, mj_replacedKeyFromPropertyName());
        return model;
    }
    friend bool operator==(const H5ServerModel &, const H5ServerModel &) = default;
};
Q_DECLARE_METATYPE(H5ServerModel)
