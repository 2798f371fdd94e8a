#pragma once

#include "store/MemoryCredentialStore.h"

#include <QList>
#include <utility>

// Secrets in memory whose reads are answered only when the test releases them, as a locked
// keyring answers only once its user has unlocked it. Writes and removals answer at once.
class HeldCredentialStore : public MemoryCredentialStore
{
public:
    void read(const QString &key, Answer answer) override
    {
        if (m_holding)
            m_held.append({key, std::move(answer)});
        else
            MemoryCredentialStore::read(key, std::move(answer));
    }

    [[nodiscard]] qsizetype heldReads() const { return m_held.size(); }

    // Answers the reads held so far, and every later one at once.
    void release()
    {
        m_holding = false;
        for (auto &[key, answer] : std::exchange(m_held, {}))
            MemoryCredentialStore::read(key, std::move(answer));
    }

private:
    bool m_holding = true;
    QList<std::pair<QString, Answer>> m_held;
};
