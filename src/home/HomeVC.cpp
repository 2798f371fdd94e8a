#include "HomeVC.h"

#include "CatalogueCodes.h"
#include "app/kit/Navigator.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/DBHelper.h"

#include <QJsonArray>
#include <QSqlRecord>

namespace {
const QString Empty = QStringLiteral("");
} // namespace

HomeVC::HomeVC(QObject *parent)
    : BaseVC(parent)
    , m_gameAry(RecordListModel::of<GameModel>(this))
    , m_h5Ary(RecordListModel::of<GameModel>(this))
    , m_playedAry(RecordListModel::of<GameModel>(this))
    , m_sharing(new HomeShare(this))
    , m_versionCheck(new HomeVersionCheck(this))
{
    connect(m_sharing, &HomeShare::shareDicChanged, this, &HomeVC::shareDicChanged);
    connect(m_sharing, &HomeShare::panelShownChanged, this, &HomeVC::sharePanelShownChanged);
    connect(m_versionCheck, &HomeVersionCheck::updateDicChanged, this, &HomeVC::updateDicChanged);
    connect(m_versionCheck, &HomeVersionCheck::promptShownChanged, this, &HomeVC::updatePromptShownChanged);
}

QStringList HomeVC::bannerPictures() const
{
    QStringList pictures;
    for (const QVariant &item : m_imgAry)
        pictures.append(item.toMap().value(QStringLiteral("pic")).toString());
    return pictures;
}

void HomeVC::viewDidLoad()
{
    m_sharing->registerWithQQ();
    setPage(1);
    requestList(MobileGames, false, true);
    checkVersion();
}

void HomeVC::requestList(Segment list, bool replace, bool thenBanners)
{
    RecordListModel *target = list == MobileGames ? m_gameAry : m_h5Ary;
    const auto success = [this, target, replace, thenBanners](const QJsonValue &reply) {
        if (replace)
            target->clear(); // before looking at the state: a refused refresh leaves it empty
        if (Reply::acceptOrShowMessage(reply))
            target->appendFromJson<GameModel>(Reply::data(reply));
        if (thenBanners)
            requestBanners();
    };
    if (list == MobileGames)
        ServerController::getGameList(Empty, Empty, CatalogueCodes::MobilePlatform, Empty, m_page,
                                      CatalogueCodes::MobileClientType, 1, this, success, Reply::logError);
    else
        ServerController::getGameList(Empty, Empty, Empty, Empty, m_page, CatalogueCodes::H5ClientType, 1, this,
                                      success, Reply::logError);
}

void HomeVC::requestBanners()
{
    ServerController::getImage(
        CatalogueCodes::MobileClientType, this,
        [this](const QJsonValue &reply) {
            m_imgAry.clear();
            if (Reply::acceptOrShowMessage(reply)) {
                const QJsonArray items = Reply::data(reply).toArray();
                for (const QJsonValue &item : items)
                    m_imgAry.append(item.toObject().toVariantMap());
            }
            Q_EMIT imgAryChanged();
        },
        Reply::logError);
}

void HomeVC::headerRefresh()
{
    setPage(1);
    requestList(Segment(m_segment), true, true);
}

void HomeVC::footerRefresh()
{
    setPage(m_page + 1);
    requestList(Segment(m_segment), false, m_segment == H5Games);
}

void HomeVC::changeSegment(int index)
{
    if (index != MobileGames && index != H5Games)
        return;
    m_playedAry->clear();
    setPlayedViewShown(false);
    if (index == H5Games) {
        DBHelper database;
        const DBHelper::Rows played = database.getH5Game();
        database.close();
        for (const QSqlRecord &row : played) {
            GameModel game;
            game.gamename = row.value(QStringLiteral("title")).toString();
            game.gameicon = row.value(QStringLiteral("gameicon")).toString();
            game.h5url = row.value(QStringLiteral("url")).toString();
            m_playedAry->append(game);
        }
        setPlayedViewShown(!played.isEmpty());
    }
    setPage(1);
    if (m_segment != index) {
        m_segment = index;
        Q_EMIT segmentIndexChanged();
    }
    requestList(Segment(index), true, index == H5Games);
}

void HomeVC::searchTapped()
{
    Q_EMIT switchTab(Navigator::SearchTab);
}

void HomeVC::rowTapped(int index)
{
    if (m_segment == MobileGames) {
        if (index < 0 || index >= m_gameAry->count())
            return;
        const auto game = m_gameAry->at<GameModel>(index);
        Q_EMIT pushGameDetail(game.gid, game.gameid, game.gamename);
    } else {
        if (index < 0 || index >= m_h5Ary->count())
            return;
        const auto game = m_h5Ary->at<GameModel>(index);
        Q_EMIT pushH5GameDetail(game.gamename, game.gid, game.gameid);
    }
}

void HomeVC::bannerTapped(int index)
{
    if (index < 0 || index >= m_imgAry.size())
        return;
    Q_EMIT pushGameDetail(m_imgAry.at(index).toMap().value(QStringLiteral("url")).toString(), QString(), QString());
}

void HomeVC::playedTapped(int index)
{
    if (index >= 0 && index < m_playedAry->count())
        Q_EMIT presentPlayer(m_playedAry->at<GameModel>(index));
}

void HomeVC::clearPlayed()
{
    DBHelper database;
    database.clearH5Game();
    database.close();
    setPlayedViewShown(false);
}

void HomeVC::playGame(const GameModel &game)
{
    DBHelper database;
    database.insertH5GameOnce(game.gamename, game.h5url, game.gameicon);
    database.close();
    Q_EMIT presentPlayer(game);
}

void HomeVC::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    Q_EMIT pageChanged();
}

void HomeVC::setPlayedViewShown(bool shown)
{
    if (shown == m_playedViewShown)
        return;
    m_playedViewShown = shown;
    Q_EMIT playedViewShownChanged();
}
