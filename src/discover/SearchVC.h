#pragma once

#include "SearchHistory.h"
#include "SearchQuery.h"
#include "app/kit/BaseVC.h"
#include "app/kit/PagedList.h"
#include "app/kit/RecordListModel.h"
#include "store/GameModel.h"
#include "store/GenreModel.h"

#include <QtQml/qqmlregistration.h>

// The search tab: the hot games before the first search, then the results of the query,
// page by page, in either catalogue; the genres for the genre panel; the texts searched
// before. Which panel shows is the view's to keep.
class SearchVC : public BaseVC
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SearchQuery query READ query NOTIFY queryChanged)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(int segment READ segment NOTIFY queryChanged)
    Q_PROPERTY(bool filterBarShown READ filterBarShown NOTIFY queryChanged)
    Q_PROPERTY(RecordListModel *gameAry READ gameAry CONSTANT)
    Q_PROPERTY(RecordListModel *hotAry READ hotAry CONSTANT)
    Q_PROPERTY(RecordListModel *genreAry READ genreAry CONSTANT)
    Q_PROPERTY(bool genresLoaded READ genresLoaded NOTIFY genresArrived)
    Q_PROPERTY(bool hotShown READ hotShown NOTIFY hotShownChanged)
    // A page of results is on its way.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // Whether the list shown (the hot games or the results) is a stored copy, for its bar.
    Q_PROPERTY(ShownFrom *shownFrom READ shownFrom NOTIFY hotShownChanged)
    Q_PROPERTY(SearchHistory *history READ history CONSTANT)

public:
    enum Segment { MobileGames = 0, H5Games = 1 };
    Q_ENUM(Segment)
    // The filter buttons, in the bar's order, and none.
    enum Filter { NoFilter = -1, Newest = 0, Discount = 1, Genre = 2, Letter = 3 };
    Q_ENUM(Filter)

    explicit SearchVC(QObject *parent = nullptr);

    [[nodiscard]] SearchQuery query() const { return m_query; }
    [[nodiscard]] int page() const { return m_results->page(); }
    [[nodiscard]] int segment() const { return m_segment; }
    [[nodiscard]] bool filterBarShown() const { return m_segment == MobileGames; }
    [[nodiscard]] RecordListModel *gameAry() const { return m_results->rows(); }
    [[nodiscard]] RecordListModel *hotAry() const { return m_hotAry; }
    [[nodiscard]] RecordListModel *genreAry() const { return m_genreAry; }
    [[nodiscard]] bool genresLoaded() const { return m_genreAry->count() > 0; }
    [[nodiscard]] bool hotShown() const { return m_hotShown; }
    [[nodiscard]] bool loading() const { return m_results->loading(); }
    [[nodiscard]] ShownFrom *shownFrom() const { return m_hotShown ? m_hotFrom : m_results->shown(); }
    [[nodiscard]] SearchHistory *history() const { return m_history; }

    // Loading: the hot games and the texts searched before.
    Q_INVOKABLE void viewDidLoad();

    Q_INVOKABLE void segmentClick(int index); // "手游" 0, "H5dov" 1
    // The search field's return key and the search button, with the field's text.
    Q_INVOKABLE void search(const QString &text);

    Q_INVOKABLE void to_zx(); // "最新": no letter, genre or text, newest first
    // "类型": asks for the genres, once; `genresArrived` tells when the panel can show.
    Q_INVOKABLE void to_lx();
    // The sort panel's rows: 0 "从高到低", 1 "从低到高".
    Q_INVOKABLE void discountTap(int row);
    Q_INVOKABLE void chooseWord(const QString &letter);
    Q_INVOKABLE void chooseGenre(const GenreModel &genre);

    // The result list's pull controls.
    Q_INVOKABLE void headerRefresh(); // page 1, replacing
    Q_INVOKABLE void footerRefresh(); // the next page, appended

    Q_INVOKABLE void rowTapped(int index);
    Q_INVOKABLE void hotTapped(int index);

Q_SIGNALS:
    void queryChanged();
    void pageChanged();
    void hotShownChanged();
    void loadingChanged();
    void genresArrived();

    void pushGameDetail(const QString &gid, const QString &gameid, const QString &gamename);
    void pushH5GameDetail(const QString &gamename, const QString &gid, const QString &gameid);

private:
    // Every new query loads from page 1, and the results replace the hot games.
    void startFresh(const SearchQuery &query);
    void getGame1(); // page 1, replacing gameAry
    void getGame(); // the next page, appended to gameAry
    void getHotGame();
    void getGenre();
    void openGame(const GameModel &game, const QString &clientType);

    SearchQuery m_query;
    int m_segment = MobileGames;
    PagedList *m_results;
    RecordListModel *m_hotAry;
    RecordListModel *m_genreAry;
    bool m_hotShown = true;
    ShownFrom *m_hotFrom;
    bool m_genreRequested = false; // one genre request at a time, so no tile comes twice
    SearchHistory *m_history;
};
