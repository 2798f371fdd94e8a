#pragma once

#include "app/kit/BaseVC.h"
#include "store/GameModel.h"

// The H5 player: the game's page with the channel appended, and the back button that asks
// before leaving. `closePlayer` tells the view to go, however it was shown.
class PlayH5GameVC : public BaseVC
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GameModel gameModel READ gameModel WRITE setGameModel NOTIFY gameModelChanged)
    Q_PROPERTY(QString gameUrl READ gameUrl NOTIFY gameModelChanged)

public:
    explicit PlayH5GameVC(QObject *parent = nullptr);

    [[nodiscard]] GameModel gameModel() const { return m_gameModel; }
    void setGameModel(const GameModel &model);

    // "%@?tgid=%@": `h5url` and the game channel, appended even when h5url holds a query.
    [[nodiscard]] QString gameUrl() const;

    // The channel H5 games are played under: its second character becomes "5"
    // (8999 → 8599). A channel shorter than two characters has no second one and is
    // kept as it is.
    [[nodiscard]] static QString h5Channel(const QString &channel);

    // "zbk_home_back": asks "您确定要退出游戏吗？"; "执意离去" closes, "再玩会儿" plays on.
    Q_INVOKABLE void backTapped();

Q_SIGNALS:
    void gameModelChanged();
    void closePlayer();

private:
    GameModel m_gameModel;
};
