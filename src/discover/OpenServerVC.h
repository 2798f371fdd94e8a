#pragma once

#include "app/kit/BaseVC.h"
#include "app/kit/PagedList.h"
#include "app/kit/RecordListModel.h"
#include "app/platform/OpeningReminders.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The server-opening tab: today's or tomorrow's openings of the mobile or the H5 catalogue,
// each row opening its game, and a reminder to set or clear on each.
class OpenServerVC : public BaseVC
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int plat_id READ plat_id NOTIFY requestChanged)
    Q_PROPERTY(int type READ type NOTIFY requestChanged)
    Q_PROPERTY(int page READ page NOTIFY requestChanged)
    // GameModel rows on platform 2, H5ServerModel rows otherwise.
    Q_PROPERTY(RecordListModel *serverAry READ serverAry NOTIFY requestChanged)
    // The day's list comes whole in one reply.
    Q_PROPERTY(bool complete READ complete CONSTANT)
    // Whether the list shown is a stored copy, for its offline bar.
    Q_PROPERTY(ShownFrom *shownFrom READ shownFrom NOTIFY requestChanged)
    // Changes whenever a reminder is set, cleared or fired, for the bells to look again.
    Q_PROPERTY(int remindersRevision READ remindersRevision NOTIFY remindersChanged)

public:
    explicit OpenServerVC(QObject *parent = nullptr);

    [[nodiscard]] int plat_id() const { return m_plat_id; }
    [[nodiscard]] int type() const { return m_type; }
    [[nodiscard]] int page() const { return shownList()->page(); }
    [[nodiscard]] RecordListModel *serverAry() const { return shownList()->rows(); }
    [[nodiscard]] bool complete() const { return shownList()->complete(); }
    [[nodiscard]] ShownFrom *shownFrom() const { return shownList()->shown(); }
    [[nodiscard]] int remindersRevision() const { return m_remindersRevision; }
    // The reminders the bells set; the program's own unless a test hands in others.
    void setReminders(OpeningReminders *reminders);

    Q_INVOKABLE void viewDidLoad();

    Q_INVOKABLE void to_sy(); // "手游"
    Q_INVOKABLE void to_h5(); // "H5dov"
    Q_INVOKABLE void to_today(); // "今日开服"
    Q_INVOKABLE void to_tomorrow(); // "明日开服"

    Q_INVOKABLE void headerRefresh();
    // The day's list comes whole in one reply: a pull-up loads it again in place.
    Q_INVOKABLE void footerRefresh();

    Q_INVOKABLE void rowTapped(int index);
    Q_INVOKABLE void bellTapped(int index);
    [[nodiscard]] Q_INVOKABLE bool hasReminder(int index);

Q_SIGNALS:
    void requestChanged();
    void remindersChanged();

    void pushGameDetail(const QString &gid, const QString &gameid, const QString &gamename);
    void pushH5GameDetail(const QString &gamename, const QString &gid, const QString &gameid);

private:
    [[nodiscard]] bool isMobile() const { return m_plat_id == 2; }
    [[nodiscard]] PagedList *shownList() const { return isMobile() ? m_games : m_h5Servers; }
    void choosePlatform(int plat_id);
    void chooseDay(int type);
    [[nodiscard]] PagedList::Fetch fetchOpenings();
    [[nodiscard]] OpeningReminders::Opening openingAt(int index) const;

    int m_plat_id = 2;
    int m_type = 1;
    PagedList *m_games;
    PagedList *m_h5Servers;
    QPointer<OpeningReminders> m_reminders;
    QMetaObject::Connection m_remindersConnection;
    int m_remindersRevision = 0;
};
