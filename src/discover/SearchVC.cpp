/*
 * Runs the search tab: the hot games, the genres, the search history and a paged result list whose
 * fetch reads m_query each time a page leaves. Every way of choosing a search builds a new
 * SearchQuery from the current one and hands it to startFresh. These are the catalogue segment,
 * typed text, a letter, a genre, a discount order and the newest tab. startFresh hides the hot
 * list, stores the query, and starts the results over when the query differs or refreshes them
 * when it is the same. A tapped game opens the mobile or the H5 detail page according to its
 * client type.
 */
#include "SearchVC.h"

#include "app/platform/AppLanguage.h"
#include "app/platform/ToolClass.h"
#include "catalogue/CatalogueCodes.h"
#include "service/QueryText.h"
#include "service/Reply.h"
#include "service/ServerController.h"

namespace {
const QString Empty = QStringLiteral("");
// The last genre tile; its name is sent as the genre, so it stays the catalogue's text.
const QString AllGenres = QStringLiteral("全部类型");

bool hasNoData(const QJsonValue &reply)
{
    const QJsonValue data = Reply::data(reply);
    // A reply with its data set to JSON null, or with no data at all.
    return data.isNull() || data.isUndefined();
}

SearchQuery mobileQuery()
{
    SearchQuery query;
    query.plat_id = CatalogueCodes::MobilePlatform;
    query.client_type = CatalogueCodes::MobileClientType;
    return query;
}
} // namespace

SearchVC::SearchVC(QObject *parent)
    : BaseVC(parent)
    , m_query(mobileQuery())
    , m_hotAry(RecordListModel::of<GameModel>(this))
    , m_genreAry(RecordListModel::of<GenreModel>(this))
    , m_hotFrom(new ShownFrom(this))
    , m_history(new SearchHistory(this))
{
    // The query is read when each page leaves, so every page of one search sends the same
    // text, and a reply to an earlier query is dropped by the list.
    m_results = PagedList::of<GameModel>(
        PagedList::Rules{.noRowsMessage = tr("没有更多了")}, // a reply without rows keeps the list and says so
        [this](int page, const QObject *context, SuccessBlock success, FailureBlock failure) {
            // The game name and the genre are encoded on every request. The letter, platform and
            // client type are sent as they stand.
            ServerController::getGameList(QueryText::encoded(m_query.gamename), m_query.word, m_query.plat_id,
                                          QueryText::encoded(m_query.genre_name), page, m_query.client_type,
                                          m_query.sort, context, std::move(success), std::move(failure));
        },
        this);
    connect(m_results, &PagedList::pageChanged, this, &SearchVC::pageChanged);
    connect(m_results, &PagedList::loadingChanged, this, &SearchVC::loadingChanged);
    // Asking again reloads only the hot games.
    connect(m_hotFrom, &ShownFrom::askAgain, this, &SearchVC::getHotGame);
}

void SearchVC::viewDidLoad()
{
    m_history->load();
    getHotGame();
}

void SearchVC::getHotGame()
{
    // While this request waits, the lambda tells ShownFrom whether the hot list is still empty.
    m_hotFrom->awaitReply([this] { return m_hotAry->rowCount() == 0; });
    ServerController::getHotGame(
        CatalogueCodes::MobilePlatform, this,
        [this](const QJsonValue &reply) {
            m_hotFrom->stopAwaiting();
            // A rejected reply, or one without data, keeps the hot rows already shown.
            if (Reply::isOk(reply) && !hasNoData(reply)) {
                m_hotAry->clear(); // asked again once the service is back
                m_hotAry->appendFromJson<GameModel>(Reply::data(reply));
                m_hotFrom->showReplyBeingRead();
            }
        },
        Reply::logError);
}

void SearchVC::segmentClick(int index)
{
    // Any other segment index is ignored, and the query stays as it is.
    if (index != MobileGames && index != H5Games)
        return;
    m_segment = index;
    SearchQuery query; // the filters start again in either catalogue
    query.gamename = query.word = query.genre_name = Empty;
    // The H5 catalogue sends an empty platform and is told apart only by its client type.
    query.plat_id = index == MobileGames ? CatalogueCodes::MobilePlatform : Empty;
    query.client_type = index == MobileGames ? CatalogueCodes::MobileClientType : CatalogueCodes::H5ClientType;
    startFresh(query);
}

void SearchVC::search(const QString &typed)
{
    // Typed in Traditional characters, it is searched and remembered as the catalogue writes it.
    const QString text = AppLanguage::sent(typed);
    SearchQuery query = m_query;
    query.gamename = text; // a text search drops the letter and genre
    query.word = Empty;
    query.genre_name = Empty;
    query.sort = 1;
    // A blank text is not remembered, but it still searches with no text, letter or genre.
    m_history->remember(text);
    startFresh(query);
}

void SearchVC::to_zx()
{
    SearchQuery query = m_query;
    query.gamename = query.word = query.genre_name = Empty;
    query.sort = 1;
    startFresh(query);
}

void SearchVC::to_lx()
{
    // Genres are requested only while genresLoaded() says they are not there yet.
    if (!genresLoaded())
        getGenre();
}

void SearchVC::discountTap(int row)
{
    if (row != 0 && row != 1)
        return;
    SearchQuery query = m_query; // the letter, genre and search text stay
    // Row 0 gives sort 2 (discount high to low), and row 1 gives sort 3 (low to high).
    query.sort = row == 0 ? 2 : 3;
    startFresh(query);
}

void SearchVC::chooseWord(const QString &letter)
{
    SearchQuery query = m_query;
    query.gamename = query.genre_name = Empty;
    query.word = letter;
    query.sort = 1;
    startFresh(query);
}

void SearchVC::chooseGenre(const GenreModel &genre)
{
    SearchQuery query = m_query;
    query.gamename = query.word = Empty;
    query.genre_name = genre.genre_name;
    query.sort = 1;
    startFresh(query);
}

void SearchVC::headerRefresh()
{
    getGame1();
}

void SearchVC::footerRefresh()
{
    getGame();
}

void SearchVC::startFresh(const SearchQuery &query)
{
    // The hot list is hidden on the first choice, and its signal is sent only when that actually
    // changes.
    if (m_hotShown) {
        m_hotShown = false;
        Q_EMIT hotShownChanged();
    }
    // For example, tapping the same letter twice gives an equal query, so the second tap refreshes
    // the results instead of starting them over.
    const bool newChoice = query != m_query;
    m_query = query;
    Q_EMIT queryChanged();
    if (newChoice)
        m_results->startOver(); // the old query's rows never stand under the new one
    else
        getGame1();
}

void SearchVC::getGame1()
{
    m_results->refresh();
}

void SearchVC::getGame()
{
    m_results->fetchMore();
}

void SearchVC::getGenre()
{
    // Only one genre request is in flight at a time. Both callbacks clear the flag so a later tap
    // can ask again.
    if (m_genreRequested)
        return;
    m_genreRequested = true;
    ServerController::getGenretypeList(
        m_query.plat_id, this,
        [this](const QJsonValue &reply) {
            m_genreRequested = false;
            if (!Reply::isOk(reply))
                return;
            if (hasNoData(reply)) {
                ToolClass::showMessage(tr("没有游戏类型分类"));
                return;
            }
            // Rows are appended to those already there. The "all genres" tile with id "0" always
            // comes last.
            m_genreAry->appendFromJson<GenreModel>(Reply::data(reply));
            m_genreAry->append(GenreModel{QStringLiteral("0"), AllGenres});
            Q_EMIT genresArrived();
        },
        [this](const QString &error) {
            m_genreRequested = false;
            Reply::logError(error);
        });
}

void SearchVC::rowTapped(int index)
{
    if (index >= 0 && index < gameAry()->count())
        openGame(gameAry()->at<GameModel>(index), m_query.client_type);
}

void SearchVC::hotTapped(int index)
{
    if (index < 0 || index >= m_hotAry->count())
        return;
    const auto game = m_hotAry->at<GameModel>(index);
    // A hot game with any other client type does not open a page.
    if (game.client_type == CatalogueCodes::MobileClientType || game.client_type == CatalogueCodes::H5ClientType)
        openGame(game, game.client_type);
}

void SearchVC::openGame(const GameModel &game, const QString &clientType)
{
    // Any client type other than the mobile one opens the H5 detail page.
    if (clientType == CatalogueCodes::MobileClientType)
        Q_EMIT pushGameDetail(game.gid, game.gameid, game.gamename);
    else
        Q_EMIT pushH5GameDetail(game.gamename, game.gid, game.gameid);
}
