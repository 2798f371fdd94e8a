#pragma once

#include "TickSource.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The SMS-code button and its countdown, one per screen kind for the whole run: every
// recovery screen shares one, every binding screen the other. The application context holds
// them, so a countdown goes on after its screen has gone, and a screen opened meanwhile
// shows it.
class SmsCountdown : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("one per screen kind, given by the screens")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(qreal opacity READ opacity NOTIFY changed)

public:
    static constexpr int Start = 59;

    explicit SmsCountdown(QObject *parent = nullptr);

    [[nodiscard]] static SmsCountdown &recovery();
    [[nodiscard]] static SmsCountdown &binding();

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] bool enabled() const { return m_enabled; }
    [[nodiscard]] qreal opacity() const { return m_opacity; }
    [[nodiscard]] int counter() const { return m_counter; }
    [[nodiscard]] bool running() const { return m_running; }

    // After an accepted code request: the button is touchable and opaque, and the ticks
    // begin one second later; a start while running restarts the ticker, not the counter.
    void start();
    // One tick: dimmed and disabled, "N秒", the counter lowered; back to "验证码" at 0.
    void countDown();

    // Replaces what drives the ticks (the app's one-second timer by default).
    void setTickSource(std::unique_ptr<TickSource> source);

Q_SIGNALS:
    void changed();

private:
    // The button's text while no countdown runs.
    [[nodiscard]] static QString idleTitle();
    void setButton(const QString &title, bool enabled, qreal opacity);

    std::unique_ptr<TickSource> m_ticks;
    int m_counter = Start;
    bool m_running = false;
    QString m_title;
    bool m_enabled = true;
    qreal m_opacity = 1.0;
};

// The two countdowns of a run: password recovery's and phone binding's.
struct SmsCountdowns
{
    SmsCountdown recovery;
    SmsCountdown binding;
};
