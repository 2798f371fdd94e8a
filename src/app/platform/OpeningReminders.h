#pragma once

#include "app/platform/Clock.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

// The server openings the user asked to be reminded of ("开服提醒"), kept in the database
// across restarts. While the app runs, each one's time brings a toast and, where the desktop
// offers it, a desktop notification, and the reminder goes; reminders whose time passed
// while the app was closed are dropped at start.
class OpeningReminders : public QObject
{
    Q_OBJECT

public:
    // One server opening: `key` names it among all others (catalogue, game, server, time).
    struct Opening
    {
        QString key;
        QString gamename;
        QString serverid;
        qint64 time = 0; // seconds since 1970-01-01 UTC

        [[nodiscard]] static Opening of(int plat_id, const QString &gameid, const QString &gamename,
                                        const QString &serverid, qint64 time);
    };

    explicit OpeningReminders(Clock *clock, QObject *parent = nullptr);
    // The application context's reminders (a process-wide one on the system clock where
    // no context is built).
    [[nodiscard]] static OpeningReminders *shared();

    // Reads what is stored, drops what has passed and starts watching the time.
    void start();
    [[nodiscard]] bool isSet(const QString &key);
    // Sets a reminder for an opening still to come, or clears the one set; tells the user
    // which with a toast.
    void toggle(const Opening &opening);

Q_SIGNALS:
    void changed();

private:
    void load();
    void check();
    void arm();

    QPointer<Clock> m_clock;
    QHash<QString, Opening> m_openings;
    bool m_loaded = false;
    QTimer m_timer;
};
