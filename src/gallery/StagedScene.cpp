#include "StagedScene.h"

#include "app/kit/CachedNetworkFactory.h"
#include "app/platform/AppLanguage.h"
#include "main/AppWindow.h"
#include "store/AppSettings.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>

namespace {
// Each scene starts from its own empty data, as a fresh install would. The settings file's
// place is fixed for the process, so its one key is forgotten instead.
void useFreshHome(const QString &root)
{
    QDir().mkpath(root);
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
    QSettings(AppSettings::fileName(), QSettings::IniFormat).remove(QStringLiteral("isFirstOpen"));
}
} // namespace

StagedScene::StagedScene(const GalleryScene &scene, const QString &homes, AppConfig config,
                         CachedNetworkFactory *pictures)
{
    useFreshHome(homes + QLatin1Char('/') + scene.name);
    if (!scene.serviceArgs.isEmpty()) {
        m_service
            = std::make_unique<GalleryService>(homes + QStringLiteral("/service-") + scene.name, scene.serviceArgs);
        if (m_service->url().isEmpty())
            return;
        config.serviceUrl = m_service->url();
    }
    // Each scene is a run of the app of its own, in its language.
    AppLanguage::use(scene.language);
    m_context = std::make_unique<AppContext>(
        AppContext::Options{.config = config,
                            .network = [pictures](QObject *owner) { return pictures->create(owner); },
                            .downloadFolder = homes + QLatin1Char('/') + scene.name + QStringLiteral("/downloads")});
    if (!scene.firstStart) {
        QQmlApplicationEngine engine; // a first start that is left at once
        engine.addImportPath(QStringLiteral("qrc:/"));
        AppLaunch(*m_context, &engine, appWindowUrl(), scene.screen).run();
    }
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_engine->setNetworkAccessManagerFactory(pictures);
    m_launch = std::make_unique<AppLaunch>(*m_context, m_engine.get(), appWindowUrl(), scene.screen);
    if (!m_launch->run())
        return;
    m_stage.window = m_launch->window();
    m_stage.mainView = m_stage.window->property("mainView").value<QQuickItem *>();
    GalleryStage::wait(600);
    if (scene.prepare)
        scene.prepare(m_stage);
    m_ready = true;
}

StagedScene::~StagedScene()
{
    if (m_stage.window)
        m_stage.window->close();
}
