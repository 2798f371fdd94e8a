#pragma once

#include "QmlScene.h"
#include "app/kit/Navigator.h"
#include "app/shell/AppContext.h"
#include "app/shell/AppLaunch.h"
#include "main/AppWindow.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <memory>

// The whole app's window as the program starts it, for tests linking the program's module;
// `launch->run()` starts it.
struct Launched
{
    std::unique_ptr<QQmlApplicationEngine> engine = std::make_unique<QQmlApplicationEngine>();
    std::unique_ptr<AppLaunch> launch;

    explicit Launched(AppContext &context)
    {
        QmlScene::failOnOurQmlWarnings();
        engine->addImportPath(QStringLiteral("qrc:/"));
        launch = std::make_unique<AppLaunch>(context, engine.get(), appWindowUrl(), QSize(375, 667));
    }
    QQuickWindow *window() const { return launch->window(); }
    QQuickItem *find(const QString &name) const { return QmlScene::findUnder(window()->contentItem(), name); }
    QQuickItem *mainView() const { return window()->property("mainView").value<QQuickItem *>(); }
    Navigator *navigator() const { return mainView()->property("navigator").value<Navigator *>(); }
    QObject *tabs() const { return mainView()->property("controller").value<QObject *>(); }
    // The page on top of a tab's stack, and that page's screen object.
    QQuickItem *top(const QString &stack) const { return find(stack)->property("currentItem").value<QQuickItem *>(); }
    static QObject *vcOf(QQuickItem *page) { return page->property("vc").value<QObject *>(); }
};
