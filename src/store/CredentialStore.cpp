/*
 * Holds the single shared credential store, made as the keychain store on first use, and turns its
 * callback-based read into a bounded blocking one.
 */
#include "CredentialStore.h"

#include "KeychainCredentialStore.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <optional>

namespace {
std::unique_ptr<CredentialStore> &installed()
{
    static std::unique_ptr<CredentialStore> store;
    return store;
}
} // namespace

CredentialStore::Result CredentialStore::readAndWait(const QString &key)
{
    // The answer may still come after the wait has given up; it then finds no loop to end.
    auto answered = std::make_shared<std::optional<Result>>();
    QEventLoop loop;
    read(key, [answered, waiting = QPointer(&loop)](const Result &result) {
        *answered = result;
        if (waiting)
            waiting->quit();
    });
    // An in-memory store answers inside read(), so the loop is skipped entirely.
    if (!answered->has_value()) {
        QTimer::singleShot(WaitLimitMs, &loop, &QEventLoop::quit);
        // User input is held back while waiting, but timers and other events still run.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!answered->has_value())
        return {false, {}, QStringLiteral("the credential store did not answer within %1 s").arg(WaitLimitMs / 1000)};
    return **answered;
}

CredentialStore &CredentialStore::shared()
{
    auto &store = installed();
    if (!store)
        store = std::make_unique<KeychainCredentialStore>();
    return *store;
}

void CredentialStore::setShared(std::unique_ptr<CredentialStore> store)
{
    // The old store finishes its pending calls before it is destroyed, so their answers are not
    // dropped.
    if (installed())
        installed()->finishPending();
    installed() = std::move(store);
}
