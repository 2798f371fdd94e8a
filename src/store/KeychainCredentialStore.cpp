#include "KeychainCredentialStore.h"

#include "service/AppConfig.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

QString KeychainCredentialStore::serviceName()
{
    return QStringLiteral("ovenda ") + AppConfig::current().endpoint().toString();
}

CredentialStore::Result KeychainCredentialStore::run(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    bool finished = false;
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // A keyring that waits for the user (an unlock prompt) must not hold start-up forever.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    job.start();
    if (!finished) {
        deadline.start(TimeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!finished) {
        // The job may still answer later; it must not find this frame gone.
        QObject::disconnect(&job, nullptr, &loop, nullptr);
        return {false, {}, QStringLiteral("the keychain did not answer within %1 s").arg(TimeoutMs / 1000)};
    }
    if (job.error() != QKeychain::NoError)
        return {false, {}, job.errorString()};
    return {true, {}, {}};
}

CredentialStore::Result KeychainCredentialStore::read(const QString &key)
{
    QKeychain::ReadPasswordJob job(serviceName());
    job.setKey(key);
    Result result = run(job);
    if (result.ok)
        result.secret = job.textData();
    return result;
}

CredentialStore::Result KeychainCredentialStore::write(const QString &key, const QString &secret)
{
    QKeychain::WritePasswordJob job(serviceName());
    job.setKey(key);
    job.setTextData(secret);
    return run(job);
}

CredentialStore::Result KeychainCredentialStore::remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(serviceName());
    job.setKey(key);
    Result result = run(job);
    if (!result.ok && job.error() == QKeychain::EntryNotFound)
        return {true, {}, {}};
    return result;
}
