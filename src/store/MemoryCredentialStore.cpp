#include "MemoryCredentialStore.h"

CredentialStore::Result MemoryCredentialStore::read(const QString &key)
{
    const auto it = m_secrets.constFind(key);
    if (it == m_secrets.cend())
        return {false, {}, QStringLiteral("no entry for this key")};
    return {true, *it, {}};
}

CredentialStore::Result MemoryCredentialStore::write(const QString &key, const QString &secret)
{
    m_secrets.insert(key, secret);
    return {true, {}, {}};
}

CredentialStore::Result MemoryCredentialStore::remove(const QString &key)
{
    m_secrets.remove(key);
    return {true, {}, {}};
}
