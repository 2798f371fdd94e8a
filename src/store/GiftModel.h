/*
 * A gift pack or claimed code filled by RecordMapping::fill from a JSON object whose keys match
 * the property names exactly; an absent key leaves its field empty, and numeric values become
 * decimal text.
 */
#pragma once

#include "RecordMapping.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// A gift pack, or an activation code the user has claimed.
struct GiftModel
{
    Q_GADGET
    Q_PROPERTY(QString cardid MEMBER cardid)
    Q_PROPERTY(QString cardname MEMBER cardname)
    Q_PROPERTY(QString gameicon MEMBER gameicon)
    Q_PROPERTY(QString gameid MEMBER gameid)
    Q_PROPERTY(QString gamename MEMBER gamename)
    Q_PROPERTY(QString youxiaoqi MEMBER youxiaoqi)
    Q_PROPERTY(QString card MEMBER card)

public:
    QString cardid;
    QString cardname;
    QString gameicon;
    QString gameid;
    QString gamename;
    QString youxiaoqi;
    QString card;

    [[nodiscard]] static GiftModel modelWithDict(const QJsonObject &dict)
    {
        GiftModel model;
        RecordMapping::fill(&model, staticMetaObject, dict);
        return model;
    }
    friend bool operator==(const GiftModel &, const GiftModel &) = default;
};
// Registered so a GiftModel can travel in a QVariant.
Q_DECLARE_METATYPE(GiftModel)
