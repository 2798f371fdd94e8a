#include "HTTP.h"

#include "Installed.h"

#include "AppConfig.h"
#include "Json.h"
#include "Reply.h"
#include "ReplyStore.h"
#include "UserFeedback.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <memory>

Q_LOGGING_CATEGORY(lcHttp, "ovenda.http")

namespace {
// No real reply comes near this (the longest list page is a few hundred KB); a peer that
// sends more is not our service, and its body is not kept in memory to find that out.
constexpr qint64 MaxReplyBytes = 4 * 1024 * 1024;

QNetworkReply *postToEndpoint(const QByteArray &body)
{
    QNetworkRequest request(AppConfig::current().endpoint());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // The replies are small and the envelope already compact. Asked for as they are, a cut
    // body still has its declared length to be checked against, which an inflated one loses.
    request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
    // A redirect elsewhere would carry the enciphered request (a 307 re-sends it whole) to a
    // host the user never chose: only the endpoint's own origin is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // Requests share connections but never cookies.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply *reply = HTTP::manager()->post(request, body);
    // The time-out bounds the whole exchange: a transfer-idle limit would let a peer that
    // drips a byte now and then keep a request, and its overlay, alive for ever. A coarse
    // timer may end it half a second early.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    deadline->setTimerType(Qt::PreciseTimer);
    QObject::connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(AppConfig::current().requestTimeoutMs);
    // Checked as the bytes come (the progress signal may come only once all are in).
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > MaxReplyBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply] {
        if (reply->bytesAvailable() > MaxReplyBytes)
            reply->abort();
    });
    return reply;
}

// Whether the transfer itself broke (refused, reset, cut short, timed out, cancelled, too
// long, redirected elsewhere), as opposed to a whole reply whose HTTP status is an error.
// `body` is everything read.
bool transferBroke(const QNetworkReply *reply, const QByteArray &body)
{
    // Asked for as they are, an encoded body would reach us undecoded and unchecked.
    const QByteArray encoding = reply->rawHeader(QByteArrayLiteral("Content-Encoding")).trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return true;
    // Qt 6.4 can finish a reply whose peer reset the connection before the declared length
    // with no error at all, so the length is checked whatever the error says.
    const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
    if (declared.isValid() && body.size() < declared.toLongLong())
        return true;
    if (body.size() > MaxReplyBytes)
        return true;
    // Without a length (chunked, or ended by the close) Qt 6.4 may also take a cut for the
    // end, and nothing tells the two apart but the body: one that does not parse is cut,
    // not the service's malformed reply.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!declared.isValid() && status == 200 && !Json::parseValue(body, nullptr, nullptr))
        return true;
    switch (reply->error()) {
    case QNetworkReply::NoError:
        return false;
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return false;
    default:
        return true;
    }
}

// The kept reply that stands in for one whose transfer broke, if `keptAs` names a kept read
// and one is stored. The network toast shows unless stored replies already stand in.
std::optional<QJsonValue> standIn(const QString &keptAs)
{
    ReplyStore *store = Installed<ReplyStore>::get();
    const bool alreadyShowing = store && store->showingStored();
    std::optional<QByteArray> kept;
    if (store && !keptAs.isEmpty())
        kept = store->recall(keptAs);
    QJsonValue value;
    const bool usable = kept && Json::parseValue(*kept, &value, nullptr);
    if (!(usable && alreadyShowing))
        UserFeedback::current().toast(QCoreApplication::translate("HTTP", HTTP::NetworkToast));
    return usable ? std::optional(value) : std::nullopt;
}

// A whole 200 reply that parses: the service is reachable, and an "ok" reply to a kept
// read is the one to show next time it is not.
void noteArrived(const QString &keptAs, const QByteArray &body, const QJsonValue &value)
{
    ReplyStore *store = Installed<ReplyStore>::get();
    if (!store)
        return;
    store->replyArrived();
    if (!keptAs.isEmpty() && Reply::isOk(value))
        store->keep(keptAs, body);
}

// What an asynchronous exchange needs to know when it ends.
struct Ending
{
    QPointer<const QObject> guard;
    bool guarded = false; // callbacks only while `guard` lives
    bool withOverlay = false;
    QPointer<HttpActivity> activity;
    QString keptAs;
    SuccessBlock success;
    FailureBlock failure;
};

void finish(QNetworkReply *reply, const Ending &ending)
{
    reply->deleteLater();
    if (ending.withOverlay)
        UserFeedback::current().hideLoading();
    const bool callerAlive = !ending.guarded || ending.guard;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An exchange cut short (its time-out, a cancel) has closed its reply: nothing to read.
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    // A 200 status line followed by a broken transfer is no reply.
    if (transferBroke(reply, body)) {
        qCInfo(lcHttp) << "exchange broke:" << status << reply->errorString();
        const std::optional<QJsonValue> stored = standIn(ending.keptAs);
        if (stored && callerAlive && ending.success)
            ending.success(*stored);
    } else if (status != 200) {
        qCInfo(lcHttp) << "exchange failed:" << status << reply->errorString();
        UserFeedback::current().toast(QCoreApplication::translate("HTTP", HTTP::NetworkToast));
    } else {
        QJsonValue value;
        QString error;
        if (Json::parseValue(body, &value, &error)) {
            noteArrived(ending.keptAs, body, value);
            if (callerAlive && ending.success)
                ending.success(value);
        } else {
            if (callerAlive && ending.failure)
                ending.failure(error);
            UserFeedback::current().toast(QCoreApplication::translate("HTTP", HTTP::NetworkToast));
        }
    }
    if (ending.activity)
        ending.activity->finished();
}

void send(const QVariantMap &params, const QObject *context, SuccessBlock success, FailureBlock failure,
          bool withOverlay, const QString &keptAs = {})
{
    if (withOverlay)
        UserFeedback::current().showLoading(QCoreApplication::translate("HTTP", "加载中..."));

    QNetworkReply *reply = postToEndpoint(HTTP::formEncode(params));
    // Counted where it began, so a context replaced meanwhile never counts it as ended.
    const QPointer<HttpActivity> activity = HttpActivity::instance();
    activity->started();

    Ending ending{context, context != nullptr, withOverlay, activity, keptAs, std::move(success), std::move(failure)};
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, ending = std::move(ending)] { finish(reply, ending); });
}
} // namespace

namespace {
HTTP::ManagerMaker &managerMaker()
{
    static HTTP::ManagerMaker maker;
    return maker;
}
} // namespace

void HTTP::setManagerMaker(ManagerMaker maker)
{
    managerMaker() = std::move(maker);
}

QNetworkAccessManager *HTTP::manager()
{
    // One manager for the main thread, owned by the application object.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        QObject *owner = QCoreApplication::instance();
        manager = managerMaker() ? managerMaker()(owner) : new QNetworkAccessManager(owner);
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        // Kept-alive connections live in the manager's HTTP thread; closing them while the
        // application still runs lets that thread free them before the process ends.
        qAddPostRoutine([] {
            if (manager)
                manager->clearConnectionCache();
        });
    }
    return manager;
}

QByteArray HTTP::formEncode(const QVariantMap &params)
{
    QByteArray body;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(it.key(), "/?") + '=' + QUrl::toPercentEncoding(it.value().toString(), "/?");
    }
    return body;
}

void HTTP::post(const QVariantMap &params, const QObject *context, SuccessBlock success, FailureBlock failure,
                const QString &keptAs)
{
    send(params, context, std::move(success), std::move(failure), true, keptAs);
}

void HTTP::post1(const QVariantMap &params, const QObject *context, SuccessBlock success, FailureBlock failure)
{
    send(params, context, std::move(success), std::move(failure), false);
}

std::optional<QByteArray> HTTP::httpRequest(const QString &body)
{
    return PendingRequest(postToEndpoint(body.toUtf8())).wait();
}

HTTP::PendingRequest HTTP::beginRequest(const QString &body)
{
    QNetworkReply *reply = postToEndpoint(body.toUtf8());
    // The manager hands the body over through this thread's event loop, so the request is
    // seen off until its body has gone (or it ended): then the service works on it while the
    // caller goes on without an event loop.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, [&loop](qint64 sent, qint64 total) {
        if (sent == total)
            loop.quit();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return PendingRequest(reply);
}

HTTP::PendingRequest::PendingRequest(QNetworkReply *reply)
    : m_reply(reply)
{
}

HTTP::PendingRequest::PendingRequest(PendingRequest &&) noexcept = default;
HTTP::PendingRequest &HTTP::PendingRequest::operator=(PendingRequest &&) noexcept = default;
HTTP::PendingRequest::~PendingRequest() = default;

std::optional<QByteArray> HTTP::PendingRequest::wait()
{
    Q_ASSERT(m_reply);
    const std::unique_ptr<QNetworkReply> reply = std::move(m_reply);
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QByteArray bytes = reply->isOpen() ? reply->readAll() : QByteArray();
    // A whole reply, of any status, is an answer even when its body is empty.
    const bool replied = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (replied && !transferBroke(reply.get(), bytes))
        return bytes;

    qCInfo(lcHttp) << "synchronous exchange brought nothing:" << reply->errorString();
    UserFeedback::current().hideLoading();
    UserFeedback::current().showAlert(QCoreApplication::translate("HTTP", "获取网络数据失败"),
                                      QCoreApplication::translate("HTTP", "获取网络数据失败，请检查您的手机的网络。"),
                                      {QCoreApplication::translate("HTTP", "确定")});
    return std::nullopt;
}

void HttpActivity::finished()
{
    --m_inFlight;
    Q_EMIT exchangeFinished();
}

HttpActivity *HttpActivity::instance()
{
    if (HttpActivity *installed = Installed<HttpActivity>::get())
        return installed;
    // A program that builds no application context (the command line) counts its own.
    static auto *activity = new HttpActivity;
    return activity;
}
