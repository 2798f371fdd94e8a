#pragma once

#include <QObject>
#include <QTimer>

// What drives a countdown: `tick` once a period while started. The app uses a one-second
// timer; a test installs a source it steps itself, so no test waits for real seconds.
class TickSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // (Re)starts: the next tick comes one full period from now.
    virtual void start() = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    void tick();
};

// Ticks every second on the main thread.
class SecondTicker : public TickSource
{
    Q_OBJECT

public:
    explicit SecondTicker(QObject *parent = nullptr);
    void start() override;
    void stop() override;

private:
    QTimer m_timer;
};
