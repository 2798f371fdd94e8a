#pragma once

#include "app/kit/BaseVC.h"
#include "store/GameModel.h"

#include <optional>

// A page about one game: opened with what the opener knows of it (`gid`, `gameid`,
// `gamename`; a value it does not know stays a null text) and holding the game's record
// once the service has described it.
class GamePageVC : public BaseVC
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the game detail pages")
    Q_PROPERTY(QString gid MEMBER m_gid NOTIFY openerChanged)
    Q_PROPERTY(QString gameid MEMBER m_gameid NOTIFY openerChanged)
    Q_PROPERTY(QString gamename MEMBER m_gamename NOTIFY openerChanged)
    Q_PROPERTY(GameModel gameModel READ gameModel NOTIFY gameModelChanged)
    Q_PROPERTY(bool hasGameModel READ hasGameModel NOTIFY gameModelChanged)
    Q_PROPERTY(QString discountText READ discountText NOTIFY gameModelChanged)

public:
    explicit GamePageVC(QObject *parent = nullptr);

    [[nodiscard]] GameModel gameModel() const { return m_gameModel.value_or(GameModel{}); }
    [[nodiscard]] bool hasGameModel() const { return m_gameModel.has_value(); }
    [[nodiscard]] QString discountText() const;

Q_SIGNALS:
    void openerChanged();
    void gameModelChanged();

protected:
    void setGameModel(const GameModel &model);

    QString m_gid;
    QString m_gameid;
    QString m_gamename;
    std::optional<GameModel> m_gameModel;
};
