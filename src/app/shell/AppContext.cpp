/*
 * Builds the objects the application shares and sets the process-wide hooks from its options. The
 * destructor clears those hooks only while this context is still the installed one.
 */
#include "AppContext.h"

#include "app/kit/CachedNetworkFactory.h"

AppContext::AppContext()
    : AppContext(Options())
{
}

AppContext::AppContext(Options options)
    : m_database(DBHelper::prepare())
    , m_clock(options.clock ? options.clock : Clock::system())
    , m_reminders(m_clock)
    , m_offline(m_clock)
    , m_downloads(options.downloadFolder)
{
    AppConfig::setCurrent(options.config);
    CredentialStore::setShared(std::move(options.credentials));
    SocialBackend::install(std::move(options.social));
    HTTP::setManagerMaker(std::move(options.network));
    // Whenever the offline catalogue switches to or from stored replies, the network cache
    // preference follows.
    QObject::connect(&m_offline, &OfflineCatalogue::showingStoredChanged, &m_offline,
                     [this] { CachedNetworkFactory::setPreferCache(m_offline.showingStored()); });
}

AppContext::~AppContext()
{
    if (Installed<ToolClass>::get() != &m_feedback)
        return; // a newer context has taken over
    HTTP::setManagerMaker({});
    CachedNetworkFactory::setPreferCache(false);
    SocialBackend::install(nullptr);
    CredentialStore::setShared(nullptr);
    AppConfig::setCurrent(AppConfig::defaults());
}
