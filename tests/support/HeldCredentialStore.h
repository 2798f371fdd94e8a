#pragma once

#include "store/MemoryCredentialStore.h"

#include <QList>
#include <functional>
#include <utility>

// Secrets in memory that answer nothing until the test releases them, as a locked keyring
// answers only once its user has unlocked it. Like the keyring, it then carries the calls out
// in the order they were made.
class HeldCredentialStore : public MemoryCredentialStore
{
public:
    void read(const QString &key, Answer answer) override
    {
        hold([=, this] { MemoryCredentialStore::read(key, answer); }, true);
    }
    void write(const QString &key, const QString &secret, Answer answer) override
    {
        hold([=, this] { MemoryCredentialStore::write(key, secret, answer); }, false);
    }
    void remove(const QString &key, Answer answer) override
    {
        hold([=, this] { MemoryCredentialStore::remove(key, answer); }, false);
    }

    [[nodiscard]] int heldReads() const { return m_heldReads; }

    // Carries out the calls held so far, in order, and every later one at once.
    void release()
    {
        m_holding = false;
        m_heldReads = 0;
        for (const auto &call : std::exchange(m_held, {}))
            call();
    }

private:
    void hold(std::function<void()> call, bool reading)
    {
        if (!m_holding)
            return call();
        m_held.append(std::move(call));
        m_heldReads += reading ? 1 : 0;
    }

    bool m_holding = true;
    int m_heldReads = 0;
    QList<std::function<void()>> m_held;
};
