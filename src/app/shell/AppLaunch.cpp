#include "AppLaunch.h"

#include "AppContext.h"
#include "WindowPlacement.h"
#include "app/platform/ToolClass.h"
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
    // Restoring reads the remembered user, asks the keyring for its secrets and sends its
    // re-login, whose reply is awaited only once the window has loaded: the server's work and
    // the window's loading overlap. A keyring that has not answered by then is not waited for.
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

    // The context brought the database up to date; a file it could not use was kept aside.
    tellDatabase(m_context.database());
    UserHelper::tell(restoring.finish());
    reach(QStringLiteral("session"));

    WXApi::registerApp(m_context.config().wxAppId);
    reach(QStringLiteral("wechat"));

    m_window->setProperty("started", true);
    m_window->show();
    reach(QStringLiteral("show"));
    return true;
}

void AppLaunch::tellDatabase(const DBHelper::Opening &database)
{
    switch (database.kind) {
    case DBHelper::Opening::KeptAsideNewer:
        ToolClass::showMessage(tr("本机数据来自较新版本的应用，已另存一份，现以空白数据启动"));
        break;
    case DBHelper::Opening::KeptAsideDamaged:
        ToolClass::showMessage(tr("本机数据已损坏，已另存一份，现以空白数据启动"));
        break;
    case DBHelper::Opening::Unusable:
        ToolClass::showMessage(tr("无法写入本机数据，记录将不会保存"));
        break;
    case DBHelper::Opening::Ready:
        break;
    }
}

void AppLaunch::reach(const QString &step)
{
    m_steps.append(step);
    Q_EMIT stepReached(step);
}
