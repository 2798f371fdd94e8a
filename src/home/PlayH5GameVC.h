#pragma once

#include "app/kit/BaseVC.h"
#include "store/GameModel.h"

#include <QPointer>
#include <QProcess>
#include <QWindow>
#include <memory>

// The H5 player as the app sees it: the game's address with the channel appended, written
// to the log, played by the player program (`ovenda-player`, next to the app's own) laid
// over the app's window. The web engine lives in that process alone, so its memory goes
// when the game ends. `closePlayer` tells the view to go, however it was shown; a player
// that crashed or was killed also leaves the toast "游戏已退出".
class PlayH5GameVC : public BaseVC
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GameModel gameModel READ gameModel WRITE setGameModel NOTIFY gameModelChanged)
    Q_PROPERTY(QString gameUrl READ gameUrl NOTIFY gameModelChanged)

public:
    explicit PlayH5GameVC(QObject *parent = nullptr);
    ~PlayH5GameVC() override;

    [[nodiscard]] GameModel gameModel() const { return m_gameModel; }
    void setGameModel(const GameModel &model);

    // "%@?tgid=%@": `h5url` and the game channel, appended even when h5url holds a query.
    [[nodiscard]] QString gameUrl() const;

    // The channel H5 games are played under: its second character becomes "5"
    // (8999 → 8599). A channel shorter than two characters has no second one and is
    // kept as it is.
    [[nodiscard]] static QString h5Channel(const QString &channel);

    // How long a player asked to end is given before it is made to.
    static constexpr int KillAfterMs = 3000;

    // The player program: beside the app's own executable.
    [[nodiscard]] static QString playerProgram();

    // Starts the player over `window` (once; later calls do nothing). `pushed`: played from
    // a pushed page, so the player shows the navigation bar with the game's name.
    Q_INVOKABLE void play(QWindow *window, bool pushed);

Q_SIGNALS:
    void gameModelChanged();
    void closePlayer();

private:
    void ended(bool left);

    GameModel m_gameModel;
    std::unique_ptr<QProcess> m_player;
    QPointer<QWindow> m_hidden; // the app's window, hidden while the player plays (Wayland)
};
