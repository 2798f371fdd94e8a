/*
 * Drives the home tab: two paged catalogue lists (mobile and H5), the banners, and the strip of
 * played H5 games read from the local database. Both lists stay alive, and m_segment decides which
 * one shownList returns. Refreshes and H5 next pages are handed requestBanners as their follow-up,
 * which replaces m_imgAry and signals imgAryChanged. A segment switch first rereads the played
 * strip, then drops the pending request of the list being left, and then refreshes the new list.
 * The tap handlers check the index before emitting the navigation signals the view acts on.
 */
#include "HomeVC.h"

#include "app/kit/Navigator.h"
#include "catalogue/CatalogueCodes.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/DBHelper.h"
#include "store/PlayedH5Games.h"

#include <QJsonArray>

namespace {
const QString Empty = QStringLiteral("");

// A refused refresh leaves the list empty; an empty reply adds nothing.
const PagedList::Rules HomeListRules{.refusalEmpties = true};

// Each list pages through the lambda returned here. It captures the platform and client type by
// value, so it stays valid after this call returns, and it passes only the page number through
// from the list.
PagedList::Fetch fetchGames(const QString &plat_id, const QString &client_type)
{
    return [plat_id, client_type](int page, const QObject *context, SuccessBlock success, FailureBlock failure) {
        ServerController::getGameList(Empty, Empty, plat_id, Empty, page, client_type, 1, context, std::move(success),
                                      std::move(failure));
    };
}
} // namespace

HomeVC::HomeVC(QObject *parent)
    : BaseVC(parent)
    , m_games(PagedList::of<GameModel>(
          HomeListRules, fetchGames(CatalogueCodes::MobilePlatform, CatalogueCodes::MobileClientType), this))
    , m_h5Games(PagedList::of<GameModel>(HomeListRules, fetchGames(Empty, CatalogueCodes::H5ClientType), this))
    , m_playedAry(RecordListModel::of<GameModel>(this))
    , m_sharing(new HomeShare(this))
    , m_versionCheck(new HomeVersionCheck(this))
{
    // Both lists are wired the same way. Only the list shown when the signal arrives forwards its
    // page change, so a list paging in the background does not move the view's page.
    for (PagedList *list : {m_games, m_h5Games}) {
        connect(list, &PagedList::pageChanged, this, [this, list] {
            if (list == shownList())
                Q_EMIT pageChanged();
        });
        list->setFollowUp([this] { requestBanners(); });
    }
}

QStringList HomeVC::bannerPictures() const
{
    // Takes the "pic" field of each banner, or an empty string when it is missing. The result has
    // the same order and count as imgAry, so picture i matches bannerTapped(i).
    QStringList pictures;
    for (const QVariant &item : m_imgAry)
        pictures.append(item.toMap().value(QStringLiteral("pic")).toString());
    return pictures;
}

void HomeVC::viewDidLoad()
{
    m_sharing->registerWithQQ();
    // Only the mobile list is refreshed here because m_segment starts at MobileGames. The H5 list
    // first loads when the user switches to it.
    m_games->refresh([this] { requestBanners(); });
    m_versionCheck->checkVersion();
}

void HomeVC::requestBanners()
{
    ServerController::getImage(
        CatalogueCodes::MobileClientType, this,
        [this](const QJsonValue &reply) {
            // The banners are cleared before the reply is checked, so a refused reply leaves them
            // empty and still signals the change. A failed request goes to logError and keeps the
            // old banners.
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
    shownList()->refresh([this] { requestBanners(); });
}

void HomeVC::footerRefresh()
{
    // Only the H5 list asks for the banners again with its next page.
    if (m_segment == H5Games)
        m_h5Games->fetchMore([this] { requestBanners(); });
    else
        m_games->fetchMore();
}

void HomeVC::changeSegment(int index)
{
    // Any other index is ignored, with no signal and no refresh.
    if (index != MobileGames && index != H5Games)
        return;
    // The target segment is passed in explicitly because m_segment still holds the old one at this
    // point.
    readPlayed(Segment(index));
    shownList()->dropPending(); // the catalogue left behind answers nobody now
    if (m_segment != index) {
        m_segment = index;
        Q_EMIT segmentIndexChanged();
    }
    if (index == H5Games)
        m_h5Games->refresh([this] { requestBanners(); });
    else
        m_games->refresh();
    // Emitted even when the segment is unchanged, because page() reads from whichever list is now
    // shown.
    Q_EMIT pageChanged();
}

void HomeVC::searchTapped()
{
    Q_EMIT switchTab(Navigator::SearchTab);
}

void HomeVC::rowTapped(int index)
{
    RecordListModel *rows = shownList()->rows();
    if (index < 0 || index >= rows->count())
        return;
    const auto game = rows->at<GameModel>(index);
    // The two detail signals carry the same three fields in different orders.
    if (m_segment == MobileGames)
        Q_EMIT pushGameDetail(game.gid, game.gameid, game.gamename);
    else
        Q_EMIT pushH5GameDetail(game.gamename, game.gid, game.gameid);
}

void HomeVC::bannerTapped(int index)
{
    if (index < 0 || index >= m_imgAry.size())
        return;
    // The banner's "url" travels in the gid position, with empty gameid and gamename.
    Q_EMIT pushGameDetail(m_imgAry.at(index).toMap().value(QStringLiteral("url")).toString(), QString(), QString());
}

void HomeVC::playedTapped(int index)
{
    if (index >= 0 && index < m_playedAry->count())
        Q_EMIT presentPlayer(m_playedAry->at<GameModel>(index));
}

void HomeVC::readPlayed(Segment shown)
{
    // Clearing and hiding come first, so the mobile segment always ends with an empty, hidden
    // strip.
    m_playedAry->clear();
    setPlayedViewShown(false);
    if (shown != H5Games)
        return;
    // The database is opened for each read and closed as soon as the rows are in memory.
    DBHelper database;
    const QList<PlayedGame> played = PlayedH5Games(database).getH5Game();
    database.close();
    for (const PlayedGame &row : played) {
        GameModel game;
        game.gamename = row.title;
        game.gameicon = row.gameicon;
        game.h5url = row.url;
        m_playedAry->append(game);
    }
    // The strip is shown only when at least one game was read.
    setPlayedViewShown(!played.isEmpty());
}

// Hides the strip after the stored rows are deleted. The model itself is refilled on the next
// readPlayed.
void HomeVC::clearPlayed()
{
    DBHelper database;
    PlayedH5Games(database).clearH5Game();
    database.close();
    setPlayedViewShown(false);
}

void HomeVC::refreshPlayed()
{
    readPlayed(Segment(m_segment));
}

void HomeVC::playGame(const GameModel &game)
{
    DBHelper database;
    // The game is stored before the player is presented, so the next readPlayed or refreshPlayed
    // lists it.
    PlayedH5Games(database).insertH5GameOnce(game.gamename, game.h5url, game.gameicon);
    database.close();
    Q_EMIT presentPlayer(game);
}

void HomeVC::setPlayedViewShown(bool shown)
{
    // Emits only on a real change, so repeated hides are silent.
    if (shown == m_playedViewShown)
        return;
    m_playedViewShown = shown;
    Q_EMIT playedViewShownChanged();
}
