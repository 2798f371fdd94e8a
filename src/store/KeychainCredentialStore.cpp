/*
 * Runs each credential request as a QtKeychain job under one service name and turns the job's
 * error state into a Result for the caller's callback. start counts the jobs in flight, and
 * finishPending spins a local event loop until that count falls to zero or a time limit passes.
 * Jobs are children of m_jobs, so they go with the store.
 */
#include "KeychainCredentialStore.h"

#include "service/AppConfig.h"

#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {
CredentialStore::Result outcome(const QKeychain::Job &job)
{
    if (job.error() != QKeychain::NoError)
        return {false, {}, job.errorString()};
    return {true, {}, {}};
}
} // namespace

QString KeychainCredentialStore::serviceName()
{
    return QStringLiteral("ovenda ") + AppConfig::current().endpoint().toString();
}

void KeychainCredentialStore::start(QKeychain::Job *job, Answer answer, Result (*resultOf)(const QKeychain::Job &))
{
    // The job deletes itself once it has told.
    ++m_pending;
    QObject::connect(job, &QKeychain::Job::finished, &m_jobs,
                     [this, answer = std::move(answer), resultOf](QKeychain::Job *done) {
                         // The count drops before the answer is given; the last job to finish
                         // quits a waiting loop. m_waitingForPending is a QPointer, so once that
                         // loop is gone it reads as null and is not touched.
                         if (--m_pending == 0 && m_waitingForPending)
                             m_waitingForPending->quit();
                         if (answer)
                             answer(resultOf(*done));
                     });
    job->start();
}

void KeychainCredentialStore::finishPending()
{
    if (m_pending == 0)
        return;
    QEventLoop loop;
    m_waitingForPending = &loop;
    QTimer::singleShot(WaitLimitMs, &loop, &QEventLoop::quit);
    // User input stays queued while waiting, and the single-shot timer ends the wait after
    // WaitLimitMs even if jobs are still running.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void KeychainCredentialStore::read(const QString &key, Answer answer)
{
    auto *job = new QKeychain::ReadPasswordJob(serviceName(), &m_jobs);
    job->setKey(key);
    start(job, std::move(answer), [](const QKeychain::Job &done) {
        Result result = outcome(done);
        if (result.ok)
            result.secret = static_cast<const QKeychain::ReadPasswordJob &>(done).textData();
        return result;
    });
}

void KeychainCredentialStore::write(const QString &key, const QString &secret, Answer answer)
{
    auto *job = new QKeychain::WritePasswordJob(serviceName(), &m_jobs);
    job->setKey(key);
    job->setTextData(secret);
    start(job, std::move(answer), outcome);
}

void KeychainCredentialStore::remove(const QString &key, Answer answer)
{
    auto *job = new QKeychain::DeletePasswordJob(serviceName(), &m_jobs);
    job->setKey(key);
    start(job, std::move(answer), [](const QKeychain::Job &done) {
        // A missing entry counts as removed, so removing the same key twice succeeds both times.
        if (done.error() == QKeychain::EntryNotFound)
            return Result{true, {}, {}};
        return outcome(done);
    });
}
