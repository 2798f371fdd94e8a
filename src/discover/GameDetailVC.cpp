/*
 * Drives the game detail page through two requests in a fixed order. The game's information comes
 * first, and the gift packs are requested only after that reply is accepted and names a game,
 * using that game's id. The page counts as built only once the packs reply has been read.
 * ShownFrom is told when each request starts waiting and when each reply is read, and its askAgain
 * signal restarts the chain from the game information. The download, gift claims and screenshot
 * taps act on whatever state those replies have left.
 */
#include "GameDetailVC.h"

#include "app/platform/AppLanguage.h"
#include "catalogue/CatalogueCodes.h"
#include "catalogue/GiftClaim.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/GiftModel.h"

#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcGameDetail, "ovenda.gamedetail")

namespace {
QString orEmpty(const QString &text)
{
    // A null id is sent as an empty text instead of a null one.
    return text.isNull() ? QStringLiteral("") : text;
}
} // namespace

GameDetailVC::GameDetailVC(QObject *parent)
    : GamePageVC(parent)
    , m_giftAry(RecordListModel::of<GiftModel>(this))
    , m_download(new GameDownload(this))
    , m_shownFrom(new ShownFrom(this))
{
    connect(m_shownFrom, &ShownFrom::askAgain, this, &GameDetailVC::getGameInfo);
}

void GameDetailVC::viewDidLoad()
{
    getGameInfo();
}

void GameDetailVC::getGameInfo()
{
    qCDebug(lcGameDetail).noquote() << QStringLiteral("gid %1").arg(m_gid);
    // The lambda tells ShownFrom whether the page is still unbuilt while this request waits.
    m_shownFrom->awaitReply([this] { return !m_built; });
    ServerController::getGameInfo(
        orEmpty(m_gid), orEmpty(m_gameid), CatalogueCodes::MobilePlatform, this,
        [this](const QJsonValue &reply) {
            m_shownFrom->stopAwaiting();
            // A rejected reply stops the chain here, so no gift request is sent.
            if (!Reply::acceptOrShowMessage(reply))
                return;
            const QJsonValue data = Reply::data(reply);
            if (data.isNull() || data.isUndefined()) {
                // Asking for the gift packs of no game would list every game's packs.
                m_gameMissing = true;
                Q_EMIT builtChanged();
                return;
            }
            m_shownFrom->showReplyBeingRead();
            setGameModel(GameModel::modelWithDict(data.toObject()));
            setTitle(AppLanguage::shown(m_gameModel->gamename));
            // The download learns the game id before the gift request, so the button can act as
            // soon as the game is known.
            m_download->setGameid(m_gameModel->gameid);
            getGift();
        },
        Reply::logError);
}

void GameDetailVC::getGift()
{
    m_shownFrom->awaitReply([this] { return !m_built; });
    ServerController::getGiftList(
        CatalogueCodes::MobilePlatform, m_gameModel->gameid, QStringLiteral(""), 0, this,
        [this](const QJsonValue &reply) {
            m_shownFrom->stopAwaiting();
            if (!Reply::acceptOrShowMessage(reply))
                return;
            m_shownFrom->addReplyBeingRead();
            m_giftAry->clear(); // the page is read again once the service is back
            // The pack rows are read from the "list" field of the reply's data.
            m_giftAry->appendFromJson<GiftModel>(Reply::data(reply).toObject().value(QLatin1String("list")));
            initSubview();
        },
        Reply::logError);
}

void GameDetailVC::initSubview()
{
    // The three screenshots in their fixed order; tapHandle's index counts into this list.
    m_imgAry = {m_gameModel->screenshot1, m_gameModel->screenshot2, m_gameModel->screenshot3};
    m_built = true;
    Q_EMIT builtChanged();
}

void GameDetailVC::downGame()
{
    // Until the game information has arrived, there is no game to download and the tap is ignored.
    if (m_gameModel)
        m_download->tap();
}

void GameDetailVC::getGift(int tag)
{
    // The row comes from the view; an index outside the current gift list is logged and ignored.
    if (tag < 0 || tag >= m_giftAry->count()) {
        qCWarning(lcGameDetail) << "no gift pack at row" << tag;
        return;
    }
    GiftClaim::claim(m_giftAry->at<GiftModel>(tag));
}

void GameDetailVC::tapHandle(int index)
{
    if (index >= 0 && index < m_imgAry.size())
        Q_EMIT showImageViewer(m_imgAry, index);
}

qreal GameDetailVC::screenshotStripHeight(QSizeF screen) const
{
    // Sizes are compared exactly. For example, 320 × 568 gives 150, while 375 × 667 or a size off
    // by a fraction of a point gives 200.
    const bool small = screen == QSizeF(320, 480) || screen == QSizeF(320, 568);
    return small ? 150 : 200;
}
