#pragma once

#include <QObject>

// The time that the app's timed work reads. The program uses the system's; a test hands in
// a clock of its own and moves it, so nothing waits for real time to pass.
class Clock : public QObject
{
    Q_OBJECT

public:
    explicit Clock(QObject *parent = nullptr);

    [[nodiscard]] virtual qint64 currentSecsSinceEpoch() const;
    // The clock of the system, for the life of the process.
    [[nodiscard]] static Clock *system();

Q_SIGNALS:
    // The time has moved other than by running, so whatever waits on it looks again.
    void jumped();
};
