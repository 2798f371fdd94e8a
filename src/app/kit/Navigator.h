#pragma once

#include "store/GameModel.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlComponent;

// How a screen opens another, switches tab, or lays something over every screen. Screens
// call these typed operations; the shell, which owns the tabs and their stacks, answers the
// matching request signals, so no screen needs to know the shell or another screen's module.
class Navigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The layer above the tabs and the tab bar, for masks and panels that cover everything.
    Q_PROPERTY(QQuickItem *overlayHost READ overlayHost WRITE setOverlayHost NOTIFY overlayHostChanged)

public:
    // The tabs, in the tab bar's order.
    enum Tab { HomeTab = 0, OpenServerTab = 1, SearchTab = 2, MineTab = 3 };
    Q_ENUM(Tab)
    static constexpr int TabCount = MineTab + 1;

    explicit Navigator(QObject *parent = nullptr);

    [[nodiscard]] QQuickItem *overlayHost() const { return m_overlayHost; }
    void setOverlayHost(QQuickItem *host);

    // Pushes a mobile game's detail page on the shown tab; a value the opener does not know
    // stays empty.
    Q_INVOKABLE void openGameDetail(const QString &gid, const QString &gameid, const QString &gamename);
    // Pushes an H5 game's detail page on the shown tab.
    Q_INVOKABLE void openH5GameDetail(const QString &gamename, const QString &gid, const QString &gameid);
    // The H5 player, pushed under the navigation bar or presented full screen over the tabs.
    Q_INVOKABLE void pushPlayer(const GameModel &game);
    Q_INVOKABLE void presentPlayer(const GameModel &game);
    Q_INVOKABLE void switchTab(Navigator::Tab tab);
    // Pushes `screen`, created with `properties` and this navigator, on the shown tab.
    Q_INVOKABLE void push(QQmlComponent *screen, const QVariantMap &properties = {});
    // Shows `screen`, created with `properties` and this navigator, full screen over the tabs.
    Q_INVOKABLE void present(QQmlComponent *screen, const QVariantMap &properties = {});
    // Takes `screen` away the way it came: popped when pushed, dismissed when presented.
    Q_INVOKABLE void close(QQuickItem *screen);
    // The H5 player on `player` has ended: takes it away as close() does and tells the
    // screens (gameEnded), whose lists of games played may have grown.
    Q_INVOKABLE void endGame(QQuickItem *player);

Q_SIGNALS:
    void overlayHostChanged();

    void gameDetailRequested(const QString &gid, const QString &gameid, const QString &gamename);
    void h5GameDetailRequested(const QString &gamename, const QString &gid, const QString &gameid);
    void pushPlayerRequested(const GameModel &game);
    void presentPlayerRequested(const GameModel &game);
    void tabRequested(Navigator::Tab tab);
    void pushRequested(QQmlComponent *screen, const QVariantMap &properties);
    void presentRequested(QQmlComponent *screen, const QVariantMap &properties);
    void closeRequested(QQuickItem *screen);
    void gameEnded();

private:
    QPointer<QQuickItem> m_overlayHost;
};
