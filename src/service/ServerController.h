#pragma once

#include "HTTP.h"
#include "Operations.h"

#include <QList>
#include <QString>
#include <optional>
#include <variant>

// A text or an integer argument, as its row's kind says.
using OperationValue = std::variant<QString, int>;

// The client side of the twenty service operations. Each method hands its arguments to its
// row of the operations table, which fills the parameter text (keys in ascending order,
// texts as given, a null text as "(null)", integers in decimal); jiami() wraps it and it is
// posted. Replies are handed on untouched; the callbacks run only while `context` lives.
class ServerController
{
public:
    [[nodiscard]] static QString gettgid();
    [[nodiscard]] static std::optional<QString> jiami(const QString &paramText);
    // How many more bytes the envelope of `paramText` could take; negative when jiami()
    // cannot build it.
    [[nodiscard]] static qsizetype envelopeBytesLeft(const QString &paramText);

    // "api=NAME&key=value…" of `row`, with `values` in the order of its arguments.
    [[nodiscard]] static QString paramText(const Operations::Operation &row, const QList<OperationValue> &values);
    // The bytes send() or request() posts for `row`; no value when no envelope can be built.
    [[nodiscard]] static std::optional<QByteArray> postedBody(const Operations::Operation &row,
                                                              const QList<OperationValue> &values);
    // A Form row: posted, or, when no envelope can be built, nothing is sent, the user is
    // told the text is too long and `failure` hears why, asynchronously like any other outcome.
    static void send(const Operations::Operation &row, const QList<OperationValue> &values, const QObject *context,
                     SuccessBlock success, FailureBlock failure);
    // A Blocking row: the reply parsed as a JSON object, or no value.
    [[nodiscard]] static std::optional<QJsonObject> request(const Operations::Operation &row,
                                                            const QList<OperationValue> &values);

    // Blocks; the reply parsed as a JSON object, or no value.
    [[nodiscard]] static std::optional<QJsonObject> synchronousLogin(const QString &username, const QString &password);

    // A Blocking row sent now and answered by wait(), as request() answers.
    class PendingRequest
    {
    public:
        [[nodiscard]] std::optional<QJsonObject> wait();

    private:
        friend class ServerController;
        std::optional<HTTP::PendingRequest> m_exchange; // none when no envelope could be made
    };
    [[nodiscard]] static PendingRequest beginSynchronousLogin(const QString &username, const QString &password);

    static void loginWithUsername(const QString &username, const QString &password, const QObject *context,
                                  SuccessBlock success, FailureBlock failure);
    static void regWithUsername(const QString &username, const QString &password, const QString &password1,
                                const QObject *context, SuccessBlock success, FailureBlock failure);
    static void getBackPassword(const QString &username, const QString &psd, const QString &code,
                                const QObject *context, SuccessBlock success, FailureBlock failure);
    static void getCode(const QString &username, const QString &mobile, const QObject *context, SuccessBlock success,
                        FailureBlock failure);
    static void changePassword(const QString &username, const QString &password, const QString &oldpassword,
                               const QString &token, const QObject *context, SuccessBlock success,
                               FailureBlock failure);
    static void bondPhone(const QString &username, const QString &code, const QString &mobile, const QString &token,
                          const QObject *context, SuccessBlock success, FailureBlock failure);
    static void getGameList(const QString &gamename, const QString &zimu, const QString &plat_id,
                            const QString &genre_name, int page, const QString &client_type, int sort,
                            const QObject *context, SuccessBlock success, FailureBlock failure);
    static void getImage(const QString &client_type, const QObject *context, SuccessBlock success,
                         FailureBlock failure);
    static void getGameInfo(const QString &gid, const QString &gameid, const QString &plat_id, const QObject *context,
                            SuccessBlock success, FailureBlock failure);
    static void getHotGame(const QString &plat_id, const QObject *context, SuccessBlock success, FailureBlock failure);
    static void getGiftList(const QString &plat_id, const QString &gameid, const QString &gamename, int page,
                            const QObject *context, SuccessBlock success, FailureBlock failure);
    static void getMyGiftList(const QString &plat_id, const QString &username, const QString &token,
                              const QObject *context, SuccessBlock success, FailureBlock failure);
    static void getGift(const QString &plat_id, const QString &username, const QString &token, const QString &cardid,
                        const QString &gameid, const QObject *context, SuccessBlock success, FailureBlock failure);
    static void submitSuggest(const QString &username, const QString &token, const QString &mobile, const QString &qq,
                              const QString &content, const QObject *context, SuccessBlock success,
                              FailureBlock failure);
    static void getOpenServerList(int plat_id, int type, const QObject *context, SuccessBlock success,
                                  FailureBlock failure);
    static void getGenretypeList(const QString &plat_id, const QObject *context, SuccessBlock success,
                                 FailureBlock failure);
    static void getVersion(const QObject *context, SuccessBlock success, FailureBlock failure);
    static void getShare(const QObject *context, SuccessBlock success, FailureBlock failure);
    static void downGame(const QString &plat_id, const QString &gameid, const QString &client_type,
                         const QObject *context, SuccessBlock success, FailureBlock failure);

private:
    [[nodiscard]] static PendingRequest begin(const Operations::Operation &row, const QList<OperationValue> &values);
};
