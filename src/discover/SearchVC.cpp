#include "SearchVC.h"

#include "app/ToolClass.h"
#include "home/CatalogueCodes.h"
#include "service/QueryText.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/DBHelper.h"

namespace {
const QString Empty = QStringLiteral("");
const QString AllGenres = QStringLiteral("全部类型");

bool hasNoData(const QJsonValue &reply)
{
    const QJsonValue data = Reply::data(reply);
    return data.isNull() || data.isUndefined();
}
} // namespace

SearchVC::SearchVC(QObject *parent)
    : BaseVC(parent)
    , m_plat_id(CatalogueCodes::MobilePlatform)
    , m_client_type(CatalogueCodes::MobileClientType)
    , m_gameAry(RecordListModel::of<GameModel>(this))
    , m_hotAry(RecordListModel::of<GameModel>(this))
    , m_genreAry(RecordListModel::of<GenreModel>(this))
{
}

void SearchVC::viewDidLoad()
{
    DBHelper database;
    m_searchHistory = database.getSearchTexts();
    database.close();
    Q_EMIT searchHistoryChanged();
    ServerController::getHotGame(
        CatalogueCodes::MobilePlatform, this,
        [this](const QJsonValue &reply) {
            if (Reply::isOk(reply) && !hasNoData(reply))
                m_hotAry->appendFromJson<GameModel>(Reply::data(reply));
        },
        Reply::logError);
}

void SearchVC::segmentClick(int index)
{
    if (index != MobileGames && index != H5Games)
        return;
    showPanel(NoPanel);
    setActiveFilter(NoFilter); // the filters start again in either catalogue
    m_segment = index;
    m_plat_id = index == MobileGames ? CatalogueCodes::MobilePlatform : Empty;
    m_client_type = index == MobileGames ? CatalogueCodes::MobileClientType : CatalogueCodes::H5ClientType;
    Q_EMIT filterBarShownChanged();
    setFilters(Empty, Empty, Empty);
    startFresh(1);
}

void SearchVC::search(const QString &text)
{
    showPanel(NoPanel);
    setActiveFilter(NoFilter); // a text search drops the letter and genre the bar may show
    setFilters(text, Empty, Empty);
    remember(text);
    startFresh(1);
}

void SearchVC::to_zx()
{
    setActiveFilter(Newest);
    showPanel(NoPanel);
    setFilters(Empty, Empty, Empty);
    startFresh(1);
}

void SearchVC::to_zk()
{
    setActiveFilter(Discount);
    m_sortViewMade = true;
    showPanel(SortPanel);
}

void SearchVC::to_lx()
{
    setActiveFilter(Genre);
    if (m_genreViewMade) {
        showPanel(GenrePanel);
        return;
    }
    showPanel(NoPanel);
    getGenre();
}

void SearchVC::to_zm()
{
    setActiveFilter(Letter);
    m_wordViewMade = true;
    showPanel(WordPanel);
}

void SearchVC::maskClick()
{
    showPanel(NoPanel);
}

void SearchVC::discountTap(int row)
{
    if (row != 0 && row != 1)
        return;
    showPanel(NoPanel);
    startFresh(row == 0 ? 2 : 3); // the letter, genre and search text stay
}

void SearchVC::chooseWord(const QString &letter)
{
    showPanel(NoPanel);
    setFilters(Empty, letter, Empty);
    startFresh(1);
}

void SearchVC::chooseGenre(const GenreModel &genre)
{
    showPanel(NoPanel);
    setFilters(Empty, Empty, genre.genre_name);
    startFresh(1);
}

void SearchVC::headerRefresh()
{
    m_page = 1;
    Q_EMIT requestChanged();
    getGame1();
}

void SearchVC::footerRefresh()
{
    ++m_page;
    Q_EMIT requestChanged();
    getGame();
}

void SearchVC::startFresh(int sort)
{
    if (m_hotShown) {
        m_hotShown = false;
        Q_EMIT hotShownChanged();
    }
    m_sort = sort;
    m_page = 1;
    Q_EMIT requestChanged();
    getGame1();
}

void SearchVC::getGame1()
{
    requestGames(true);
}

void SearchVC::getGame()
{
    requestGames(false);
}

void SearchVC::requestGames(bool replace)
{
    const auto success = [this, replace](const QJsonValue &reply) {
        if (!Reply::acceptOrShowMessage(reply))
            return;
        if (hasNoData(reply)) {
            ToolClass::showMessage(QStringLiteral("没有更多了"));
            return;
        }
        if (replace)
            m_gameAry->clear();
        m_gameAry->appendFromJson<GameModel>(Reply::data(reply));
    };
    // The stored texts stay as chosen; each request encodes them anew, so every page of one
    // search sends the same text.
    ServerController::getGameList(QueryText::encoded(m_gamename), m_word, m_plat_id, QueryText::encoded(m_genre_name),
                                  m_page, m_client_type, m_sort, this, success, Reply::logError);
}

void SearchVC::getGenre()
{
    if (m_genreRequested)
        return;
    m_genreRequested = true;
    ServerController::getGenretypeList(
        m_plat_id, this,
        [this](const QJsonValue &reply) {
            m_genreRequested = false;
            if (!Reply::isOk(reply))
                return;
            if (hasNoData(reply)) {
                ToolClass::showMessage(QStringLiteral("没有游戏类型分类"));
                return;
            }
            m_genreAry->appendFromJson<GenreModel>(Reply::data(reply));
            m_genreAry->append(GenreModel{QStringLiteral("0"), AllGenres});
            m_genreViewMade = true;
            // Shown unless the user has turned to another filter while waiting.
            showPanel(m_activeFilter == Genre ? GenrePanel : m_shownPanel);
            Q_EMIT panelsChanged();
        },
        [this](const QString &error) {
            m_genreRequested = false;
            Reply::logError(error);
        });
}

void SearchVC::rowTapped(int index)
{
    if (index >= 0 && index < m_gameAry->count())
        openGame(m_gameAry->at<GameModel>(index), m_client_type);
}

void SearchVC::hotTapped(int index)
{
    if (index < 0 || index >= m_hotAry->count())
        return;
    const auto game = m_hotAry->at<GameModel>(index);
    if (game.client_type == CatalogueCodes::MobileClientType || game.client_type == CatalogueCodes::H5ClientType)
        openGame(game, game.client_type);
}

void SearchVC::openGame(const GameModel &game, const QString &clientType)
{
    if (clientType == CatalogueCodes::MobileClientType)
        Q_EMIT pushGameDetail(game.gid, game.gameid, game.gamename);
    else
        Q_EMIT pushH5GameDetail(game.gamename, game.gid, game.gameid);
}

void SearchVC::clearHistory()
{
    DBHelper database;
    database.clearSearchTexts();
    database.close();
    m_searchHistory.clear();
    Q_EMIT searchHistoryChanged();
}

void SearchVC::remember(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    DBHelper database;
    database.addSearchText(text.trimmed());
    m_searchHistory = database.getSearchTexts();
    database.close();
    Q_EMIT searchHistoryChanged();
}

void SearchVC::setActiveFilter(Filter filter)
{
    if (filter == m_activeFilter)
        return;
    m_activeFilter = filter;
    Q_EMIT activeFilterChanged();
}

void SearchVC::showPanel(Panel panel)
{
    if (panel == m_shownPanel)
        return;
    m_shownPanel = panel;
    Q_EMIT panelsChanged();
}

void SearchVC::setFilters(const QString &gamename, const QString &word, const QString &genre_name)
{
    m_gamename = gamename;
    m_word = word;
    m_genre_name = genre_name;
    Q_EMIT requestChanged();
}
