#include "ServerController.h"

#include "EncDec.h"
#include "AppConfig.h"
#include "Json.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

namespace {
// Builds "api=NAME&key=value…" in the order the keys are added.
class ParamText
{
public:
    explicit ParamText(const char *api)
        : m_text(QStringLiteral("api=") + QLatin1String(api))
    {
    }
    ParamText &text(const char *key, const QString &value)
    {
        m_text += QLatin1Char('&') + QLatin1String(key) + QLatin1Char('=')
            + (value.isNull() ? QStringLiteral("(null)") : value);
        return *this;
    }
    ParamText &number(const char *key, int value) { return text(key, QString::number(value)); }
    ParamText &tgid() { return text("tgid", ServerController::gettgid()); }
    [[nodiscard]] const QString &str() const { return m_text; }

private:
    QString m_text;
};

void send(const ParamText &params, const QObject *context, SuccessBlock success, FailureBlock failure)
{
    const auto envelope = ServerController::jiami(params.str());
    if (!envelope) {
        // Nothing is sent; the caller hears why, asynchronously like any other outcome.
        const QPointer<const QObject> guard(context);
        const bool guarded = context != nullptr;
        QTimer::singleShot(0, QCoreApplication::instance(), [guard, guarded, failure = std::move(failure)] {
            if (failure && (!guarded || guard))
                failure(QStringLiteral("请求参数超过%1字节，无法加密，未发送").arg(EncDec::MaxPlaintextBytes));
        });
        return;
    }
    HTTP::post({{QStringLiteral("data"), *envelope}}, context, std::move(success), std::move(failure));
}
} // namespace

QString ServerController::gettgid()
{
    QString result = QString::fromLatin1(AppConfig::DefaultChannel);
    const QDir dir(AppConfig::current().resourcesDir + QStringLiteral("/_CodeSignature"));
    QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = dir.relativeFilePath(it.next());
        if (relative.startsWith(QLatin1String("cid_")))
            result = QString(relative).remove(QLatin1String("cid_"));
    }
    return result;
}

std::optional<QString> ServerController::jiami(const QString &paramText)
{
    const QString sign = EncDec::md5(paramText + QString::fromUtf8(AppConfig::current().signKey));
    return EncDec::encryptUseDES(paramText + QLatin1String("&sign=") + sign);
}

std::optional<QJsonObject> ServerController::synchronousLogin(const QString &username, const QString &password)
{
    const auto envelope = jiami(ParamText("login").text("password", password).tgid().text("username", username).str());
    if (!envelope)
        return std::nullopt;
    const auto bytes = HTTP::httpRequest(QStringLiteral("data=") + *envelope);
    if (!bytes)
        return std::nullopt;
    QJsonValue value;
    if (!Json::parseValue(*bytes, &value, nullptr) || !value.isObject())
        return std::nullopt;
    return value.toObject();
}

void ServerController::loginWithUsername(const QString &username, const QString &password, const QObject *context,
                                         SuccessBlock success, FailureBlock failure)
{
    send(ParamText("login").text("password", password).tgid().text("username", username), context,
         std::move(success), std::move(failure));
}

void ServerController::regWithUsername(const QString &username, const QString &password, const QString &password1,
                                       const QObject *context, SuccessBlock success, FailureBlock failure)
{
    send(ParamText("register").text("password", password).text("password1", password1).tgid().text("username", username),
         context, std::move(success), std::move(failure));
}

void ServerController::getBackPassword(const QString &username, const QString &psd, const QString &code,
                                       const QObject *context, SuccessBlock success, FailureBlock failure)
{
    send(ParamText("get_pwd").text("code", code).text("password", psd).tgid().text("username", username), context,
         std::move(success), std::move(failure));
}

void ServerController::getCode(const QString &username, const QString &mobile, const QObject *context,
                               SuccessBlock success, FailureBlock failure)
{
    send(ParamText("getVeriCode").text("mobile", mobile).tgid().text("username", username), context,
         std::move(success), std::move(failure));
}

void ServerController::changePassword(const QString &username, const QString &password, const QString &oldpassword,
                                      const QString &token, const QObject *context, SuccessBlock success,
                                      FailureBlock failure)
{
    send(ParamText("modify_pwd")
             .text("oldpassword", oldpassword)
             .text("password", password)
             .tgid()
             .text("token", token)
             .text("username", username),
         context, std::move(success), std::move(failure));
}

void ServerController::bondPhone(const QString &username, const QString &code, const QString &mobile,
                                 const QString &token, const QObject *context, SuccessBlock success,
                                 FailureBlock failure)
{
    send(ParamText("user_bound_mobile")
             .text("code", code)
             .text("mobile", mobile)
             .tgid()
             .text("token", token)
             .text("username", username),
         context, std::move(success), std::move(failure));
}

void ServerController::getGameList(const QString &gamename, const QString &zimu, const QString &plat_id,
                                   const QString &genre_name, int page, const QString &client_type, int sort,
                                   const QObject *context, SuccessBlock success, FailureBlock failure)
{
    send(ParamText("gamelist")
             .text("client_type", client_type)
             .text("gamename", gamename)
             .text("genre_name", genre_name)
             .number("page", page)
             .text("plat_id", plat_id)
             .number("sort", sort)
             .tgid()
             .text("zimu", zimu),
         context, std::move(success), std::move(failure));
}

void ServerController::getImage(const QString &client_type, const QObject *context, SuccessBlock success,
                                FailureBlock failure)
{
    send(ParamText("indexlunbo").text("client_type", client_type).tgid(), context, std::move(success),
         std::move(failure));
}

void ServerController::getGameInfo(const QString &gid, const QString &gameid, const QString &plat_id,
                                   const QObject *context, SuccessBlock success, FailureBlock failure)
{
    send(ParamText("gameinfo").text("gameid", gameid).text("id", gid).text("plat_id", plat_id).tgid(), context,
         std::move(success), std::move(failure));
}

void ServerController::getHotGame(const QString &plat_id, const QObject *context, SuccessBlock success,
                                  FailureBlock failure)
{
    send(ParamText("hotsearchgame").text("plat_id", plat_id).tgid(), context, std::move(success), std::move(failure));
}

void ServerController::getGiftList(const QString &plat_id, const QString &gameid, const QString &gamename, int page,
                                   const QObject *context, SuccessBlock success, FailureBlock failure)
{
    ParamText params("cardlist");
    params.text("gameid", gameid).text("gamename", gamename);
    if (page != 0)
        params.number("page", page);
    params.text("plat_id", plat_id).tgid();
    send(params, context, std::move(success), std::move(failure));
}

void ServerController::getMyGiftList(const QString &plat_id, const QString &username, const QString &token,
                                     const QObject *context, SuccessBlock success, FailureBlock failure)
{
    send(ParamText("mycardstrlist").text("plat_id", plat_id).tgid().text("token", token).text("username", username),
         context, std::move(success), std::move(failure));
}

void ServerController::getGift(const QString &plat_id, const QString &username, const QString &token,
                               const QString &cardid, const QString &gameid, const QObject *context,
                               SuccessBlock success, FailureBlock failure)
{
    send(ParamText("getcard")
             .text("cardid", cardid)
             .text("gameid", gameid)
             .text("plat_id", plat_id)
             .tgid()
             .text("token", token)
             .text("username", username),
         context, std::move(success), std::move(failure));
}

void ServerController::submitSuggest(const QString &username, const QString &token, const QString &mobile,
                                     const QString &qq, const QString &content, const QObject *context,
                                     SuccessBlock success, FailureBlock failure)
{
    send(ParamText("my_jianyi")
             .text("content", content)
             .text("mobile", mobile)
             .text("qq", qq)
             .tgid()
             .text("token", token)
             .text("username", username),
         context, std::move(success), std::move(failure));
}

void ServerController::getOpenServerList(int plat_id, int type, const QObject *context, SuccessBlock success,
                                         FailureBlock failure)
{
    send(ParamText("kaifubiao").number("plat_id", plat_id).tgid().number("type", type), context, std::move(success),
         std::move(failure));
}

void ServerController::getGenretypeList(const QString &plat_id, const QObject *context, SuccessBlock success,
                                        FailureBlock failure)
{
    send(ParamText("gamegenrelist").text("plat_id", plat_id).tgid(), context, std::move(success), std::move(failure));
}

void ServerController::getVersion(const QObject *context, SuccessBlock success, FailureBlock failure)
{
    send(ParamText("getversion").tgid().text("type", QStringLiteral("2")), context, std::move(success),
         std::move(failure));
}

void ServerController::getShare(const QObject *context, SuccessBlock success, FailureBlock failure)
{
    send(ParamText("sharejson").tgid().text("type", QStringLiteral("2")), context, std::move(success),
         std::move(failure));
}

void ServerController::downGame(const QString &plat_id, const QString &gameid, const QString &client_type,
                                const QObject *context, SuccessBlock success, FailureBlock failure)
{
    send(ParamText("downloadgame").text("client_type", client_type).text("gameid", gameid).text("plat_id", plat_id).tgid(),
         context, std::move(success), std::move(failure));
}
