#include "OpenServerVC.h"

#include "OperServerCell.h"
#include "catalogue/CatalogueCodes.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/GameModel.h"
#include "store/H5ServerModel.h"

namespace {
const int MobilePlatform = CatalogueCodes::MobilePlatform.toInt();
const int H5Platform = CatalogueCodes::H5Platform.toInt();

// The day's openings come whole; a reply without data keeps the rows. A day's schedule kept
// yesterday is another day's: it is not shown as today's or tomorrow's.
const PagedList::Rules OpeningRules{.complete = true, .storedOnlyTheSameDay = true};
} // namespace

OpenServerVC::OpenServerVC(QObject *parent)
    : BaseVC(parent)
    , m_games(PagedList::of<GameModel>(OpeningRules, fetchOpenings(), this))
    , m_h5Servers(PagedList::of<H5ServerModel>(OpeningRules, fetchOpenings(), this))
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
    m_games->refresh();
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
    if (plat_id == m_plat_id) {
        to_today();
        return;
    }
    shownList()->dropPending();
    m_plat_id = plat_id;
    m_type = 1;
    Q_EMIT requestChanged();
    // The other catalogue's rows never stand under this one, not even until its reply.
    shownList()->startOver();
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
    if (type == m_type) {
        shownList()->refresh();
        return;
    }
    m_type = type;
    Q_EMIT requestChanged();
    // The other day's rows never stand under this one.
    shownList()->startOver();
}

void OpenServerVC::headerRefresh()
{
    shownList()->refresh();
}

void OpenServerVC::footerRefresh()
{
    // The request has no page: the list loads the day again in place.
    shownList()->fetchMore();
}

PagedList::Fetch OpenServerVC::fetchOpenings()
{
    // The platform and day are read when the request leaves.
    return [this](int, const QObject *context, SuccessBlock success, FailureBlock failure) {
        ServerController::getOpenServerList(m_plat_id, m_type, context, std::move(success), std::move(failure));
    };
}

void OpenServerVC::rowTapped(int index)
{
    if (index < 0 || index >= serverAry()->count())
        return;
    if (isMobile()) {
        const auto game = m_games->rows()->at<GameModel>(index);
        Q_EMIT pushGameDetail(QString(), game.gameid, game.gamename);
    } else {
        const auto server = m_h5Servers->rows()->at<H5ServerModel>(index);
        Q_EMIT pushH5GameDetail(server.game, QString(), server.gameid);
    }
}

OpeningReminders::Opening OpenServerVC::openingAt(int index) const
{
    return isMobile() ? OperServerCell::openingOf(m_games->rows()->at<GameModel>(index))
                      : OperServerCell::openingOf(m_h5Servers->rows()->at<H5ServerModel>(index));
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
