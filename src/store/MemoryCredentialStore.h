#pragma once

#include "CredentialStore.h"

#include <QHash>

// Keeps secrets in process memory only, for tests and tools that must not touch a keychain.
// It answers at once.
class MemoryCredentialStore : public CredentialStore
{
public:
    void read(const QString &key, Answer answer) override;
    void write(const QString &key, const QString &secret, Answer answer) override;
    void remove(const QString &key, Answer answer) override;

private:
    QHash<QString, QString> m_secrets;
};
