/*
 * Builds the account tab's header from the session user and turns menu taps into signals or
 * toasts. The constructor starts with the logged-out texts and follows TempData's userChanged to
 * keep the header current. setHeader is the one place the four header fields change, and it emits
 * headerChanged only on a real change. The registration success picture is a separate flag:
 * registerSuccess sets it and close clears it.
 */
#include "MineVC.h"

#include "app/kit/CachedNetworkFactory.h"
#include "app/kit/Platform.h"
#include "app/platform/ToolClass.h"
#include "service/AppConfig.h"
#include "store/TempData.h"
#include "store/UserHelper.h"

#include <QPointer>

QString MineVC::loggedOutName()
{
    return tr("未登录");
}

QString MineVC::unbound()
{
    return tr("未绑定");
}

MineVC::MineVC(QObject *parent)
    : BaseVC(parent)
    , m_nameLab(loggedOutName())
    , m_bondLab(unbound())
{
    setTitle(tr("我的"));
    // Only screens above this one change the session, so following it keeps the header as
    // it would be when the screen shows again.
    connect(TempData::sharedview(), &TempData::userChanged, this, &MineVC::viewWillAppear);
}

QString MineVC::versionText()
{
    return tr("当前版本：%1").arg(Platform::shortVersion());
}

void MineVC::viewWillAppear()
{
    const auto user = TempData::getuserdata();
    if (!user) {
        // Logged out, only the name changes here; bond, mobile and the exit button keep the values
        // they already hold.
        setHeader(loggedOutName(), m_bondLab, m_mobileLab, m_exitBtnShown);
        return;
    }
    // With no bound phone, the bond and mobile labels stay as they are, but the exit button shows.
    if (user->mob.isEmpty())
        setHeader(user->username, m_bondLab, m_mobileLab, true);
    else
        setHeader(user->username, tr("已绑定"), ToolClass::getjiamiphonenum(user->mob), true);
}

void MineVC::setHeader(const QString &name, const QString &bond, const QString &mobile, bool exitShown)
{
    // A userChanged that brings the same texts again emits nothing, so the view does not redraw
    // for nothing.
    if (name == m_nameLab && bond == m_bondLab && mobile == m_mobileLab && exitShown == m_exitBtnShown)
        return;
    m_nameLab = name;
    m_bondLab = bond;
    m_mobileLab = mobile;
    m_exitBtnShown = exitShown;
    Q_EMIT headerChanged();
}

void MineVC::to_login()
{
    if (!TempData::getuserdata())
        Q_EMIT presentLogin();
}

void MineVC::to_wallet()
{
    ToolClass::showMessage(tr("钱包功能即将推出，请耐心等待"));
}

void MineVC::to_change()
{
    if (TempData::getuserdata())
        Q_EMIT pushChangePsd();
    else
        ToolClass::showMessage(tr("您还未登录账号，请先登录在修改密码！"));
}

void MineVC::to_bond()
{
    const auto user = TempData::getuserdata();
    if (!user)
        ToolClass::showMessage(tr("您还未登录账号，请先登录在绑定手机号！"));
    else if (user->mob.isEmpty())
        Q_EMIT pushBondPhone();
    else
        ToolClass::showMessage(tr("您已绑定手机号！无需重新绑定"));
}

void MineVC::to_myGift()
{
    Q_EMIT pushMyGift();
}

void MineVC::to_downloads()
{
    Q_EMIT pushDownloadManager();
}

void MineVC::to_getGift()
{
    Q_EMIT pushGetGift();
}

void MineVC::to_suggest()
{
    Q_EMIT pushSuggest();
}

void MineVC::to_clean()
{
    // The cache is cleared at once, so the toast tells what was freed: the size before
    // less whatever could not be removed.
    const float before = CachedNetworkFactory::megabytesOnDisk();
    CachedNetworkFactory().clear();
    ToolClass::showMessage(cleanText(qMax(0.0f, before - CachedNetworkFactory::megabytesOnDisk())));
}

QString MineVC::cleanText(float megabytes)
{
    // Below one megabyte the figure is scaled by 1024: 0.5 MB shows as "清理缓存(512.00K)".
    if (megabytes >= 1.0f)
        return tr("清理缓存(%1M)").arg(double(megabytes), 0, 'f', 2);
    return tr("清理缓存(%1K)").arg(double(megabytes * 1024), 0, 'f', 2);
}

QString MineVC::serviceLink()
{
    // %1 is filled with AppConfig's current serviceQQ.
    return QStringLiteral("mqq://im/chat?chat_type=wpa&uin=%1&version=1&src_type=web")
        .arg(AppConfig::current().serviceQQ);
}

void MineVC::to_service()
{
    // When openUrl reports failure, the user is asked to install QQ.
    if (!Platform::openUrl(serviceLink()))
        ToolClass::showMessage(tr("无法打开QQ，请安装QQ后再联系客服"));
}

void MineVC::exitAccount()
{
    const auto user = TempData::getuserdata();
    if (!user)
        return;
    const QString name = user->username;
    ToolClass::alert(tr("提示"), tr("确认退出吗？"), {tr("取消"), tr("确认")},
                     [self = QPointer<MineVC>(this), name](int chosen) {
                         // Index 1 is the second button, "确认". The QPointer drops the answer if
                         // the screen was destroyed while the alert was open.
                         if (chosen != 1 || !self)
                             return;
                         // Only the user asked about is logged out.
                         if (const auto now = TempData::getuserdata(); now && now->username == name)
                             UserHelper::endSession();
                         self->setHeader(loggedOutName(), unbound(), QString(), false);
                     });
}

void MineVC::registerSuccess()
{
    // Calling it again while the picture shows emits nothing; close below mirrors this.
    if (m_successImgShown)
        return;
    m_successImgShown = true;
    Q_EMIT successImgShownChanged();
}

void MineVC::close()
{
    if (!m_successImgShown)
        return;
    m_successImgShown = false;
    Q_EMIT successImgShownChanged();
}

bool MineVC::isCompact(QSizeF screen)
{
    // Exact equality: any other size, even a slightly different one, gets the regular layout.
    return screen == QSizeF(320, 480);
}
