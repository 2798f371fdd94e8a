/*
 * Builds and posts the service's requests. Each wrapper names its row of the operations table and
 * passes its arguments in order. paramText() turns the row and values into "api=…&key=value" text,
 * signedText() appends an MD5 signature over that text and the configured key, and jiami()
 * enciphers the result. send() posts Form rows asynchronously through HTTP::post, while begin()
 * and PendingRequest post Blocking rows and wait for a JSON object. When the signed text cannot be
 * enciphered, nothing is posted: send() reports the failure on a later event-loop turn, and the
 * blocking paths return no value.
 */
#include "ServerController.h"

#include "AppConfig.h"
#include "EncDec.h"
#include "Json.h"
#include "KeptReads.h"
#include "UserFeedback.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QJsonObject>
#include <QPointer>
#include <QTimer>

using Operations::Key;
using Operations::operation;

namespace {
// An int prints in decimal. A null QString prints as "(null)", while an empty non-null one prints
// as nothing, so "key=" is still sent.
QString valueText(const OperationValue &value)
{
    if (const int *number = std::get_if<int>(&value))
        return QString::number(*number);
    const QString &text = std::get<QString>(value);
    return text.isNull() ? QStringLiteral("(null)") : text;
}

// True only when there are as many values as arguments and each value holds an int exactly where
// its argument is of Integer kind. For example {"a", 2} fits a text argument followed by an
// integer one, but not the reverse order.
[[maybe_unused]] bool fits(const Operations::Operation &row, const QList<OperationValue> &values)
{
    if (values.size() != qsizetype(row.arguments.size()))
        return false;
    for (qsizetype i = 0; i < values.size(); ++i)
        if (std::holds_alternative<int>(values.at(i)) != (row.arguments[i].kind == Operations::Kind::Integer))
            return false;
    return true;
}
} // namespace

// Walks every entry below _CodeSignature, hidden and system ones included, recursing into
// subdirectories. A relative path starting with "cid_" gives that path with every "cid_" removed,
// so "cid_abc" yields "abc". A later match overrides an earlier one, and with no match the default
// channel stands. Nothing is cached, so each Channel key walks the directory again.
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

namespace {
// The plaintext an envelope enciphers: the parameter text and its signature.
QString signedText(const QString &paramText)
{
    // The sign key goes only into the hash; the returned text carries the parameter text and the
    // digest.
    const QString sign = EncDec::md5(paramText + QString::fromUtf8(AppConfig::current().signKey));
    return paramText + QLatin1String("&sign=") + sign;
}
} // namespace

std::optional<QString> ServerController::jiami(const QString &paramText)
{
    // No value when EncDec cannot encipher the signed text; send() and postedBody() both treat
    // that as a text too long to send.
    return EncDec::encryptUseDES(signedText(paramText));
}

qsizetype ServerController::envelopeBytesLeft(const QString &paramText)
{
    // Counts the UTF-8 bytes of the whole signed text, signature included, so a text exactly at
    // the limit gives 0.
    return EncDec::MaxPlaintextBytes - signedText(paramText).toUtf8().size();
}

QString ServerController::paramText(const Operations::Operation &row, const QList<OperationValue> &values)
{
    Q_ASSERT_X(fits(row, values), "ServerController::paramText", "values do not match the operation's arguments");
    // Pairs follow the order of row.keys, and values are inserted as they are, with no escaping.
    QString text = QStringLiteral("api=") + QLatin1String(row.api);
    for (const Key &key : row.keys) {
        QString value;
        switch (key.source) {
        case Key::Source::Channel:
            value = gettgid();
            break;
        // For a Fixed key, key.from is the literal value; for an Argument key, it names which
        // argument to take.
        case Key::Source::Fixed:
            value = QLatin1String(key.from);
            break;
        case Key::Source::Argument: {
            const OperationValue &argument = values.at(row.argumentIndex(key.from));
            // Only an int 0 compares equal to OperationValue(0), so a text "0" is still sent. When
            // the key is left out, the whole "&name=value" pair is dropped, not just the value.
            if (key.leftOutWhenZero && argument == OperationValue(0))
                continue;
            value = valueText(argument);
            break;
        }
        }
        text += QLatin1Char('&') + QLatin1String(key.name) + QLatin1Char('=') + value;
    }
    return text;
}

void ServerController::send(const Operations::Operation &row, const QList<OperationValue> &values,
                            const QObject *context, SuccessBlock success, FailureBlock failure)
{
    Q_ASSERT(row.wire == Operations::Wire::Form);
    const QString text = paramText(row, values);
    const auto envelope = jiami(text);
    if (!envelope) {
        // guarded records whether a context was given at all, because a QPointer to a null context
        // and one to a destroyed context both test false.
        const QPointer<const QObject> guard(context);
        const bool guarded = context != nullptr;
        // Queued with zero delay, so the outcome arrives after send() has returned, as a network
        // failure would. The toast is shown even when the context is gone; only the callback is
        // withheld.
        QTimer::singleShot(0, QCoreApplication::instance(), [guard, guarded, failure = std::move(failure)] {
            UserFeedback::current().toast(QCoreApplication::translate("ServerController", "输入的内容过长，无法发送"));
            if (failure && (!guarded || guard))
                failure(QStringLiteral("请求参数超过%1字节，无法加密，未发送").arg(EncDec::MaxPlaintextBytes));
        });
        return;
    }
    // A kept read is kept under its parameter text, which holds nothing of the user's.
    HTTP::post({{QStringLiteral("data"), *envelope}}, context, std::move(success), std::move(failure),
               KeptReads::isKept(row, values) ? text : QString());
}

std::optional<QJsonObject> ServerController::request(const Operations::Operation &row,
                                                     const QList<OperationValue> &values)
{
    // begin() accepts only Blocking rows, and wait() blocks until the exchange ends.
    return begin(row, values).wait();
}

std::optional<QByteArray> ServerController::postedBody(const Operations::Operation &row,
                                                       const QList<OperationValue> &values)
{
    // Uses the same parameter text and envelope as send(), so the body matches what is posted for
    // the row.
    const auto envelope = jiami(paramText(row, values));
    if (!envelope)
        return std::nullopt;
    // The blocking login has always posted its envelope as it is, unescaped.
    if (row.wire == Operations::Wire::Blocking)
        return QByteArrayLiteral("data=") + envelope->toLatin1();
    // Form rows are form-encoded, so reserved characters in the envelope are escaped, unlike the
    // Blocking body above.
    return HTTP::formEncode({{QStringLiteral("data"), *envelope}});
}

ServerController::PendingRequest ServerController::begin(const Operations::Operation &row,
                                                         const QList<OperationValue> &values)
{
    Q_ASSERT(row.wire == Operations::Wire::Blocking);
    PendingRequest pending;
    // With no envelope, m_exchange stays empty and nothing is started; wait() then returns no
    // value at once.
    if (const auto body = postedBody(row, values))
        pending.m_exchange = HTTP::beginRequest(QString::fromLatin1(*body));
    return pending;
}

std::optional<QJsonObject> ServerController::PendingRequest::wait()
{
    // Also true after an earlier wait(), which resets the exchange, so each PendingRequest yields
    // its reply once.
    if (!m_exchange)
        return std::nullopt;
    const auto bytes = m_exchange->wait();
    m_exchange.reset();
    if (!bytes)
        return std::nullopt;
    QJsonValue value;
    // A reply that is not JSON, or is a JSON array or scalar, gives no value, the same as a failed
    // exchange.
    if (!Json::parseValue(*bytes, &value, nullptr) || !value.isObject())
        return std::nullopt;
    return value.toObject();
}

std::optional<QJsonObject> ServerController::synchronousLogin(const QString &username, const QString &password)
{
    // Starts and waits in one step; beginSynchronousLogin() lets the caller do other work between
    // the two.
    return beginSynchronousLogin(username, password).wait();
}

ServerController::PendingRequest ServerController::beginSynchronousLogin(const QString &username,
                                                                         const QString &password)
{
    return begin(operation("synchronousLogin"), {username, password});
}

void ServerController::loginWithUsername(const QString &username, const QString &password, const QObject *context,
                                         SuccessBlock success, FailureBlock failure)
{
    // Each wrapper passes its parameters in declaration order, which must match the argument order
    // of the named row; fits() checks this only in debug builds.
    send(operation("loginWithUsername"), {username, password}, context, std::move(success), std::move(failure));
}

void ServerController::regWithUsername(const QString &username, const QString &password, const QString &password1,
                                       const QObject *context, SuccessBlock success, FailureBlock failure)
{
    send(operation("regWithUsername"), {username, password, password1}, context, std::move(success),
         std::move(failure));
}

void ServerController::getBackPassword(const QString &username, const QString &psd, const QString &code,
                                       const QObject *context, SuccessBlock success, FailureBlock failure)
{
    send(operation("getBackPassword"), {username, psd, code}, context, std::move(success), std::move(failure));
}

void ServerController::getCode(const QString &username, const QString &mobile, const QObject *context,
                               SuccessBlock success, FailureBlock failure)
{
    send(operation("getCode"), {username, mobile}, context, std::move(success), std::move(failure));
}

void ServerController::changePassword(const QString &username, const QString &password, const QString &oldpassword,
                                      const QString &token, const QObject *context, SuccessBlock success,
                                      FailureBlock failure)
{
    send(operation("changePassword"), {username, password, oldpassword, token}, context, std::move(success),
         std::move(failure));
}

void ServerController::bondPhone(const QString &username, const QString &code, const QString &mobile,
                                 const QString &token, const QObject *context, SuccessBlock success,
                                 FailureBlock failure)
{
    send(operation("bondPhone"), {username, code, mobile, token}, context, std::move(success), std::move(failure));
}

void ServerController::getGameList(const QString &gamename, const QString &zimu, const QString &plat_id,
                                   const QString &genre_name, int page, const QString &client_type, int sort,
                                   const QObject *context, SuccessBlock success, FailureBlock failure)
{
    // page and sort go in as ints, so they print in decimal. If the row marks their key
    // leftOutWhenZero, a 0 drops that pair.
    send(operation("getGameList"), {gamename, zimu, plat_id, genre_name, page, client_type, sort}, context,
         std::move(success), std::move(failure));
}

void ServerController::getImage(const QString &client_type, const QObject *context, SuccessBlock success,
                                FailureBlock failure)
{
    send(operation("getImage"), {client_type}, context, std::move(success), std::move(failure));
}

void ServerController::getGameInfo(const QString &gid, const QString &gameid, const QString &plat_id,
                                   const QObject *context, SuccessBlock success, FailureBlock failure)
{
    send(operation("getGameInfo"), {gid, gameid, plat_id}, context, std::move(success), std::move(failure));
}

void ServerController::getHotGame(const QString &plat_id, const QObject *context, SuccessBlock success,
                                  FailureBlock failure)
{
    send(operation("getHotGame"), {plat_id}, context, std::move(success), std::move(failure));
}

void ServerController::getGiftList(const QString &plat_id, const QString &gameid, const QString &gamename, int page,
                                   const QObject *context, SuccessBlock success, FailureBlock failure)
{
    send(operation("getGiftList"), {plat_id, gameid, gamename, page}, context, std::move(success), std::move(failure));
}

void ServerController::getMyGiftList(const QString &plat_id, const QString &username, const QString &token,
                                     const QObject *context, SuccessBlock success, FailureBlock failure)
{
    send(operation("getMyGiftList"), {plat_id, username, token}, context, std::move(success), std::move(failure));
}

void ServerController::getGift(const QString &plat_id, const QString &username, const QString &token,
                               const QString &cardid, const QString &gameid, const QObject *context,
                               SuccessBlock success, FailureBlock failure)
{
    send(operation("getGift"), {plat_id, username, token, cardid, gameid}, context, std::move(success),
         std::move(failure));
}

void ServerController::submitSuggest(const QString &username, const QString &token, const QString &mobile,
                                     const QString &qq, const QString &content, const QObject *context,
                                     SuccessBlock success, FailureBlock failure)
{
    send(operation("submitSuggest"), {username, token, mobile, qq, content}, context, std::move(success),
         std::move(failure));
}

void ServerController::getOpenServerList(int plat_id, int type, const QObject *context, SuccessBlock success,
                                         FailureBlock failure)
{
    // Here plat_id is an int, unlike the text plat_id of the other wrappers.
    send(operation("getOpenServerList"), {plat_id, type}, context, std::move(success), std::move(failure));
}

void ServerController::getGenretypeList(const QString &plat_id, const QObject *context, SuccessBlock success,
                                        FailureBlock failure)
{
    send(operation("getGenretypeList"), {plat_id}, context, std::move(success), std::move(failure));
}

void ServerController::getVersion(const QObject *context, SuccessBlock success, FailureBlock failure)
{
    // With no arguments, the text holds only api and whatever Channel and Fixed keys the row has.
    send(operation("getVersion"), {}, context, std::move(success), std::move(failure));
}

void ServerController::getShare(const QObject *context, SuccessBlock success, FailureBlock failure)
{
    send(operation("getShare"), {}, context, std::move(success), std::move(failure));
}

void ServerController::downGame(const QString &plat_id, const QString &gameid, const QString &client_type,
                                const QObject *context, SuccessBlock success, FailureBlock failure)
{
    send(operation("downGame"), {plat_id, gameid, client_type}, context, std::move(success), std::move(failure));
}
