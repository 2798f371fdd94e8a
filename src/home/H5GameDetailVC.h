#pragma once

#include "app/kit/RecordListModel.h"
#include "app/kit/ShownFrom.h"
#include "catalogue/GamePageVC.h"

// The detail page of an H5 mini-game: its information (always asked on the H5 platform),
// then the "大家都在玩" grid; the page is built once both have been accepted. Opens the
// player: pushed from "开始玩", full screen from the grid.
class H5GameDetailVC : public GamePageVC
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModel *hotAry READ hotAry CONSTANT)
    Q_PROPERTY(bool built READ built NOTIFY builtChanged)
    // Whether the page (the game or the grid) is a stored copy, for the offline bar.
    Q_PROPERTY(ShownFrom *shownFrom READ shownFrom CONSTANT)

public:
    explicit H5GameDetailVC(QObject *parent = nullptr);

    [[nodiscard]] RecordListModel *hotAry() const { return m_hotAry; }
    [[nodiscard]] bool built() const { return m_built; }
    [[nodiscard]] ShownFrom *shownFrom() const { return m_shownFrom; }

    // The view calls this once it exists: shows the opener's name and starts the requests.
    Q_INVOKABLE void viewDidLoad();

    // "开始玩": plays this page's game (only once the service has described it).
    Q_INVOKABLE void startGame();
    // A tap on the grid item at `tag`.
    Q_INVOKABLE void hotGameTapped(int tag);

Q_SIGNALS:
    void builtChanged();
    void pushPlayer(const GameModel &game);
    void presentPlayer(const GameModel &game);

private:
    void getGameInfo();
    void getHotGame();

    RecordListModel *m_hotAry;
    bool m_built = false;
    ShownFrom *m_shownFrom;
};
