#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

using SuccessBlock = std::function<void(const QJsonValue &reply)>;
using FailureBlock = std::function<void(const QString &error)>;

// Sends envelopes to the service endpoint and applies the outcome rules: a whole 200 reply
// that parses as JSON goes to success, a whole 200 reply that does not to failure (then the
// network toast), anything else (another status, a broken transfer, the time-out, which
// bounds the whole exchange) only shows the network toast.
// Callbacks run only while `context` lives; a null context means "always".
//
// A request posted with a `keptAs` key is a kept read (KeptReads): its "ok" replies go to
// the installed ReplyStore under that key, and when its transfer breaks, the reply kept
// there reaches the success callback in place of one, after the network toast (shown once
// while the stored replies last).
class HTTP
{
public:
    static void post(const QVariantMap &params, const QObject *context, SuccessBlock success, FailureBlock failure,
                     const QString &keptAs = {});
    // The same without the loading overlay.
    static void post1(const QVariantMap &params, const QObject *context, SuccessBlock success, FailureBlock failure);
    // Blocks until the reply or the time-out; the body bytes whatever the status, or no
    // value (after the network alert) when no whole reply came back.
    [[nodiscard]] static std::optional<QByteArray> httpRequest(const QString &body);

    // The same exchange begun now and awaited later, so that other work (start-up loading
    // the window) goes on while it travels.
    class PendingRequest
    {
    public:
        explicit PendingRequest(QNetworkReply *reply);
        PendingRequest(PendingRequest &&) noexcept;
        PendingRequest &operator=(PendingRequest &&) noexcept;
        ~PendingRequest();
        // What httpRequest returns; once only.
        [[nodiscard]] std::optional<QByteArray> wait();

    private:
        std::unique_ptr<QNetworkReply> m_reply; // owned: no event loop may run later to delete it
    };
    [[nodiscard]] static PendingRequest beginRequest(const QString &body);

    // "key=value" pairs with only A–Z a–z 0–9 - . _ ~ / ? left unescaped.
    [[nodiscard]] static QByteArray formEncode(const QVariantMap &params);

    // The one manager of the main thread, shared by requests, pictures and share
    // thumbnails. It is made on first use by the installed maker (the app's, with its
    // picture cache), or plain when none is installed.
    [[nodiscard]] static QNetworkAccessManager *manager();
    using ManagerMaker = std::function<QNetworkAccessManager *(QObject *parent)>;
    static void setManagerMaker(ManagerMaker maker);

    static constexpr auto NetworkToast = QT_TRANSLATE_NOOP("HTTP", "获取网络数据失败，请检查您的网络");
};

// Tells observers (paged lists, the command-line caller, tests) that an asynchronous
// exchange ended, after its callbacks have run, and how many are still under way. The
// application context holds the app's.
class HttpActivity : public QObject
{
    Q_OBJECT
public:
    [[nodiscard]] static HttpActivity *instance();
    [[nodiscard]] int inFlight() const { return m_inFlight; }

    void started() { ++m_inFlight; }
    void finished();

Q_SIGNALS:
    void exchangeFinished();

private:
    int m_inFlight = 0;
};
