#include "HomeVC.h"

#include "CatalogueCodes.h"
#include "ShareTargets.h"
#include "VersionCheck.h"
#include "service/AppConfig.h"
#include "app/ToolClass.h"
#include "app/kit/Navigator.h"
#include "app/kit/Platform.h"
#include "app/social/QQApiInterface.h"
#include "app/social/WXApi.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/DBHelper.h"

#include <QJsonArray>
#include <QSqlRecord>

namespace {
const QString Empty = QStringLiteral("");
} // namespace

HomeVC::HomeVC(QObject *parent)
    : BaseVC(parent)
    , m_gameAry(RecordListModel::of<GameModel>(this))
    , m_h5Ary(RecordListModel::of<GameModel>(this))
    , m_playedAry(RecordListModel::of<GameModel>(this))
{
}

QStringList HomeVC::bannerPictures() const
{
    QStringList pictures;
    for (const QVariant &item : m_imgAry)
        pictures.append(item.toMap().value(QStringLiteral("pic")).toString());
    return pictures;
}

void HomeVC::viewDidLoad()
{
    if (!m_tencentOAuth)
        m_tencentOAuth = new TencentOAuth(AppConfig::current().qqAppId, this);
    setPage(1);
    requestList(MobileGames, false, true);
    checkVersion();
}

void HomeVC::requestList(Segment list, bool replace, bool thenBanners)
{
    RecordListModel *target = list == MobileGames ? m_gameAry : m_h5Ary;
    const auto success = [this, target, replace, thenBanners](const QJsonValue &reply) {
        if (replace)
            target->clear(); // before looking at the state: a refused refresh leaves it empty
        if (Reply::acceptOrShowMessage(reply))
            target->appendFromJson<GameModel>(Reply::data(reply));
        if (thenBanners)
            requestBanners();
    };
    if (list == MobileGames)
        ServerController::getGameList(Empty, Empty, CatalogueCodes::MobilePlatform, Empty, m_page,
                                      CatalogueCodes::MobileClientType, 1, this, success, Reply::logError);
    else
        ServerController::getGameList(Empty, Empty, Empty, Empty, m_page, CatalogueCodes::H5ClientType, 1, this,
                                      success, Reply::logError);
}

void HomeVC::requestBanners()
{
    ServerController::getImage(
        CatalogueCodes::MobileClientType, this,
        [this](const QJsonValue &reply) {
            m_imgAry.clear();
            if (Reply::acceptOrShowMessage(reply)) {
                const QJsonArray items = Reply::data(reply).toArray();
                for (const QJsonValue &item : items)
                    m_imgAry.append(item.toObject().toVariantMap());
            }
            Q_EMIT imgAryChanged();
        },
        Reply::logError);
}

void HomeVC::headerRefresh()
{
    setPage(1);
    requestList(Segment(m_segment), true, true);
}

void HomeVC::footerRefresh()
{
    setPage(m_page + 1);
    requestList(Segment(m_segment), false, m_segment == H5Games);
}

void HomeVC::changeSegment(int index)
{
    if (index != MobileGames && index != H5Games)
        return;
    m_playedAry->clear();
    setPlayedViewShown(false);
    if (index == H5Games) {
        DBHelper database;
        const DBHelper::Rows played = database.getH5Game();
        database.close();
        for (const QSqlRecord &row : played) {
            GameModel game;
            game.gamename = row.value(QStringLiteral("title")).toString();
            game.gameicon = row.value(QStringLiteral("gameicon")).toString();
            game.h5url = row.value(QStringLiteral("url")).toString();
            m_playedAry->append(game);
        }
        setPlayedViewShown(!played.isEmpty());
    }
    setPage(1);
    if (m_segment != index) {
        m_segment = index;
        Q_EMIT segmentIndexChanged();
    }
    requestList(Segment(index), true, index == H5Games);
}

void HomeVC::searchTapped()
{
    Q_EMIT switchTab(Navigator::SearchTab);
}

void HomeVC::rowTapped(int index)
{
    if (m_segment == MobileGames) {
        if (index < 0 || index >= m_gameAry->count())
            return;
        const auto game = m_gameAry->at<GameModel>(index);
        Q_EMIT pushGameDetail(game.gid, game.gameid, game.gamename);
    } else {
        if (index < 0 || index >= m_h5Ary->count())
            return;
        const auto game = m_h5Ary->at<GameModel>(index);
        Q_EMIT pushH5GameDetail(game.gamename, game.gid, game.gameid);
    }
}

void HomeVC::bannerTapped(int index)
{
    if (index < 0 || index >= m_imgAry.size())
        return;
    Q_EMIT pushGameDetail(m_imgAry.at(index).toMap().value(QStringLiteral("url")).toString(), QString(), QString());
}

void HomeVC::playedTapped(int index)
{
    if (index >= 0 && index < m_playedAry->count())
        Q_EMIT presentPlayer(m_playedAry->at<GameModel>(index));
}

void HomeVC::clearPlayed()
{
    DBHelper database;
    database.clearH5Game();
    database.close();
    setPlayedViewShown(false);
}

void HomeVC::playGame(const GameModel &game)
{
    DBHelper database;
    database.insertH5GameOnce(game.gamename, game.h5url, game.gameicon);
    database.close();
    Q_EMIT presentPlayer(game);
}

void HomeVC::share()
{
    ServerController::getShare(
        this,
        [this](const QJsonValue &reply) {
            if (!Reply::isOk(reply))
                return;
            m_shareDic = Reply::data(reply).toObject();
            Q_EMIT shareDicChanged();
            setSharePanelShown(true);
        },
        Reply::logError);
}

void HomeVC::shareClick(int tag)
{
    switch (tag) {
    case ShareTargets::WeChatMoments:
    case ShareTargets::WeChatChat:
        if (WXApi::isWXAppInstalled() && WXApi::isWXAppSupportApi())
            shareToWeChat(tag);
        else
            ToolClass::alert(QString(), QStringLiteral("请先安装微信"), {QStringLiteral("确定")});
        return;
    case ShareTargets::QQChat:
    case ShareTargets::QQSpace:
        QQApiInterface::sendReqAndReport(ShareTargets::qqRequest(tag, m_shareDic));
        return;
    default:
        return;
    }
}

void HomeVC::shareToWeChat(int tag)
{
    const QImage thumb = ShareTargets::loadThumbnail(m_shareDic.value(QLatin1String("icon")).toString(),
                                                     AppConfig::current().requestTimeoutMs);
    WXApi::sendReq(ShareTargets::weChatRequest(tag, m_shareDic, thumb));
}

void HomeVC::removeMask()
{
    setSharePanelShown(false);
}

void HomeVC::checkVersion()
{
    ServerController::getVersion(
        this,
        [this](const QJsonValue &reply) {
            if (!Reply::acceptOrShowMessage(reply))
                return;
            m_updateDic = Reply::data(reply).toObject();
            Q_EMIT updateDicChanged();
            const QString announced = m_updateDic.value(QLatin1String("v")).isDouble()
                ? QString::number(m_updateDic.value(QLatin1String("v")).toDouble())
                : m_updateDic.value(QLatin1String("v")).toString();
            if (VersionCheck::isNewer(Platform::shortVersion(), announced))
                setUpdatePromptShown(true);
        },
        Reply::logError);
}

void HomeVC::updateRightNow()
{
    Platform::openUrl(m_updateDic.value(QLatin1String("u")).toString());
}

void HomeVC::nextUpdate()
{
    setUpdatePromptShown(false);
}

void HomeVC::cancelUpdate()
{
    Platform::exitApp();
}

void HomeVC::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    Q_EMIT pageChanged();
}

void HomeVC::setPlayedViewShown(bool shown)
{
    setFlag(m_playedViewShown, shown, &HomeVC::playedViewShownChanged);
}

void HomeVC::setSharePanelShown(bool shown)
{
    setFlag(m_sharePanelShown, shown, &HomeVC::sharePanelShownChanged);
}

void HomeVC::setUpdatePromptShown(bool shown)
{
    setFlag(m_updatePromptShown, shown, &HomeVC::updatePromptShownChanged);
}

void HomeVC::setFlag(bool &flag, bool value, void (HomeVC::*changed)())
{
    if (flag == value)
        return;
    flag = value;
    Q_EMIT(this->*changed)();
}
