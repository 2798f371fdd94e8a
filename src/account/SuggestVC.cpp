#include "SuggestVC.h"

#include "app/platform/ToolClass.h"
#include "service/QueryText.h"
#include "service/Reply.h"
#include "service/ServerController.h"
#include "store/TempData.h"

namespace {
struct Sender
{
    QString username;
    QString token;
};

// Logged out, both go absent; the service's refusal says why.
Sender sessionSender()
{
    const auto user = TempData::getuserdata();
    return user ? Sender{user->username, user->token} : Sender{};
}

// Room on the wire, in bytes, that the envelope still has for this feedback.
qsizetype bytesLeft(const QString &qq, const QString &phone, const QString &encodedContent)
{
    const Sender sender = sessionSender();
    const QString text = ServerController::paramText(Operations::operation("submitSuggest"),
                                                     {sender.username, sender.token, phone, qq, encodedContent});
    return ServerController::envelopeBytesLeft(text);
}
} // namespace

SuggestVC::SuggestVC(QObject *parent)
    : BaseVC(parent)
{
    setTitle(tr("意见反馈"));
}

void SuggestVC::submitSuggest(const QString &qq, const QString &phone, const QString &content)
{
    const QString encoded = QueryText::encoded(content);
    if (bytesLeft(qq, phone, encoded) < 0) {
        ToolClass::showMessage(tr("反馈内容过长，请精简后再提交"));
        return;
    }
    const Sender sender = sessionSender();
    // Sent is sent: "提交成功" shows even when the screen has closed, so nobody submits twice.
    ServerController::submitSuggest(
        sender.username, sender.token, phone, qq, encoded, TempData::sharedview(),
        [](const QJsonValue &reply) {
            if (Reply::acceptOrShowMessage(reply))
                ToolClass::showMessage(tr("提交成功"));
        },
        Reply::logError);
}

int SuggestVC::roomLeft(const QString &qq, const QString &phone, const QString &content) const
{
    const qsizetype left = bytesLeft(qq, phone, QueryText::encoded(content));
    // Floor division for the negative side too, so one byte over is already "-1".
    return int(left >= 0 ? left / WidestCharacterBytes : -((-left + WidestCharacterBytes - 1) / WidestCharacterBytes));
}
