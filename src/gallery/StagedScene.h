#pragma once

#include "GalleryScene.h"
#include "GalleryService.h"
#include "app/shell/AppContext.h"
#include "app/shell/AppLaunch.h"
#include "service/AppConfig.h"

#include <QQmlApplicationEngine>
#include <memory>

class CachedNetworkFactory;

// One scene brought about in a run of the app of its own: empty data under `homes`, a
// service of its own when the scene asks for one, the window launched at the scene's screen
// size, and the scene's preparation done. What the gallery photographs and the tests walk.
class StagedScene
{
public:
    StagedScene(const GalleryScene &scene, const QString &homes, AppConfig config, CachedNetworkFactory *pictures);
    ~StagedScene();
    StagedScene(const StagedScene &) = delete;
    StagedScene &operator=(const StagedScene &) = delete;

    // False when the scene's service or its window could not be started.
    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] const GalleryStage &stage() const { return m_stage; }
    [[nodiscard]] AppContext &context() { return *m_context; }

private:
    std::unique_ptr<GalleryService> m_service;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<AppLaunch> m_launch;
    GalleryStage m_stage;
    bool m_ready = false;
};
