/*
 * Turns each typed navigation call from a screen into the matching request signal, which the shell
 * answers; the navigator itself keeps only the overlay host. Calls taking a screen component or
 * item drop a null one without emitting anything.
 */
#include "Navigator.h"

#include <QQmlComponent>

Navigator::Navigator(QObject *parent)
    : QObject(parent)
{
}

void Navigator::setOverlayHost(QQuickItem *host)
{
    // Setting the same host again emits nothing, so overlayHostChanged fires only on a real
    // change.
    if (host == m_overlayHost)
        return;
    m_overlayHost = host;
    Q_EMIT overlayHostChanged();
}

void Navigator::openGameDetail(const QString &gid, const QString &gameid, const QString &gamename)
{
    Q_EMIT gameDetailRequested(gid, gameid, gamename);
}

void Navigator::openH5GameDetail(const QString &gamename, const QString &gid, const QString &gameid)
{
    Q_EMIT h5GameDetailRequested(gamename, gid, gameid);
}

void Navigator::pushPlayer(const GameModel &game)
{
    Q_EMIT pushPlayerRequested(game);
}

void Navigator::presentPlayer(const GameModel &game)
{
    Q_EMIT presentPlayerRequested(game);
}

void Navigator::switchTab(Navigator::Tab tab)
{
    Q_EMIT tabRequested(tab);
}

void Navigator::push(QQmlComponent *screen, const QVariantMap &properties)
{
    if (screen)
        Q_EMIT pushRequested(screen, properties);
}

void Navigator::present(QQmlComponent *screen, const QVariantMap &properties)
{
    if (screen)
        Q_EMIT presentRequested(screen, properties);
}

void Navigator::close(QQuickItem *screen)
{
    if (screen)
        Q_EMIT closeRequested(screen);
}

void Navigator::endGame(QQuickItem *player)
{
    // closeRequested goes out before gameEnded; with a null player only gameEnded is emitted.
    close(player);
    Q_EMIT gameEnded();
}
