#pragma once

#include "store/DBHelper.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <memory>

class AppContext;
class WindowPlacement;
class QQmlApplicationEngine;

// Start-up, in order: create the window (`window`, a Main given the program's screens),
// pick its root (the guide on the first start, the tabs otherwise), prepare the database
// and restore the session (a remembered user is logged in again, synchronously once the
// keyring has answered; a keyring that has not is not waited for), tell what went wrong,
// register with WeChat, and only then show the window, where and as large as the user left it.
class AppLaunch : public QObject
{
    Q_OBJECT

public:
    AppLaunch(AppContext &context, QQmlApplicationEngine *engine, const QUrl &window, QSize screen,
              QObject *parent = nullptr);
    ~AppLaunch() override;

    // False when the window could not be created.
    bool run();

    [[nodiscard]] QStringList steps() const { return m_steps; }
    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    // The window's position and zoom; null until the window is created.
    [[nodiscard]] WindowPlacement *placement() const { return m_placement.get(); }

Q_SIGNALS:
    void stepReached(const QString &step);

private:
    void reach(const QString &step);
    static void tellDatabase(const DBHelper::Opening &database);

    AppContext &m_context;
    QQmlApplicationEngine *m_engine;
    QUrl m_windowUrl;
    QSize m_screen;
    QPointer<QQuickWindow> m_window;
    std::unique_ptr<WindowPlacement> m_placement;
    QStringList m_steps;
};
