/*
 * Loads an H5 game's detail page in two chained requests. getGameInfo asks for the game on the H5
 * platform, and its accepted reply starts getHotGame. getHotGame's accepted reply fills the grid
 * and sets built. ShownFrom follows whether a stored copy is on show, and its askAgain signal
 * restarts the chain from getGameInfo.
 */
#include "H5GameDetailVC.h"

#include "app/platform/AppLanguage.h"
#include "catalogue/CatalogueCodes.h"
#include "service/Reply.h"
#include "service/ServerController.h"

#include <QJsonObject>

H5GameDetailVC::H5GameDetailVC(QObject *parent)
    : GamePageVC(parent)
    , m_hotAry(RecordListModel::of<GameModel>(this))
    , m_shownFrom(new ShownFrom(this))
{
    connect(m_shownFrom, &ShownFrom::askAgain, this, &H5GameDetailVC::getGameInfo);
}

void H5GameDetailVC::viewDidLoad()
{
    setTitle(AppLanguage::shown(m_gamename));
    getGameInfo();
}

void H5GameDetailVC::getGameInfo()
{
    // The condition given to awaitReply holds only until the page has been built once.
    m_shownFrom->awaitReply([this] { return !m_built; });
    ServerController::getGameInfo(
        m_gid.isNull() ? QStringLiteral("") : m_gid, m_gameid, CatalogueCodes::H5Platform, this,
        [this](const QJsonValue &reply) {
            m_shownFrom->stopAwaiting();
            if (!Reply::acceptOrShowMessage(reply))
                return;
            m_shownFrom->showReplyBeingRead();
            const QJsonValue data = Reply::data(reply);
            // A reply without data keeps the earlier record but still goes on to the grid.
            if (!data.isNull() && !data.isUndefined())
                setGameModel(GameModel::modelWithDict(data.toObject()));
            getHotGame();
        },
        Reply::logError);
}

void H5GameDetailVC::getHotGame()
{
    m_shownFrom->awaitReply([this] { return !m_built; });
    ServerController::getHotGame(
        CatalogueCodes::H5Platform, this,
        [this](const QJsonValue &reply) {
            m_shownFrom->stopAwaiting();
            if (!Reply::isOk(reply))
                return; // a refused grid is not reported
            m_shownFrom->addReplyBeingRead();
            // Clearing first means a second reading replaces the grid instead of adding to it.
            m_hotAry->clear(); // the page is read again once the service is back
            m_hotAry->appendFromJson<GameModel>(Reply::data(reply));
            m_built = true;
            Q_EMIT builtChanged();
        },
        Reply::logError);
}

void H5GameDetailVC::startGame()
{
    // Without a description there is no address to play.
    if (m_gameModel)
        Q_EMIT pushPlayer(*m_gameModel);
}

void H5GameDetailVC::hotGameTapped(int tag)
{
    // Out-of-range tags are ignored; for example, tag 5 with 4 items does nothing.
    if (tag >= 0 && tag < m_hotAry->count())
        Q_EMIT presentPlayer(m_hotAry->at<GameModel>(tag));
}
