#include "BondPhoneVC.h"

#include "CodeRequest.h"
#include "TypedText.h"
#include "app/platform/ToolClass.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/TempData.h"

#include <QPointer>

BondPhoneVC::BondPhoneVC(QObject *parent)
    : BaseVC(parent)
    , m_codeGate(new RequestGate(this))
    , m_bondGate(new RequestGate(this))
{
    setTitle(tr("绑定手机"));
    connect(m_bondGate, &RequestGate::busyChanged, this, &BondPhoneVC::busyChanged);
}

void BondPhoneVC::getCode()
{
    // Binding names only the new number.
    CodeRequest::send(QStringLiteral(""), typed(m_mobileText), SmsCountdown::binding(), *m_codeGate);
}

void BondPhoneVC::bond()
{
    const auto user = TempData::getuserdata();
    if (!user)
        return; // the profile opens this screen for a logged-in user only
    const RequestGate::Pass pass = m_bondGate->enter();
    if (!pass)
        return;
    const QString mobile = typed(m_mobileText);
    // Applied to the session even when the screen has gone meanwhile: the number is bound.
    ServerController::bondPhone(
        user->username, typed(m_codeText), mobile, user->token, TempData::sharedview(),
        [screen = QPointer(this), pass, mobile, session = TempData::sessionNumber()](const QJsonValue &reply) {
            if (!Reply::acceptOrShowMessage(reply))
                return;
            // A user who logged out meanwhile stays logged out.
            if (auto bound = TempData::getuserdata(); bound && TempData::sessionNumber() == session) {
                bound->mob = mobile;
                TempData::setuserdata(bound);
            }
            ToolClass::showMessage(tr("绑定成功"));
            if (screen)
                Q_EMIT screen->pop();
        },
        [pass](const QString &error) { Reply::logError(error); });
}
