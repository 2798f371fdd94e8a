#include "BondPhoneVC.h"

#include "CodeRequest.h"
#include "TypedText.h"
#include "app/platform/ToolClass.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/TempData.h"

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
    CodeRequest::send(QStringLiteral(""), typed(m_mobileText), SmsCountdown::binding(), *m_codeGate, this);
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
    ServerController::bondPhone(
        user->username, typed(m_codeText), mobile, user->token, this,
        [this, pass, name = user->username, mobile](const QJsonValue &reply) {
            if (!Reply::acceptOrShowMessage(reply))
                return;
            // A user who logged out meanwhile stays logged out.
            if (auto bound = TempData::getuserdata(); bound && bound->username == name) {
                bound->mob = mobile;
                TempData::setuserdata(bound);
            }
            ToolClass::showMessage(tr("绑定成功"));
            Q_EMIT pop();
        },
        [pass](const QString &error) { Reply::logError(error); });
}
