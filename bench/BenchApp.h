#pragma once

#include "BenchOptions.h"
#include "EventWait.h"
#include "app/kit/CachedNetworkFactory.h"
#include "app/kit/ItemSearch.h"
#include "app/shell/AppContext.h"
#include "app/shell/AppLaunch.h"
#include "main/AppWindow.h"
#include "main/PluginWarmup.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <functional>
#include <memory>

// The app as a benchmark drives it: started on its tabs (not the launch guide) against the
// service given by --service URL, pictures through the disk cache as the program has them.
class BenchApp
{
public:
    // False when the arguments are not just --service URL (the usage goes to stderr) or the
    // window could not be made.
    bool start(const char *program)
    {
        QCoreApplication::setApplicationName(QStringLiteral("ovenda"));
        AppConfig config;
        if (!takeServiceOption(QCoreApplication::arguments(), program, &config))
            return false;
        m_context = std::make_unique<AppContext>(AppContext::Options{
            .config = config, .network = [this](QObject *owner) { return m_pictures.create(owner); }});
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_engine.setNetworkAccessManagerFactory(&m_pictures);
        m_launch = std::make_unique<AppLaunch>(*m_context, &m_engine, appWindowUrl(), QSize(375, 667));
        return m_launch->run();
    }

    [[nodiscard]] QQmlEngine *engine() { return &m_engine; }
    [[nodiscard]] QQuickWindow *window() const { return m_launch->window(); }
    [[nodiscard]] QQuickItem *find(const QString &objectName) const
    {
        return ItemSearch::first(window()->contentItem(), objectName);
    }

    // Lets replies, pictures and animations arrive for `ms`, or until `done`.
    static void wait(int ms)
    {
        waitFor([] { return false; }, ms);
    }
    static bool waitFor(const std::function<bool()> &done, int ms) { return waitUntil(done, ms); }

private:
    const PluginWarmup m_warmup; // as the program starts
    CachedNetworkFactory m_pictures;
    std::unique_ptr<AppContext> m_context;
    QQmlApplicationEngine m_engine;
    std::unique_ptr<AppLaunch> m_launch;
};
