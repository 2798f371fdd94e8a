/*
 * Turns one opening record, of either the mobile or the H5 kind, into the fields a schedule row
 * shows. It also builds the Opening that a reminder is keyed by. Both paths read the time through
 * secondsOf, so the row's time and the reminder's key come from the same reading. show() chooses
 * the path by the type held in the QVariant.
 */
#include "OperServerCell.h"

#include "app/platform/ToolClass.h"
#include "catalogue/CatalogueCodes.h"
#include "store/RecordMapping.h"

namespace {
// The record's time text read like any number in a reply ("1717160400.0" is 1717160400),
// so the time shown and the reminder's key name the same second.
qint32 secondsOf(const QString &time)
{
    return RecordMapping::integerOfText(time);
}
} // namespace

OperServerCell::OperServerCell(QObject *parent)
    : QObject(parent)
{
}

void OperServerCell::setCellData(const GameModel &model)
{
    fill(model.gameicon, model.gamename, model.begintime, model.serverid);
}

void OperServerCell::setCellData1(const H5ServerModel &model)
{
    fill(model.pic, model.game, model.times, model.serverid);
}

void OperServerCell::show(const QVariant &record)
{
    if (record.metaType() == QMetaType::fromType<GameModel>())
        setCellData(record.value<GameModel>());
    else if (record.metaType() == QMetaType::fromType<H5ServerModel>())
        setCellData1(record.value<H5ServerModel>());
}

QString OperServerCell::timeText() const
{
    // Before any record has been shown, the row has no time text. After that, the stored seconds
    // are formatted as hours, minutes and seconds.
    return m_hasRecord ? ToolClass::getDateFromTimestamp(m_time, QStringLiteral("HH:mm:ss")) : QString();
}

OpeningReminders::Opening OperServerCell::openingOf(const GameModel &model)
{
    return OpeningReminders::Opening::of(CatalogueCodes::MobilePlatform.toInt(), model.gameid, model.gamename,
                                         model.serverid, secondsOf(model.begintime));
}

OpeningReminders::Opening OperServerCell::openingOf(const H5ServerModel &model)
{
    return OpeningReminders::Opening::of(CatalogueCodes::H5Platform.toInt(), model.gameid, model.game, model.serverid,
                                         secondsOf(model.times));
}

void OperServerCell::fill(const QString &icon, const QString &name, const QString &time, const QString &serverid)
{
    // All fields are set before the one cellChanged signal, so bindings never see a row that is
    // half replaced.
    m_hasRecord = true;
    m_icon = icon;
    m_name = name;
    m_time = secondsOf(time);
    m_serverid = serverid;
    Q_EMIT cellChanged();
}
