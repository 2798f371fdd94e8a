#pragma once

#include "app/kit/BaseVC.h"
#include "app/kit/RecordListModel.h"
#include "store/GameModel.h"
#include "store/GenreModel.h"

#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The search tab: the hot games before the first search, then the results of a search text,
// a letter or a genre, newest first or by discount, page by page, in either catalogue; the
// sort, letter and genre panels over the dimmed tabs; and the texts searched before.
class SearchVC : public BaseVC
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int page READ page NOTIFY requestChanged)
    Q_PROPERTY(QString plat_id READ plat_id NOTIFY requestChanged)
    Q_PROPERTY(QString client_type READ client_type NOTIFY requestChanged)
    Q_PROPERTY(int sort READ sort NOTIFY requestChanged)
    Q_PROPERTY(QString word READ word NOTIFY requestChanged)
    Q_PROPERTY(QString genre_name READ genre_name NOTIFY requestChanged)
    Q_PROPERTY(QString gamename READ gamename NOTIFY requestChanged)
    Q_PROPERTY(RecordListModel *gameAry READ gameAry CONSTANT)
    Q_PROPERTY(RecordListModel *hotAry READ hotAry CONSTANT)
    Q_PROPERTY(RecordListModel *genreAry READ genreAry CONSTANT)
    Q_PROPERTY(bool hotShown READ hotShown NOTIFY hotShownChanged)
    Q_PROPERTY(bool filterBarShown READ filterBarShown NOTIFY filterBarShownChanged)
    Q_PROPERTY(int segment READ segment NOTIFY filterBarShownChanged)
    Q_PROPERTY(Filter activeFilter READ activeFilter NOTIFY activeFilterChanged)
    Q_PROPERTY(Panel shownPanel READ shownPanel NOTIFY panelsChanged)
    Q_PROPERTY(bool sortViewMade READ sortViewMade NOTIFY panelsChanged)
    Q_PROPERTY(bool wordViewMade READ wordViewMade NOTIFY panelsChanged)
    Q_PROPERTY(bool genreViewMade READ genreViewMade NOTIFY panelsChanged)
    Q_PROPERTY(QStringList searchHistory READ searchHistory NOTIFY searchHistoryChanged)

public:
    enum Segment { MobileGames = 0, H5Games = 1 };
    Q_ENUM(Segment)
    // The filter buttons, in the bar's order, and none.
    enum Filter { NoFilter = -1, Newest = 0, Discount = 1, Genre = 2, Letter = 3 };
    Q_ENUM(Filter)
    enum Panel { NoPanel, SortPanel, GenrePanel, WordPanel };
    Q_ENUM(Panel)

    explicit SearchVC(QObject *parent = nullptr);

    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] QString plat_id() const { return m_plat_id; }
    [[nodiscard]] QString client_type() const { return m_client_type; }
    [[nodiscard]] int sort() const { return m_sort; }
    [[nodiscard]] QString word() const { return m_word; }
    [[nodiscard]] QString genre_name() const { return m_genre_name; }
    [[nodiscard]] QString gamename() const { return m_gamename; }
    [[nodiscard]] RecordListModel *gameAry() const { return m_gameAry; }
    [[nodiscard]] RecordListModel *hotAry() const { return m_hotAry; }
    [[nodiscard]] RecordListModel *genreAry() const { return m_genreAry; }
    [[nodiscard]] bool hotShown() const { return m_hotShown; }
    [[nodiscard]] bool filterBarShown() const { return m_segment == MobileGames; }
    [[nodiscard]] int segment() const { return m_segment; }
    [[nodiscard]] Filter activeFilter() const { return m_activeFilter; }
    [[nodiscard]] Panel shownPanel() const { return m_shownPanel; }
    [[nodiscard]] bool sortViewMade() const { return m_sortViewMade; }
    [[nodiscard]] bool wordViewMade() const { return m_wordViewMade; }
    [[nodiscard]] bool genreViewMade() const { return m_genreViewMade; }
    [[nodiscard]] QStringList searchHistory() const { return m_searchHistory; }

    // Loading: the hot games and the texts searched before.
    Q_INVOKABLE void viewDidLoad();

    Q_INVOKABLE void segmentClick(int index); // "手游" 0, "H5dov" 1
    // The search field's return key and the search button, with the field's text.
    Q_INVOKABLE void search(const QString &text);

    // The filter bar: "最新", "折扣", "类型", "字母".
    Q_INVOKABLE void to_zx();
    Q_INVOKABLE void to_zk();
    Q_INVOKABLE void to_lx();
    Q_INVOKABLE void to_zm();
    Q_INVOKABLE void maskClick();
    // The sort panel's rows: 0 "从高到低", 1 "从低到高".
    Q_INVOKABLE void discountTap(int row);
    Q_INVOKABLE void chooseWord(const QString &letter);
    Q_INVOKABLE void chooseGenre(const GenreModel &genre);

    // The result list's pull controls.
    Q_INVOKABLE void headerRefresh(); // page 1, replacing
    Q_INVOKABLE void footerRefresh(); // the next page, appended

    Q_INVOKABLE void rowTapped(int index);
    Q_INVOKABLE void hotTapped(int index);

    Q_INVOKABLE void clearHistory(); // "清空历史"

Q_SIGNALS:
    void requestChanged();
    void hotShownChanged();
    void filterBarShownChanged();
    void activeFilterChanged();
    void panelsChanged();
    void searchHistoryChanged();

    void pushGameDetail(const QString &gid, const QString &gameid, const QString &gamename);
    void pushH5GameDetail(const QString &gamename, const QString &gid, const QString &gameid);

private:
    // What every load from page 1 has in common: the results replace the hot games.
    void startFresh(int sort);
    void getGame1(); // page `page`, replacing gameAry
    void getGame(); // page `page`, appended to gameAry
    void requestGames(bool replace);
    void getGenre();
    void setActiveFilter(Filter filter);
    void showPanel(Panel panel);
    void setFilters(const QString &gamename, const QString &word, const QString &genre_name);
    void remember(const QString &text);
    void openGame(const GameModel &game, const QString &clientType);

    int m_page = 1;
    QString m_plat_id;
    QString m_client_type;
    int m_sort = 1;
    QString m_word;
    QString m_genre_name;
    QString m_gamename;
    RecordListModel *m_gameAry;
    RecordListModel *m_hotAry;
    RecordListModel *m_genreAry;
    bool m_hotShown = true;
    int m_segment = MobileGames;
    Filter m_activeFilter = NoFilter;
    Panel m_shownPanel = NoPanel;
    bool m_sortViewMade = false;
    bool m_wordViewMade = false;
    bool m_genreViewMade = false;
    bool m_genreRequested = false; // one genre request at a time, so no tile comes twice
    QStringList m_searchHistory;
};
