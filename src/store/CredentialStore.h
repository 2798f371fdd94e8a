#pragma once

#include <QString>
#include <functional>
#include <memory>

// Where the client keeps secrets (passwords, tokens): the platform's keychain in the app,
// an in-memory store in tests. Calls never wait: each answers through its callback, in the
// order the calls were made, either at once (in memory) or later from the event loop (the
// keychain), so a reply being handled is never re-entered by other events.
class CredentialStore
{
public:
    struct Result
    {
        bool ok = false;
        QString secret; // what read() found
        QString error; // why not, when !ok
    };
    using Answer = std::function<void(const Result &)>;

    virtual ~CredentialStore() = default;

    // A key with no entry reads as !ok; removing it is ok. An answer still due when the store
    // goes is never given.
    virtual void read(const QString &key, Answer answer) = 0;
    virtual void write(const QString &key, const QString &secret, Answer answer) = 0;
    virtual void remove(const QString &key, Answer answer) = 0;

    // Waits for a read. Only start-up may: its re-login must know the password before the
    // window shows. A keyring that waits for the user (an unlock prompt) counts as none.
    [[nodiscard]] Result readAndWait(const QString &key);
    static constexpr int WaitLimitMs = 10000;

    // Waits, as long as a read may, for the calls still under way: for the app's end, so that
    // a logout just before quitting still removes its secrets.
    virtual void finishPending() { }

    // The store the app uses; the keychain unless another was installed.
    [[nodiscard]] static CredentialStore &shared();
    // Replaces the shared store once the calls still under way have finished.
    static void setShared(std::unique_ptr<CredentialStore> store);
};
