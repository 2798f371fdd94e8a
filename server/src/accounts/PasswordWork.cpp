/*
 * Runs Secrets' password derivations on this object's own thread pool, sized to the machine, and
 * wraps each returned future. counted() charges the derivation to its client when it starts and
 * releases it in a continuation that runs on this object's thread, so m_inFlight is only ever
 * touched there. The destructor blocks until queued work has finished.
 */
#include "PasswordWork.h"

#include <QtConcurrent/QtConcurrentRun>

PasswordWork::PasswordWork(QObject *parent)
    : QObject(parent)
{
    // idealThreadCount() can report 0 when the core count is unknown; qMax keeps at least one
    // worker.
    m_pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
}

PasswordWork::~PasswordWork()
{
    m_pool.waitForDone();
}

template<typename T>
QFuture<T> PasswordWork::counted(QFuture<T> work, const QString &client)
{
    ++m_derivations;
    ++m_inFlight[client];
    // Entries are removed at zero, so clients with nothing in flight take no room in the hash.
    return work.then(this, [this, client](const T &result) {
        if (--m_inFlight[client] <= 0)
            m_inFlight.remove(client);
        return result;
    });
}

QFuture<bool> PasswordWork::matches(const QString &password, const std::optional<Secrets::StoredPassword> &stored,
                                    const QString &client)
{
    return counted(
        QtConcurrent::run(&m_pool,
                          [password, stored] {
                              // Given no stored password, the decoy is derived against so the
                              // timing matches a real account.
                              static const Secrets::StoredPassword decoy{QByteArray(16, 'x'), QByteArray(32, '\0')};
                              const bool same = Secrets::matches(password, stored.value_or(decoy));
                              // has_value() is checked after the derivation, so a decoy match
                              // still answers no.
                              return same && stored.has_value();
                          }),
        client);
}

QFuture<Secrets::StoredPassword> PasswordWork::protect(const QString &password, const QString &client)
{
    return counted(QtConcurrent::run(&m_pool, [password] { return Secrets::protect(password); }), client);
}
