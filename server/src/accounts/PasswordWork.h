#pragma once

#include "Secrets.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <optional>

// Runs the slow password derivations on worker threads, so the event loop keeps answering
// while they go on. Continuations given this object as their context come back to its thread.
// One client (address) has at most PerClient derivations waiting or running at once, so a
// client sending many cannot make everyone else's wait behind them.
class PasswordWork : public QObject
{
    Q_OBJECT

public:
    static constexpr int PerClient = 4;

    explicit PasswordWork(QObject *parent = nullptr);
    ~PasswordWork() override;

    // Whether another derivation for the client may start now.
    [[nodiscard]] bool hasRoomFor(const QString &client) const { return m_inFlight.value(client) < PerClient; }

    // Whether the password matches what is stored. With nothing stored (an unknown account)
    // the same derivation runs on a decoy and the answer is no, so neither the answer nor
    // the time it takes tells whether the account exists.
    [[nodiscard]] QFuture<bool> matches(const QString &password, const std::optional<Secrets::StoredPassword> &stored,
                                        const QString &client = {});
    // What to keep of a new password.
    [[nodiscard]] QFuture<Secrets::StoredPassword> protect(const QString &password, const QString &client = {});

    // Derivations started so far.
    [[nodiscard]] int derivations() const { return m_derivations; }

private:
    // Counts the derivation against the client until it ends.
    template<typename T>
    QFuture<T> counted(QFuture<T> work, const QString &client);

    QThreadPool m_pool;
    std::atomic<int> m_derivations = 0;
    QHash<QString, int> m_inFlight; // by client; touched on this object's thread only
};
