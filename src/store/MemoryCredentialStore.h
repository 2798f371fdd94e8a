#pragma once

#include "CredentialStore.h"

#include <QHash>

// Keeps secrets in process memory only, for tests and tools that must not touch a keychain.
class MemoryCredentialStore : public CredentialStore
{
public:
    [[nodiscard]] Result read(const QString &key) override;
    Result write(const QString &key, const QString &secret) override;
    Result remove(const QString &key) override;

private:
    QHash<QString, QString> m_secrets;
};
