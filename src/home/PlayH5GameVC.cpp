#include "PlayH5GameVC.h"

#include "app/ToolClass.h"
#include "service/ServerController.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcPlayer, "ovenda.player")

PlayH5GameVC::PlayH5GameVC(QObject *parent)
    : BaseVC(parent)
{
}

void PlayH5GameVC::setGameModel(const GameModel &model)
{
    m_gameModel = model;
    setTitle(model.gamename); // shown when the player is pushed under the navigation bar
    qCInfo(lcPlayer).noquote() << gameUrl();
    Q_EMIT gameModelChanged();
}

QString PlayH5GameVC::gameUrl() const
{
    return m_gameModel.h5url + QStringLiteral("?tgid=") + h5Channel(ServerController::gettgid());
}

QString PlayH5GameVC::h5Channel(const QString &channel)
{
    if (channel.size() < 2)
        return channel;
    QString played = channel;
    played[1] = QLatin1Char('5');
    return played;
}

void PlayH5GameVC::backTapped()
{
    const QPointer<PlayH5GameVC> self(this);
    ToolClass::alert(QStringLiteral("提示"), QStringLiteral("您确定要退出游戏吗？"),
                     {QStringLiteral("执意离去"), QStringLiteral("再玩会儿")}, [self](int action) {
                         if (action == 0 && self)
                             Q_EMIT self->closePlayer();
                     });
}
