#include "AppLaunch.h"

#include "AppContext.h"
#include "WindowPlacement.h"
#include "app/social/WXApi.h"
#include "store/AppSettings.h"
#include "store/UserHelper.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

AppLaunch::AppLaunch(AppContext &context, QQmlApplicationEngine *engine, const QUrl &window, QSize screen,
                     QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_engine(engine)
    , m_windowUrl(window)
    , m_screen(screen)
{
}

AppLaunch::~AppLaunch() = default;

bool AppLaunch::run()
{
    // Restoring opens the database, creates missing tables, reads the remembered user and
    // its secrets and sends its re-login, whose reply is awaited only once the window has
    // loaded: the server's work and the window's loading overlap.
    UserHelper::PendingRestore restoring = UserHelper::beginRestore();
    reach(QStringLiteral("restore"));

    m_engine->load(m_windowUrl);
    const auto roots = m_engine->rootObjects();
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.constLast());
    if (!m_window)
        return false;
    m_window->resize(m_screen);
    m_placement = std::make_unique<WindowPlacement>(m_window, m_screen);
    reach(QStringLiteral("window"));

    // Written at once, so the guide shows at most once even if it is left unfinished.
    const bool firstOpen = AppSettings::isFirstOpen();
    if (firstOpen)
        AppSettings::markOpened();
    m_window->setProperty("showGuide", firstOpen);
    reach(firstOpen ? QStringLiteral("guide") : QStringLiteral("tabs"));

    restoring.finish();
    reach(QStringLiteral("session"));

    WXApi::registerApp(m_context.config().wxAppId);
    reach(QStringLiteral("wechat"));

    m_window->setProperty("started", true);
    m_window->show();
    reach(QStringLiteral("show"));
    return true;
}

void AppLaunch::reach(const QString &step)
{
    m_steps.append(step);
    Q_EMIT stepReached(step);
}
