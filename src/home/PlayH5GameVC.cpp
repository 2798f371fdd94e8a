#include "PlayH5GameVC.h"

#include "app/platform/AppLanguage.h"
#include "app/platform/ToolClass.h"
#include "service/ServerController.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcPlayer, "ovenda.player")

namespace {
// X11's form of a place on the screen: WxH+X+Y, a negative offset written with its sign.
QString geometryText(const QRect &place)
{
    const auto offset
        = [](int value) { return (value < 0 ? QString() : QStringLiteral("+")) + QString::number(value); };
    return QStringLiteral("%1x%2%3%4").arg(place.width()).arg(place.height()).arg(offset(place.x()), offset(place.y()));
}
} // namespace

PlayH5GameVC::PlayH5GameVC(QObject *parent)
    : BaseVC(parent)
{
}

PlayH5GameVC::~PlayH5GameVC()
{
    if (!m_player)
        return;
    // Gone with the screen (the app closing): the player is asked to end, then made to, by
    // the process object, which outlives the screen so that nothing here waits for it.
    m_player->disconnect(this);
    if (m_player->state() != QProcess::NotRunning) {
        QProcess *leaving = m_player.release();
        leaving->setParent(QCoreApplication::instance());
        connect(leaving, &QProcess::finished, leaving, &QObject::deleteLater);
        QTimer::singleShot(KillAfterMs, leaving, &QProcess::kill);
        leaving->terminate();
    }
    if (m_hidden)
        m_hidden->show();
}

void PlayH5GameVC::setGameModel(const GameModel &model)
{
    m_gameModel = model;
    // Shown when the player is pushed under the navigation bar, in the reader's script.
    setTitle(AppLanguage::shown(model.gamename));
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

QString PlayH5GameVC::playerProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ovenda-player");
}

void PlayH5GameVC::play(QWindow *window, bool pushed)
{
    if (m_player || !window)
        return;
    QStringList arguments{QStringLiteral("--url"),      gameUrl(),
                          QStringLiteral("--geometry"), geometryText(window->geometry()),
                          QStringLiteral("--over"),     QString::number(window->winId()),
                          QStringLiteral("--lang"),     AppLanguage::name(AppLanguage::current())};
    if (pushed)
        arguments << QStringLiteral("--title") << AppLanguage::shown(m_gameModel.gamename);

    m_player = std::make_unique<QProcess>();
    m_player->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(m_player.get(), &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        if (status == QProcess::CrashExit)
            qCWarning(lcPlayer) << "the player crashed or was killed";
        else if (code != 0)
            qCWarning(lcPlayer) << "the player ended with code" << code;
        ended(status == QProcess::NormalExit && code == 0);
    });
    connect(m_player.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return; // the other errors come with `finished`
        qCWarning(lcPlayer).noquote() << "the player could not start:" << m_player->errorString();
        ended(false);
    });
    // A Wayland window cannot be placed over another; the app's window steps aside instead.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        m_hidden = window;
        window->hide();
    }
    m_player->start(playerProgram(), arguments);
}

void PlayH5GameVC::ended(bool left)
{
    if (m_hidden) {
        m_hidden->show();
        m_hidden->requestActivate();
        m_hidden = nullptr;
    }
    if (!left)
        ToolClass::showMessage(tr("游戏已退出"));
    // After the process has finished telling: closing may destroy this screen and its process.
    QMetaObject::invokeMethod(this, &PlayH5GameVC::closePlayer, Qt::QueuedConnection);
}
