/*
 * Accepts local TCP connections and wraps each in an HttpConnection whose handler is answer.
 * Requests are then split by path. The operation endpoint takes POSTed envelopes, opens them with
 * the signing and DES keys, and passes the resulting ServiceRequest to the table the four
 * operation groups fill in the constructor. Every other path goes to route, which serves pictures,
 * H5 pages and the download pages. answer writes one log line per request once its reply is ready:
 * the HTTP status for plain pages, or the signature and state outcome for operations.
 */
#include "CatalogueServer.h"

#include "ContentPages.h"
#include "GameRecords.h"
#include "HttpConnection.h"
#include "ReplyEnvelope.h"
#include "ServiceLog.h"
#include "ServiceRequest.h"
#include "service/AppConfig.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>

namespace {
const QByteArray HtmlType = QByteArrayLiteral("text/html; charset=utf-8");

// Turns the envelope status into the word the log line shows after sign=. A value outside the
// listed cases yields an empty word.
QString signOutcome(EnvelopeReader::Status status)
{
    switch (status) {
    case EnvelopeReader::Status::Ok:
        return QStringLiteral("ok");
    case EnvelopeReader::Status::NoDataField:
        return QStringLiteral("no-data");
    case EnvelopeReader::Status::Undecipherable:
        return QStringLiteral("undecipherable");
    case EnvelopeReader::Status::NoSign:
        return QStringLiteral("missing");
    case EnvelopeReader::Status::BadSign:
        return QStringLiteral("bad");
    }
    return {};
}

HttpReply json(const QJsonObject &reply)
{
    // Refusals too travel as status 200: the client reads only the envelope's state and msg.
    return HttpReply{200, "application/json", QJsonDocument(reply).toJson(QJsonDocument::Compact), {}};
}

HttpReply html(int status, const QByteArray &page)
{
    return HttpReply{status, HtmlType, page, {}};
}

HttpReply notFound(const QString &what)
{
    return html(404, ContentPages::notFound(what));
}

// The log names only the two methods the service serves; anything else is "OTHER".
QString methodName(const QByteArray &method)
{
    return method == "POST" || method == "GET" ? QString::fromLatin1(method) : QStringLiteral("OTHER");
}
} // namespace

CatalogueServer::CatalogueServer(const ServiceOptions &options, ServiceDatabase &db, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_db(db)
    , m_catalogue(db, options.pageSize, options.today)
    , m_gifts(db, options.pageSize)
    , m_account(db)
    , m_info(db, options)
{
    // Each group adds its api names to the single table that operation consults.
    m_catalogue.addTo(m_operations);
    m_gifts.addTo(m_operations);
    m_account.addTo(m_operations);
    m_info.addTo(m_operations);
    // The same limit goes to the kernel backlog and to Qt's own pending queue, so neither becomes
    // the smaller bound.
    m_listener.setListenBacklogSize(ListenBacklog);
    m_listener.setMaxPendingConnections(ListenBacklog);
    connect(&m_listener, &QTcpServer::newConnection, this, &CatalogueServer::acceptConnections);
}

quint16 CatalogueServer::start()
{
    // The port is kept for baseUrl's fallback address. With port option 0, serverPort reports the
    // port the system picked.
    m_port = m_listener.listen(QHostAddress::LocalHost, m_options.port) ? m_listener.serverPort() : 0;
    return m_port;
}

void CatalogueServer::acceptConnections()
{
    // Takes every pending socket on each signal. Each HttpConnection is parented to this server
    // and gets the idle limit converted to milliseconds.
    while (QTcpSocket *socket = m_listener.nextPendingConnection()) {
        new HttpConnection(
            socket, [this](const HttpRequest &request) { return answer(request); }, MaxBodyBytes,
            m_options.idleSeconds * 1000, this);
    }
}

QString CatalogueServer::baseUrl(const HttpRequest &request) const
{
    // Addresses point where the client reached us; a Host header that is no plain
    // host[:port] is not echoed into replies.
    static const QRegularExpression plainHost(QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9.-]+)(:[0-9]{1,5})?$"));
    const QString host = QString::fromLatin1(request.header("Host")).trimmed();
    if (plainHost.match(host).hasMatch())
        return QStringLiteral("http://") + host;
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QFuture<HttpReply> CatalogueServer::answer(const HttpRequest &request)
{
    QElapsedTimer clock;
    clock.start();
    const QString method = methodName(request.method);
    const QString path = request.url.path();
    // Paths other than the endpoint are answered synchronously and logged with their HTTP status.
    // The endpoint's reply may wait on a derivation, so its log line is written in the
    // continuation.
    if (path != QLatin1String(AppConfig::EndpointPath)) {
        HttpReply reply = route(request);
        ServiceLog::request(method, path, QString::number(reply.status), clock.elapsed());
        return QtFuture::makeReadyFuture(std::move(reply));
    }
    // clock is captured by value, so elapsed() in the continuation still counts from when the
    // request came in.
    return operation(request).then(this, [method, path, clock](const QPair<HttpReply, QString> &answered) {
        ServiceLog::request(method, path, answered.second, clock.elapsed());
        return answered.first;
    });
}

HttpReply CatalogueServer::route(const HttpRequest &request)
{
    const QString path = request.url.path();
    // Every non-endpoint path accepts only GET; other methods get the 404 page rather than a
    // method-not-allowed status.
    if (request.method != "GET")
        return notFound(QStringLiteral("此地址只接受GET请求"));
    // The captured file names can hold no slash or dot before the extension, so the joined path
    // stays inside the pictures or h5 directory.
    static const QRegularExpression picture(QStringLiteral("^/img/([a-z0-9-]+\\.png)$"));
    static const QRegularExpression h5(QStringLiteral("^/h5/([a-z0-9_-]+\\.html)$"));
    const QUrlQuery query(request.url);
    if (const auto match = picture.match(path); match.hasMatch())
        return file(m_options.dataDir + QStringLiteral("/pictures/") + match.captured(1), "image/png", true);
    if (const auto game = h5.match(path); game.hasMatch())
        return file(m_options.contentDir + QStringLiteral("/h5/") + game.captured(1), HtmlType, false);
    if (path == QLatin1String("/index.php/index/downapp"))
        return html(200, ContentPages::downloadApp(query.queryItemValue(QStringLiteral("tgid"), QUrl::FullyDecoded)));
    if (path == QLatin1String("/index.php/index/download"))
        return installPage(request);
    return notFound(QStringLiteral("没有这个页面"));
}

QFuture<QPair<HttpReply, QString>> CatalogueServer::operation(const HttpRequest &request)
{
    // Refusals pair a JSON envelope, still sent with status 200, with a log outcome ending in
    // state=error.
    auto refuse = [](const QString &what, const QString &msg) {
        return QtFuture::makeReadyFuture(
            QPair<HttpReply, QString>(json(ReplyEnvelope::refuse(msg)), what + QStringLiteral(" state=error")));
    };
    // The checks run cheapest first: method, then the size flag set while reading, then signature
    // and decryption.
    if (request.method != "POST")
        return refuse(QStringLiteral("not-post"), QStringLiteral("请使用POST方式提交请求"));
    if (request.bodyTooLarge)
        return refuse(QStringLiteral("too-large"), QStringLiteral("请求数据过大"));

    EnvelopeReader::Result envelope = EnvelopeReader::open(request.body, m_options.signKey, m_options.desKey);
    if (!envelope.ok())
        return refuse(QStringLiteral("sign=") + signOutcome(envelope.status), envelope.errorText());

    // The ServiceRequest carries the address the client used, so operations can build links on it.
    const ServiceRequest serviceRequest(std::move(envelope), baseUrl(request));
    // The api name is logged only when it is a plain word: the log never echoes raw input.
    static const QRegularExpression word(QStringLiteral("^[A-Za-z_]{1,32}$"));
    // For example, api login is logged as is, while an api with a space or over 32 characters is
    // logged as ?.
    const QString api = word.match(serviceRequest.api()).hasMatch() ? serviceRequest.api() : QStringLiteral("?");
    return m_operations.answer(serviceRequest).then([api](const QJsonObject &reply) {
        return QPair<HttpReply, QString>(
            json(reply),
            QStringLiteral("api=%1 sign=ok state=%2").arg(api, reply.value(QStringLiteral("state")).toString()));
    });
}

HttpReply CatalogueServer::file(const QString &path, const QByteArray &mimeType, bool cacheable) const
{
    QFile content(path);
    if (!content.open(QIODevice::ReadOnly))
        return notFound(QStringLiteral("没有这个文件"));
    HttpReply reply{200, mimeType, content.readAll(), {}};
    // Only picture requests pass cacheable, letting clients keep them for a day (86400 seconds).
    if (cacheable)
        reply.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=86400")));
    return reply;
}

HttpReply CatalogueServer::installPage(const HttpRequest &request)
{
    GameRecords games(m_db, baseUrl(request));
    const std::optional<QJsonObject> game
        = games.byGameid(QUrlQuery(request.url).queryItemValue(QStringLiteral("gameid"), QUrl::FullyDecoded));
    // A missing game and one whose client_type is not 2 both get the same not-found page.
    if (!game || game->value(QStringLiteral("client_type")).toString() != QLatin1String("2"))
        return notFound(QStringLiteral("没有这个游戏"));
    return html(200, ContentPages::installGame(game->value(QStringLiteral("gamename")).toString(),
                                               game->value(QStringLiteral("f_size")).toString(),
                                               game->value(QStringLiteral("gameicon")).toString()));
}
