/*
 * Describes a game record as a Qt gadget whose properties each name a JSON key, so
 * RecordMapping::fill can set every field from a server object by walking the meta-object. All
 * fields are text: numbers that arrive in the JSON become decimal text, and a missing key or null
 * leaves the field empty. The only key filled under another name is "id", which goes to gid.
 */
#pragma once

#include "RecordMapping.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// A game of either catalogue, also a mobile server opening. Filled from JSON with "id" going to gid.
struct GameModel
{
    // Q_GADGET supplies staticMetaObject without making this a QObject; fill finds fields only
    // through these MEMBER properties, so a field added without its Q_PROPERTY line would stay
    // empty after filling.
    Q_GADGET
    Q_PROPERTY(QString apkdir MEMBER apkdir)
    Q_PROPERTY(QString app_discount MEMBER app_discount)
    Q_PROPERTY(QString app_rate MEMBER app_rate)
    Q_PROPERTY(QString client_type MEMBER client_type)
    Q_PROPERTY(QString dc_expiry MEMBER dc_expiry)
    Q_PROPERTY(QString dc_rate MEMBER dc_rate)
    Q_PROPERTY(QString discount MEMBER discount)
    Q_PROPERTY(QString gamedes MEMBER gamedes)
    Q_PROPERTY(QString gameicon MEMBER gameicon)
    Q_PROPERTY(QString gameid MEMBER gameid)
    Q_PROPERTY(QString gamename MEMBER gamename)
    Q_PROPERTY(QString gameshort MEMBER gameshort)
    Q_PROPERTY(QString genre_name MEMBER genre_name)
    Q_PROPERTY(QString genrename MEMBER genrename)
    Q_PROPERTY(QString h5url MEMBER h5url)
    Q_PROPERTY(QString gid MEMBER gid)
    Q_PROPERTY(QString iosdir MEMBER iosdir)
    Q_PROPERTY(QString is_del MEMBER is_del)
    Q_PROPERTY(QString is_pingbi MEMBER is_pingbi)
    Q_PROPERTY(QString is_trade MEMBER is_trade)
    Q_PROPERTY(QString plat_id MEMBER plat_id)
    Q_PROPERTY(QString rate MEMBER rate)
    Q_PROPERTY(QString showinapp MEMBER showinapp)
    Q_PROPERTY(QString sort MEMBER sort)
    Q_PROPERTY(QString f_size MEMBER f_size)
    Q_PROPERTY(QString screenshot1 MEMBER screenshot1)
    Q_PROPERTY(QString screenshot2 MEMBER screenshot2)
    Q_PROPERTY(QString screenshot3 MEMBER screenshot3)
    Q_PROPERTY(QString begintime MEMBER begintime)
    Q_PROPERTY(QString serverid MEMBER serverid)
    Q_PROPERTY(QString shoufa MEMBER shoufa)

public:
    QString apkdir;
    QString app_discount;
    QString app_rate;
    QString client_type;
    QString dc_expiry;
    QString dc_rate;
    QString discount;
    QString gamedes;
    QString gameicon;
    QString gameid;
    QString gamename;
    QString gameshort;
    QString genre_name;
    QString genrename;
    QString h5url;
    QString gid;
    QString iosdir;
    QString is_del;
    QString is_pingbi;
    QString is_trade;
    QString plat_id;
    QString rate;
    QString showinapp;
    QString sort;
    QString f_size;
    QString screenshot1;
    QString screenshot2;
    QString screenshot3;
    QString begintime;
    QString serverid;
    QString shoufa;

    // JSON keys that fill a field of another name.
    [[nodiscard]] static QHash<QString, QString> mj_replacedKeyFromPropertyName()
    {
        // The key is the field and the value is the JSON key; fill looks a field up here and
        // otherwise uses the field's own name, so {"id": 42} sets gid to "42".
        return {{QStringLiteral("gid"), QStringLiteral("id")}};
    }

    [[nodiscard]] static GameModel modelWithDict(const QJsonObject &dict)
    {
        GameModel model;
        RecordMapping::fill(&model, staticMetaObject, dict, mj_replacedKeyFromPropertyName());
        return model;
    }
    // The defaulted equality compares every field in declaration order.
    friend bool operator==(const GameModel &, const GameModel &) = default;
};
// Registers the type so it can be held in a QVariant.
Q_DECLARE_METATYPE(GameModel)
