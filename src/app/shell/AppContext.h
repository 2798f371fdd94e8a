#pragma once

#include "app/kit/FileDownloads.h"
#include "app/kit/SmsCountdown.h"
#include "app/platform/Clock.h"
#include "app/platform/OfflineCatalogue.h"
#include "app/platform/OpeningReminders.h"
#include "app/platform/ToolClass.h"
#include "app/social/SocialBackend.h"
#include "service/AppConfig.h"
#include "service/HTTP.h"
#include "service/Installed.h"
#include "service/UserFeedback.h"
#include "store/CredentialStore.h"
#include "store/DBHelper.h"
#include "store/TempData.h"

#include <memory>

// Everything the running application shares, built in one place (the program's main, or a
// test for itself) and handed to what needs it: the configuration, what the user is shown,
// the network, the stored secrets, the database, the session, the clock, the WeChat and QQ back end, the
// opening reminders, the two SMS-code countdowns, the catalogue as last seen and the app's own
// downloads. For as long as it lives, the static
// names the screens call (`ToolClass::showMessage`, `TempData::getuserdata`,
// `AppConfig::current` …) answer with its objects; when it goes, they are gone with it,
// unless a newer context has taken its place.
class AppContext
{
public:
    struct Options
    {
        AppConfig config = AppConfig::defaults();
        // The desktop keyring when none is given.
        std::unique_ptr<CredentialStore> credentials;
        // Neither WeChat nor QQ when none is given.
        std::unique_ptr<SocialBackend> social;
        // The system's when none is given; not owned.
        Clock *clock = nullptr;
        // Makes the one network manager (the app's carries the picture cache); a plain
        // manager when empty.
        HTTP::ManagerMaker network;
        // Where the app's own downloads land; the user's download folder when empty.
        QString downloadFolder;
    };

    AppContext();
    explicit AppContext(Options options);
    ~AppContext();
    AppContext(const AppContext &) = delete;
    AppContext &operator=(const AppContext &) = delete;

    [[nodiscard]] const AppConfig &config() const { return AppConfig::current(); }
    // What start-up found in the app's database, which it brought up to date first of all.
    [[nodiscard]] const DBHelper::Opening &database() const { return m_database; }
    [[nodiscard]] ToolClass &feedback() { return m_feedback; }
    [[nodiscard]] TempData &session() { return m_session; }
    [[nodiscard]] HttpActivity &activity() { return m_activity; }
    [[nodiscard]] CredentialStore &credentials() { return CredentialStore::shared(); }
    [[nodiscard]] SocialBackend &social() { return SocialBackend::current(); }
    [[nodiscard]] Clock &clock() { return *m_clock; }
    [[nodiscard]] OpeningReminders &reminders() { return m_reminders; }
    [[nodiscard]] SmsCountdowns &countdowns() { return m_countdowns; }
    [[nodiscard]] OfflineCatalogue &offline() { return m_offline; }
    [[nodiscard]] FileDownloads &downloads() { return m_downloads; }

private:
    DBHelper::Opening m_database;
    Clock *m_clock;
    ToolClass m_feedback;
    TempData m_session;
    HttpActivity m_activity;
    SmsCountdowns m_countdowns;
    OpeningReminders m_reminders;
    OfflineCatalogue m_offline;
    FileDownloads m_downloads;
    // Lent out after the objects are made, given back before they go.
    Installed<ToolClass>::Lease m_feedbackLease{&m_feedback};
    Installed<UserFeedback>::Lease m_transportFeedbackLease{&m_feedback};
    Installed<TempData>::Lease m_sessionLease{&m_session};
    Installed<HttpActivity>::Lease m_activityLease{&m_activity};
    Installed<SmsCountdowns>::Lease m_countdownsLease{&m_countdowns};
    Installed<OpeningReminders>::Lease m_remindersLease{&m_reminders};
    Installed<ReplyStore>::Lease m_offlineLease{&m_offline};
    Installed<FileDownloads>::Lease m_downloadsLease{&m_downloads};
};
