#pragma once

#include "CredentialStore.h"

#include <QEventLoop>
#include <QObject>
#include <QPointer>

namespace QKeychain {
class Job;
}

// The platform keychain through QtKeychain (Keychain on iOS, Keystore on Android, Secret
// Service on Linux). Entries live under a service name made from the service endpoint, so
// accounts of different services never mix. QtKeychain runs its jobs one after another in
// the order they were started; without a reachable keychain a job fails and says why.
class KeychainCredentialStore : public CredentialStore
{
public:
    void read(const QString &key, Answer answer) override;
    void write(const QString &key, const QString &secret, Answer answer) override;
    void remove(const QString &key, Answer answer) override;
    void finishPending() override;

    [[nodiscard]] static QString serviceName();

private:
    // Starts `job`; its outcome, as `resultOf` reads it, goes to `answer`.
    void start(QKeychain::Job *job, Answer answer, Result (*resultOf)(const QKeychain::Job &));

    QObject m_jobs; // the running jobs: going with the store, they answer nobody
    int m_pending = 0;
    QPointer<QEventLoop> m_waitingForPending;
};
