#include "CredentialStore.h"

#include "KeychainCredentialStore.h"

namespace {
std::unique_ptr<CredentialStore> &installed()
{
    static std::unique_ptr<CredentialStore> store;
    return store;
}
} // namespace

CredentialStore &CredentialStore::shared()
{
    auto &store = installed();
    if (!store)
        store = std::make_unique<KeychainCredentialStore>();
    return *store;
}

void CredentialStore::setShared(std::unique_ptr<CredentialStore> store)
{
    installed() = std::move(store);
}
