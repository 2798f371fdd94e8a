#pragma once

#include "CredentialStore.h"

namespace QKeychain {
class Job;
}

// The platform keychain through QtKeychain (Keychain on iOS, Keystore on Android, Secret
// Service on Linux). Entries live under a service name made from the service endpoint, so
// accounts of different services never mix. Each call waits for its job in a local event
// loop, bounded by a time-out; without a reachable keychain the job fails at once and the
// call reports why.
class KeychainCredentialStore : public CredentialStore
{
public:
    [[nodiscard]] Result read(const QString &key) override;
    Result write(const QString &key, const QString &secret) override;
    Result remove(const QString &key) override;

    [[nodiscard]] static QString serviceName();
    static constexpr int TimeoutMs = 10000; // a keyring that waits for an unlock counts as none

private:
    static Result run(QKeychain::Job &job);
};
