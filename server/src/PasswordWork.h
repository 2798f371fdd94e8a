#pragma once

#include "Secrets.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <optional>

// Runs the slow password derivations on worker threads, so the event loop keeps answering
// while they go on. Continuations given this object as their context come back to its thread.
class PasswordWork : public QObject
{
    Q_OBJECT

public:
    explicit PasswordWork(QObject *parent = nullptr);
    ~PasswordWork() override;

    // Whether the password matches what is stored. With nothing stored (an unknown account)
    // the same derivation runs on a decoy and the answer is no, so neither the answer nor
    // the time it takes tells whether the account exists.
    [[nodiscard]] QFuture<bool> matches(const QString &password, const std::optional<Secrets::StoredPassword> &stored);
    // What to keep of a new password.
    [[nodiscard]] QFuture<Secrets::StoredPassword> protect(const QString &password);

    // Derivations started so far.
    [[nodiscard]] int derivations() const { return m_derivations; }

private:
    QThreadPool m_pool;
    std::atomic<int> m_derivations = 0;
};
