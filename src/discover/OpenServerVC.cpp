#include "OpenServerVC.h"

#include "OperServerCell.h"
#include "home/CatalogueCodes.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/GameModel.h"
#include "store/H5ServerModel.h"

namespace {
const int MobilePlatform = CatalogueCodes::MobilePlatform.toInt();
const int H5Platform = CatalogueCodes::H5Platform.toInt();
} // namespace

OpenServerVC::OpenServerVC(QObject *parent)
    : BaseVC(parent)
    , m_games(RecordListModel::of<GameModel>(this))
    , m_h5Servers(RecordListModel::of<H5ServerModel>(this))
{
    setReminders(OpeningReminders::shared());
}

void OpenServerVC::setReminders(OpeningReminders *reminders)
{
    disconnect(m_remindersConnection);
    m_reminders = reminders;
    m_remindersConnection = connect(reminders, &OpeningReminders::changed, this, [this] {
        ++m_remindersRevision;
        Q_EMIT remindersChanged();
    });
    ++m_remindersRevision;
    Q_EMIT remindersChanged();
}

void OpenServerVC::viewDidLoad()
{
    getServer();
}

void OpenServerVC::to_sy()
{
    choosePlatform(MobilePlatform);
}

void OpenServerVC::to_h5()
{
    choosePlatform(H5Platform);
}

void OpenServerVC::choosePlatform(int plat_id)
{
    if (plat_id != m_plat_id) {
        // The other catalogue's rows never stand under this one, not even until its reply.
        (plat_id == MobilePlatform ? m_games : m_h5Servers)->clear();
        m_plat_id = plat_id;
    }
    to_today();
}

void OpenServerVC::to_today()
{
    chooseDay(1);
}

void OpenServerVC::to_tomorrow()
{
    chooseDay(2);
}

void OpenServerVC::chooseDay(int type)
{
    m_type = type;
    m_page = 1;
    Q_EMIT requestChanged();
    freshLoad();
}

void OpenServerVC::headerRefresh()
{
    m_page = 1;
    Q_EMIT requestChanged();
    freshLoad();
}

void OpenServerVC::footerRefresh()
{
    // The request has no page: appending would show every row twice.
    headerRefresh();
}

void OpenServerVC::freshLoad()
{
    if (isMobile())
        getServer1();
    else
        getH5Server1();
}

void OpenServerVC::getServer()
{
    load<GameModel>(m_games, false);
}

void OpenServerVC::getServer1()
{
    load<GameModel>(m_games, true);
}

void OpenServerVC::getH5Server1()
{
    load<H5ServerModel>(m_h5Servers, true);
}

template<class Record>
void OpenServerVC::load(RecordListModel *target, bool replace)
{
    ServerController::getOpenServerList(
        m_plat_id, m_type, this,
        [target, replace](const QJsonValue &reply) {
            if (!Reply::acceptOrShowMessage(reply))
                return;
            const QJsonValue data = Reply::data(reply);
            if (data.isNull() || data.isUndefined())
                return;
            if (replace)
                target->clear();
            target->appendFromJson<Record>(data);
        },
        Reply::logError);
}

void OpenServerVC::rowTapped(int index)
{
    if (index < 0 || index >= serverAry()->count())
        return;
    if (isMobile()) {
        const auto game = m_games->at<GameModel>(index);
        Q_EMIT pushGameDetail(QString(), game.gameid, game.gamename);
    } else {
        const auto server = m_h5Servers->at<H5ServerModel>(index);
        Q_EMIT pushH5GameDetail(server.game, QString(), server.gameid);
    }
}

OpeningReminders::Opening OpenServerVC::openingAt(int index) const
{
    return isMobile() ? OperServerCell::openingOf(m_games->at<GameModel>(index))
                      : OperServerCell::openingOf(m_h5Servers->at<H5ServerModel>(index));
}

void OpenServerVC::bellTapped(int index)
{
    if (m_reminders && index >= 0 && index < serverAry()->count())
        m_reminders->toggle(openingAt(index));
}

bool OpenServerVC::hasReminder(int index)
{
    return m_reminders && index >= 0 && index < serverAry()->count() && m_reminders->isSet(openingAt(index).key);
}
