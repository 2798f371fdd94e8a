/*
 * Answers every request before returning, from a hash map: reading a missing key fails with a
 * message, while write overwrites any earlier secret and removing a missing key still reports
 * success.
 */
#include "MemoryCredentialStore.h"

namespace {
void tell(const CredentialStore::Answer &answer, const CredentialStore::Result &result)
{
    if (answer)
        answer(result);
}
} // namespace

void MemoryCredentialStore::read(const QString &key, Answer answer)
{
    const auto it = m_secrets.constFind(key);
    if (it == m_secrets.cend())
        tell(answer, {false, {}, QStringLiteral("no entry for this key")});
    else
        tell(answer, {true, *it, {}});
}

void MemoryCredentialStore::write(const QString &key, const QString &secret, Answer answer)
{
    m_secrets.insert(key, secret);
    tell(answer, {true, {}, {}});
}

void MemoryCredentialStore::remove(const QString &key, Answer answer)
{
    m_secrets.remove(key);
    tell(answer, {true, {}, {}});
}
