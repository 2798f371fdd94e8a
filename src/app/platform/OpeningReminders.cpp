/*
 * Keeps opening reminders in a hash mirrored in the reminder table, loaded lazily on first use. A
 * single-shot timer, re-armed after every change or check, wakes at the earliest opening or within
 * a minute, and check removes each due reminder from both stores before announcing it. A clock
 * jump runs check at once.
 */
#include "OpeningReminders.h"

#include "app/platform/AppLanguage.h"
#include "app/platform/DesktopNotifier.h"
#include "app/platform/ToolClass.h"
#include "service/Installed.h"
#include "store/DBHelper.h"
#include "store/ReminderTable.h"

#include <QCoreApplication>
#include <algorithm>

namespace {
// The longest the watch sleeps: a clock set by the user or a suspended machine is noticed
// within this time.
constexpr qint64 LongestSleepMs = 60 * 1000;
} // namespace

OpeningReminders::Opening OpeningReminders::Opening::of(int plat_id, const QString &gameid, const QString &gamename,
                                                        const QString &serverid, qint64 time)
{
    // For plat_id 3, game "g1", server "s2" and time 1000 the key is "3:g1:s2:1000".
    return {QStringLiteral("%1:%2:%3:%4").arg(plat_id).arg(gameid, serverid).arg(time), gamename, serverid, time};
}

OpeningReminders::OpeningReminders(Clock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &OpeningReminders::check);
    // Dereferences clock here, so it must be non-null at construction; a jumped clock makes check
    // look again at once instead of waiting out the timer.
    connect(clock, &Clock::jumped, this, &OpeningReminders::check);
}

OpeningReminders *OpeningReminders::shared()
{
    if (OpeningReminders *installed = Installed<OpeningReminders>::get())
        return installed;
    static auto *reminders = new OpeningReminders(Clock::system(), QCoreApplication::instance());
    return reminders;
}

void OpeningReminders::start()
{
    load();
    const qint64 now = m_clock->currentSecsSinceEpoch();
    DBHelper database;
    for (auto it = m_openings.begin(); it != m_openings.end();) {
        if (it->time <= now) {
            // Removed from the table as well, so they are not loaded again on the next start.
            ReminderTable(database).removeReminder(it.key());
            it = m_openings.erase(it);
        } else {
            ++it;
        }
    }
    database.close();
    Q_EMIT changed();
    arm();
}

bool OpeningReminders::isSet(const QString &key)
{
    load();
    return m_openings.contains(key);
}

void OpeningReminders::toggle(const Opening &opening)
{
    load();
    DBHelper database;
    // An existing reminder is cleared whether or not its time has passed; only a new one is
    // refused for a past time, and that path changes nothing, so changed is not emitted.
    if (m_openings.remove(opening.key)) {
        ReminderTable(database).removeReminder(opening.key);
        ToolClass::showMessage(tr("已取消开服提醒"));
    } else if (opening.time <= m_clock->currentSecsSinceEpoch()) {
        ToolClass::showMessage(tr("该服已开服"));
        return;
    } else {
        ReminderTable(database).addReminder(opening.key, opening.gamename, opening.serverid, opening.time);
        m_openings.insert(opening.key, opening);
        ToolClass::showMessage(tr("已设置开服提醒"));
    }
    database.close();
    Q_EMIT changed();
    arm();
}

void OpeningReminders::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    DBHelper database;
    const QList<StoredReminder> rows = ReminderTable(database).getReminders();
    database.close();
    for (const StoredReminder &row : rows)
        m_openings.insert(row.key, {row.key, row.gamename, row.serverid, row.time});
}

void OpeningReminders::check()
{
    const qint64 now = m_clock->currentSecsSinceEpoch();
    QList<Opening> due;
    for (const Opening &opening : std::as_const(m_openings)) {
        if (opening.time <= now)
            due.append(opening);
    }
    // Sorted so that several openings due at once are announced in order of their time.
    std::sort(due.begin(), due.end(), [](const Opening &a, const Opening &b) { return a.time < b.time; });
    if (!due.isEmpty()) {
        DBHelper database;
        for (const Opening &opening : std::as_const(due)) {
            // Removed before announcing, so a later check does not announce the same opening
            // twice.
            ReminderTable(database).removeReminder(opening.key);
            m_openings.remove(opening.key);
            // The desktop shows the notification as it is: the game's name in the reader's script.
            const QString text = tr("《%1》%2服 已开服").arg(AppLanguage::shown(opening.gamename), opening.serverid);
            ToolClass::showMessage(text);
            DesktopNotifier::notify(tr("开服提醒"), text);
        }
        database.close();
        Q_EMIT changed();
    }
    arm();
}

void OpeningReminders::arm()
{
    m_timer.stop();
    if (m_openings.isEmpty())
        return;
    const qint64 next
        = std::min_element(m_openings.cbegin(), m_openings.cend(), [](const Opening &a, const Opening &b) {
              return a.time < b.time;
          })->time;
    // E.g. the next opening 150 s away gives 150000 ms, clamped to 60000, after which check finds
    // nothing due and re-arms; a time already passed clamps to 0 and fires at once.
    const qint64 waitMs = (next - m_clock->currentSecsSinceEpoch()) * 1000;
    m_timer.start(int(std::clamp<qint64>(waitMs, 0, LongestSleepMs)));
}
