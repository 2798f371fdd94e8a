#pragma once

#include "app/platform/OpeningReminders.h"
#include "store/GameModel.h"
#include "store/H5ServerModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What a schedule row shows of one server opening, from either kind of record: the icon, the
// game's name, the opening time of day in the device's time zone, and "%@服".
class OperServerCell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasRecord READ hasRecord NOTIFY cellChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY cellChanged)
    Q_PROPERTY(QString name READ name NOTIFY cellChanged)
    Q_PROPERTY(QString timeText READ timeText NOTIFY cellChanged)
    Q_PROPERTY(QString serverText READ serverText NOTIFY cellChanged)

public:
    explicit OperServerCell(QObject *parent = nullptr);

    Q_INVOKABLE void setCellData(const GameModel &model); // a mobile game's opening
    Q_INVOKABLE void setCellData1(const H5ServerModel &model); // an H5 game's opening
    // Either of the two, by the kind of record it holds; anything else leaves the row as it is.
    Q_INVOKABLE void show(const QVariant &record);

    [[nodiscard]] bool hasRecord() const { return m_hasRecord; }
    [[nodiscard]] QString icon() const { return m_icon; }
    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] QString timeText() const;
    [[nodiscard]] QString serverText() const { return m_hasRecord ? tr("%1服").arg(m_serverid) : QString(); }

    // The opening a record stands for, as its reminder names it.
    [[nodiscard]] static OpeningReminders::Opening openingOf(const GameModel &model);
    [[nodiscard]] static OpeningReminders::Opening openingOf(const H5ServerModel &model);

Q_SIGNALS:
    void cellChanged();

private:
    void fill(const QString &icon, const QString &name, const QString &time, const QString &serverid);

    bool m_hasRecord = false;
    QString m_icon;
    QString m_name;
    qint32 m_time = 0;
    QString m_serverid;
};
