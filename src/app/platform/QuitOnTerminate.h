#pragma once

#include <QObject>

class QSocketNotifier;

// A polite request to end (SIGTERM, SIGINT, SIGHUP: the session closing, the app going
// away) ends the program as closing it does: its event loop quits with code 0, so what is
// kept on the way out is kept. The signal only writes a byte; the event loop reads it and
// quits.
class QuitOnTerminate : public QObject
{
    Q_OBJECT

public:
    explicit QuitOnTerminate(QObject *parent = nullptr);
    ~QuitOnTerminate() override;

private:
    static void onSignal(int signal);
    static inline int s_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
};
