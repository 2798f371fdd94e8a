/*
 * Runs each derivation on a private pool of at least one thread, sized to the machine, and counts
 * every derivation started. The destructor waits for running work, so no task outlives the pool.
 */
#include "PasswordWork.h"

#include <QtConcurrent/QtConcurrentRun>

PasswordWork::PasswordWork(QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
}

PasswordWork::~PasswordWork()
{
    m_pool.waitForDone();
}

QFuture<bool> PasswordWork::matches(const QString &password, const std::optional<Secrets::StoredPassword> &stored)
{
    ++m_derivations;
    return QtConcurrent::run(&m_pool, [password, stored] {
        static const Secrets::StoredPassword decoy{QByteArray(16, 'x'), QByteArray(32, '\0')};
        const bool same = Secrets::matches(password, stored.value_or(decoy));
        // has_value keeps an unknown account a no even if the decoy matched.
        return same && stored.has_value();
    });
}

QFuture<Secrets::StoredPassword> PasswordWork::protect(const QString &password)
{
    ++m_derivations;
    return QtConcurrent::run(&m_pool, [password] { return Secrets::protect(password); });
}
