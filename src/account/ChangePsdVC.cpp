#include "ChangePsdVC.h"

#include "TypedText.h"
#include "app/platform/ToolClass.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/TempData.h"
#include "store/UserHelper.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <utility>

Q_LOGGING_CATEGORY(lcChangePsd, "ovenda.changepsd")

ChangePsdVC::ChangePsdVC(QObject *parent)
    : BaseVC(parent)
    , m_gate(new RequestGate(this))
{
    setTitle(tr("修改密码"));
    connect(m_gate, &RequestGate::busyChanged, this, &ChangePsdVC::busyChanged);
}

void ChangePsdVC::change()
{
    const auto user = TempData::getuserdata();
    if (!user)
        return; // the profile opens this screen for a logged-in user only
    if (m_psdText2 != m_psdText3) {
        ToolClass::showMessage(tr("两次输入的新密码不一致"));
        return;
    }
    const RequestGate::Pass pass = m_gate->enter();
    if (!pass)
        return;
    ServerController::changePassword(
        user->username, typed(m_psdText2), typed(m_psdText1), user->token, this,
        [this, pass](const QJsonValue &reply) {
            if (!Reply::acceptOrShowMessage(reply))
                return;
            ToolClass::showMessage(tr("修改成功"));
            m_loginPass = pass;
            login();
        },
        [pass](const QString &error) { Reply::logError(error); });
}

void ChangePsdVC::login()
{
    const auto user = TempData::getuserdata();
    RequestGate::Pass pass = std::exchange(m_loginPass, nullptr);
    if (!user)
        return;
    const QString password = typed(m_psdText2);
    ServerController::loginWithUsername(
        user->username, password, this,
        [this, pass, password, asked = user->username](const QJsonValue &reply) {
            if (!Reply::acceptOrShowMessage(reply))
                return;
            const QJsonValue data = Reply::data(reply);
            if (!data.isObject()) {
                qCWarning(lcChangePsd) << "the new login was accepted without a user; the session stays";
                return;
            }
            // Remembered under the name the service gives back.
            const QJsonObject record = data.toObject();
            const QString name = record.value(QLatin1String("username")).toString();
            UserHelper::startSession(name.isEmpty() ? asked : name, record, password);
            Q_EMIT pop();
        },
        [pass](const QString &error) { Reply::logError(error); });
}
