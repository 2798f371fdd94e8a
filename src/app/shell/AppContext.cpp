#include "AppContext.h"

AppContext::AppContext()
    : AppContext(Options())
{
}

AppContext::AppContext(Options options)
    : m_clock(options.clock ? options.clock : Clock::system())
    , m_reminders(m_clock)
    , m_downloads(options.downloadFolder)
{
    AppConfig::setCurrent(options.config);
    CredentialStore::setShared(std::move(options.credentials));
    SocialBackend::install(std::move(options.social));
    HTTP::setManagerMaker(std::move(options.network));
}

AppContext::~AppContext()
{
    if (Installed<ToolClass>::get() != &m_feedback)
        return; // a newer context has taken over
    HTTP::setManagerMaker({});
    SocialBackend::install(nullptr);
    CredentialStore::setShared(nullptr);
    AppConfig::setCurrent(AppConfig::defaults());
}
