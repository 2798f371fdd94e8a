#pragma once

#include <QString>
#include <memory>

// Where the client keeps secrets (passwords, tokens): the platform's keychain in the app,
// an in-memory store in tests. Calls block until the store has answered.
class CredentialStore
{
public:
    struct Result
    {
        bool ok = false;
        QString secret; // what read() found
        QString error; // why not, when !ok
    };

    virtual ~CredentialStore() = default;

    // A key with no entry reads as !ok; removing it is ok.
    [[nodiscard]] virtual Result read(const QString &key) = 0;
    virtual Result write(const QString &key, const QString &secret) = 0;
    virtual Result remove(const QString &key) = 0;

    // The store the app uses; the keychain unless another was installed.
    [[nodiscard]] static CredentialStore &shared();
    static void setShared(std::unique_ptr<CredentialStore> store);
};
