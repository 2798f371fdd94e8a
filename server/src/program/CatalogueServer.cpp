/*
 * Runs the catalogue's HTTP service. It accepts TCP connections up to a descriptor budget and a
 * per-address cap, and wraps each one in an HttpConnection whose handler is answer. Requests to
 * the endpoint path go through operation, which opens the signed envelope and hands it to the
 * registered operations as a future; any other path goes through route, which serves pictures, H5
 * pages, packages, health, metrics and download pages synchronously. finish records metrics, logs
 * the request and adds X-Request-Id to every reply. stop closes the listener, asks every
 * connection to finish, and calls the done callback once, when the last connection ends or when
 * StopMs passes.
 */
#include "CatalogueServer.h"

#include "database/ServiceDatabase.h"
#include "games/ContentPages.h"
#include "games/GamePackages.h"
#include "games/GameRecords.h"
#include "games/PictureCheck.h"
#include "http/HttpConnection.h"
#include "protocol/ReplyEnvelope.h"
#include "protocol/ServiceLog.h"
#include "protocol/ServiceRequest.h"
#include "service/AppConfig.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QUrlQuery>
#include <array>
#include <sys/resource.h>

namespace {
const QByteArray HtmlType = QByteArrayLiteral("text/html; charset=utf-8");

// The word for the sign check in log summaries and metric outcomes.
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
    // A request the database failed under is 503, so that a balancer tries another instance.
    const int status = ReplyEnvelope::isBusy(reply) ? 503 : 200;
    // A status of 503 comes only from a busy envelope; every other envelope is 200.
    return HttpReply{status, "application/json", QJsonDocument(reply).toJson(QJsonDocument::Compact), {}};
}

HttpReply html(int status, const QByteArray &page)
{
    return HttpReply{status, HtmlType, page, {}};
}

HttpReply notFound(const QString &what)
{
    return html(404, ContentPages::notFound(what));
}

HttpReply plain(int status, const QByteArray &text)
{
    return HttpReply{status, "text/plain; charset=utf-8", text + '\n', {}};
}

// Descriptors this process may hold, by its limit.
int descriptorLimit()
{
    struct rlimit limit = {};
    // A failed query and an unlimited limit both give 1 << 20 (1048576), and larger limits are
    // capped at that value, so the cast to int cannot overflow.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return 1 << 20;
    return int(qMin<rlim_t>(limit.rlim_cur, 1 << 20));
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
    , m_metrics(QStringLiteral(OVENDA_SERVICE_VERSION))
    , m_catalogue(db, options.pageSize, options.today)
    , m_gifts(db, options.pageSize, options.throttleMinute, &m_throttled)
    , m_account(db, options.throttleMinute, options.sessionSeconds, &m_throttled)
    , m_info(db, options, &m_throttled)
    , m_packages(options.dataDir + QStringLiteral("/packages"))
{
    // Each part registers its operations in m_operations, which operation() later looks up by api
    // name.
    m_catalogue.addTo(m_operations);
    m_gifts.addTo(m_operations);
    m_account.addTo(m_operations);
    m_info.addTo(m_operations);
    for (const QString &proxy : options.trustedProxies)
        (void)m_clients.trust(proxy); // checked with the options
    // Serving from here on: a request whose data cannot be read or written is answered busy.
    m_db.failRequests();
    m_listener.setListenBacklogSize(ListenBacklog);
    // Taken off the backlog only as they are served: the rest wait in the kernel, not on our descriptors.
    m_listener.setMaxPendingConnections(64);
    connect(&m_listener, &QTcpServer::newConnection, this, &CatalogueServer::acceptConnections);
    connect(&m_listener, &QTcpServer::acceptError, this, &CatalogueServer::acceptFailed);
    // ReservedDescriptors of the process limit are kept out of the connection budget, but the
    // budget never falls below 16. A limit of 1024 gives 1024 - ReservedDescriptors.
    m_connectionBudget = qMax(16, descriptorLimit() - ReservedDescriptors);
    m_acceptRetry.setSingleShot(true);
    m_acceptRetry.setInterval(500);
    connect(&m_acceptRetry, &QTimer::timeout, this, &CatalogueServer::resumeAccepting);
    m_stopDeadline.setSingleShot(true);
    // Fires only if connections are still open StopMs after stop(): it logs how many there are and
    // calls the done callback without them.
    connect(&m_stopDeadline, &QTimer::timeout, this, [this] {
        ServiceLog::line(QStringLiteral("stopping with %1 connection(s) unfinished").arg(m_connections.size()));
        finishStopping();
    });
}

quint16 CatalogueServer::start()
{
    // A failed listen stores 0 in m_port as well, so listeningUrl then shows port 0.
    m_port = m_listener.listen(m_options.listen, m_options.port) ? m_listener.serverPort() : 0;
    return m_port;
}

QString CatalogueServer::listeningUrl() const
{
    // Every interface includes this machine's loopback.
    QHostAddress host = m_options.listen;
    if (host == QHostAddress::AnyIPv4 || host == QHostAddress::Any)
        host = QHostAddress::LocalHost;
    else if (host == QHostAddress::AnyIPv6)
        host = QHostAddress::LocalHostIPv6;
    const QString name = host.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + host.toString() + QLatin1Char(']')
                             : host.toString();
    return QStringLiteral("http://%1:%2").arg(name).arg(m_port);
}

void CatalogueServer::acceptConnections()
{
    const HttpConnection::Limits limits{MaxBodyBytes, m_options.idleSeconds * 1000, m_options.requestSeconds * 1000};
    // Drains pending connections until the budget is full, stopping begins, or the listener has
    // none left; in the last case the loop returns straight away.
    while (!m_stopping && m_connections.size() < m_connectionBudget) {
        QTcpSocket *socket = m_listener.nextPendingConnection();
        if (!socket)
            return;
        const QString address = socket->peerAddress().toString();
        const int cap = m_options.connectionsPerAddress;
        // A trusted balancer carries many clients' connections: the cap is for clients.
        if (cap > 0 && m_perAddress.value(address) >= cap && !m_clients.isTrusted(socket->peerAddress())) {
            // One client address does not get to hold every connection there is.
            socket->write(plain(503, "too many connections from this address").serialized(true));
            socket->flush();
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto *connection = new HttpConnection(
            socket, [this](const HttpRequest &request) { return answer(request); }, limits, this);
        m_connections.insert(connection);
        ++m_perAddress[address];
        // The bookkeeping is tied to destroyed, since HttpConnection deletes itself when its
        // connection ends. The address is captured by value, so the count for the right address is
        // lowered even after the socket is gone.
        connect(connection, &QObject::destroyed, this,
                [this, connection, address] { connectionEnded(connection, address); });
    }
    // Out of descriptors for more: the rest wait in the backlog until a connection ends.
    if (!m_stopping && !m_acceptPaused) {
        m_acceptPaused = true;
        m_listener.pauseAccepting();
    }
}

void CatalogueServer::acceptFailed(QAbstractSocket::SocketError error)
{
    // Out of descriptors (EMFILE): waiting for one to free up, rather than trying again at once, for ever.
    if (error != QAbstractSocket::SocketResourceError || m_stopping)
        return;
    m_acceptPaused = true;
    m_listener.pauseAccepting();
    // resumeAccepting tries again after 500 ms.
    m_acceptRetry.start();
}

void CatalogueServer::resumeAccepting()
{
    // Stays paused while the budget is still full. connectionEnded calls this again as each
    // connection ends, so one freed slot is enough to resume.
    if (!m_acceptPaused || m_stopping || m_connections.size() >= m_connectionBudget)
        return;
    m_acceptPaused = false;
    m_listener.resumeAccepting();
    // Connections taken off the backlog before the pause may be waiting already.
    acceptConnections();
}

void CatalogueServer::connectionEnded(HttpConnection *connection, const QString &address)
{
    m_connections.remove(connection);
    // The entry is removed when it reaches zero, so the map holds only addresses that have open
    // connections.
    if (--m_perAddress[address] <= 0)
        m_perAddress.remove(address);
    // While stopping, the last connection to end completes the stop, and accepting never resumes.
    if (m_stopping) {
        if (m_connections.isEmpty())
            finishStopping();
        return;
    }
    resumeAccepting();
}

void CatalogueServer::stop(std::function<void()> done)
{
    ServiceLog::line(QStringLiteral("stopping: answering the requests in flight"));
    // The listener closes first so that no new connection arrives. m_stopping then keeps
    // acceptConnections and resumeAccepting from taking more.
    m_listener.close();
    m_acceptRetry.stop();
    m_stopping = true;
    m_stopped = std::move(done);
    if (m_connections.isEmpty()) {
        finishStopping();
        return;
    }
    m_stopDeadline.start(StopMs);
    // Iterates over a copy, so the loop is not disturbed if a connection's end removes it from
    // m_connections meanwhile.
    for (HttpConnection *connection : QSet<HttpConnection *>(m_connections))
        connection->finish();
}

void CatalogueServer::finishStopping()
{
    // The deadline and the last connection's end can both get here. std::exchange empties
    // m_stopped before the call, so the callback runs once.
    m_stopDeadline.stop();
    // Called once: whatever ends after this finds nothing left to call.
    if (m_stopped)
        std::exchange(m_stopped, {})();
}

QString CatalogueServer::baseUrl() const
{
    // Addresses in replies are the configured public one, never what a request's Host says.
    if (!m_options.publicUrl.isEmpty())
        return m_options.publicUrl;
    return listeningUrl();
}

HttpReply CatalogueServer::health()
{
    // The stop is checked before the database, so health reports 503 from the moment stop() is
    // called.
    if (m_stopping)
        return plain(503, "stopping");
    return m_db.reachable() ? plain(200, "ok") : plain(503, "database unreachable");
}

HttpReply CatalogueServer::metrics(const HttpRequest &request)
{
    // When no token is configured, metrics are served to anyone.
    if (!m_options.metricsToken.isEmpty()
        && !ServiceMetrics::authorized(request.header("Authorization"), m_options.metricsToken)) {
        HttpReply refused = plain(401, "a bearer token is needed");
        refused.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Bearer")));
        return refused;
    }
    const ServiceMetrics::Now now{m_connections.size(), m_db.failures(), m_throttled.counts()};
    return HttpReply{200, "text/plain; version=0.0.4; charset=utf-8", m_metrics.render(now), {}};
}

QString CatalogueServer::requestId(const HttpRequest &request) const
{
    // Only a balancer the operator trusts may name the request, so that one request can be
    // followed through it; anyone else could put anything in the log.
    static const QRegularExpression sane(QStringLiteral("^[A-Za-z0-9._:+/=-]{8,128}$"));
    // Even a trusted peer's id is replaced when it fails the pattern, for example when it is
    // shorter than 8 characters.
    if (const QString given = QString::fromLatin1(request.header("X-Request-Id"));
        m_clients.isTrusted(QHostAddress(request.peer)) && sane.match(given).hasMatch())
        return given;
    // Four random 32-bit words give 16 bytes, which become 32 hex characters.
    std::array<quint32, 4> random{};
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(random.data()), sizeof random).toHex());
}

QFuture<HttpReply> CatalogueServer::answer(const HttpRequest &request)
{
    QElapsedTimer clock;
    clock.start();
    const QString client = m_clients.of(request.peer, request.headers);
    const QString id = requestId(request);
    // The path must match the endpoint exactly. Every other path is answered synchronously and
    // wrapped in a ready future.
    if (request.url.path() != QLatin1String(AppConfig::EndpointPath)) {
        Answered answered;
        try {
            answered.reply = route(request, &answered.operation);
        } catch (const DatabaseFailure &) {
            answered.reply = plain(503, ReplyEnvelope::InternalError);
        }
        // For pages, the outcome and the summary are just the status number, such as "404".
        answered.outcome = answered.summary = QString::number(answered.reply.status);
        return QtFuture::makeReadyFuture(finish(std::move(answered), request, client, id, clock));
    }
    // With this as the context, finish runs on the server's thread, where the metrics and the log
    // are used.
    return operation(request, client).then(this, [this, request, client, id, clock](Answered answered) {
        return finish(std::move(answered), request, client, id, clock);
    });
}

HttpReply CatalogueServer::finish(Answered answered, const HttpRequest &request, const QString &client,
                                  const QString &id, const QElapsedTimer &clock)
{
    m_metrics.answered(answered.operation, answered.outcome, clock.nsecsElapsed());
    // As it came, still encoded: a decoded path could write anything into the log.
    const qsizetype question = request.target.indexOf('?');
    ServiceLog::request({id, methodName(request.method),
                         QString::fromLatin1(question < 0 ? request.target : request.target.left(question)),
                         answered.operation, client, answered.reply.status, answered.outcome, answered.summary,
                         clock.elapsed()});
    answered.reply.headers.append(qMakePair(QByteArray("X-Request-Id"), id.toLatin1()));
    return std::move(answered.reply);
}

HttpReply CatalogueServer::route(const HttpRequest &request, QString *page)
{
    const QString path = request.url.path();
    *page = QStringLiteral("not_found");
    // Any method other than GET gets the HTML 404 page, not a separate status.
    if (request.method != "GET")
        return notFound(QStringLiteral("此地址只接受GET请求"));
    // The name patterns allow no '/' and no '.' before the suffix, so a captured file name cannot
    // leave its folder.
    static const QRegularExpression picture(QStringLiteral("^/img/([a-z0-9-]+\\.png)$"));
    static const QRegularExpression h5(QStringLiteral("^/h5/([a-z0-9_-]+\\.html)$"));
    static const QRegularExpression package(QStringLiteral("^/packages/([A-Za-z0-9_-]{1,32})\\.apk$"));
    const QUrlQuery query(request.url);
    if (const auto match = picture.match(path); match.hasMatch()) {
        *page = QStringLiteral("picture");
        HttpReply reply = file(m_options.dataDir + QStringLiteral("/pictures/") + match.captured(1), "image/png", true);
        // Only a found file has its type replaced; a 404 page keeps its HTML type.
        if (reply.status == 200)
            reply.contentType = PictureCheck::mimeTypeOf(reply.body); // an operator's may be a JPEG
        return reply;
    }
    if (const auto game = h5.match(path); game.hasMatch()) {
        *page = QStringLiteral("h5_game");
        return file(m_options.contentDir + QStringLiteral("/h5/") + game.captured(1), HtmlType, false);
    }
    if (const auto game = package.match(path); game.hasMatch()) {
        *page = QStringLiteral("package");
        return packageFile(game.captured(1), request);
    }
    // Matched by exact path, in table order. The lambdas capture request and query by reference,
    // which holds because they are called before route returns.
    const struct
    {
        const char *path, *name;
        std::function<HttpReply()> reply;
    } pages[] = {
        {"/healthz", "healthz", [this] { return health(); }},
        {"/metrics", "metrics", [this, &request] { return metrics(request); }},
        {"/index.php/index/downapp", "download_app",
         [&query] {
             return html(200,
                         ContentPages::downloadApp(query.queryItemValue(QStringLiteral("tgid"), QUrl::FullyDecoded)));
         }},
        {"/index.php/index/download", "install_page", [this, &request] { return installPage(request); }},
    };
    for (const auto &known : pages) {
        if (path == QLatin1String(known.path)) {
            *page = QLatin1String(known.name);
            return known.reply();
        }
    }
    return notFound(QStringLiteral("没有这个页面"));
}

QFuture<CatalogueServer::Answered> CatalogueServer::operation(const HttpRequest &request, const QString &client)
{
    // Replacing '=' in the outcome turns "sign=bad" into the metric outcome "sign_bad", while the
    // summary keeps "sign=bad state=error".
    auto refuse = [](const QString &what, const QString &msg) {
        QString outcome = what;
        outcome.replace(QLatin1Char('='), QLatin1Char('_'));
        return QtFuture::makeReadyFuture(Answered{json(ReplyEnvelope::refuse(msg)), QStringLiteral("endpoint"), outcome,
                                                  what + QStringLiteral(" state=error")});
    };
    if (request.method != "POST")
        return refuse(QStringLiteral("not-post"), QStringLiteral("请使用POST方式提交请求"));
    // The body of a too-large request was never read, so it is refused before any attempt to open
    // it.
    if (request.bodyTooLarge)
        return refuse(QStringLiteral("too-large"), QStringLiteral("请求数据过大"));

    EnvelopeReader::Result envelope = EnvelopeReader::open(request.body, m_options.signKey, m_options.desKey);
    if (!envelope.ok())
        return refuse(QStringLiteral("sign=") + signOutcome(envelope.status), envelope.errorText());

    const ServiceRequest serviceRequest(std::move(envelope), baseUrl(), client);
    // The api name is logged only when it is a plain word: the log never echoes raw input.
    static const QRegularExpression word(QStringLiteral("^[A-Za-z_]{1,32}$"));
    // A name that is not a plain word is logged as "?", and a name that is not registered is
    // counted as "unknown".
    const QString api = word.match(serviceRequest.api()).hasMatch() ? serviceRequest.api() : QStringLiteral("?");
    // The metrics name only operations there are, however many names clients make up.
    const QString operationName = m_operations.contains(api) ? api : QStringLiteral("unknown");
    QFuture<QJsonObject> answered;
    try {
        answered = m_operations.answer(serviceRequest);
    } catch (const DatabaseFailure &) {
        // A synchronous throw becomes a failed future, so the one onFailed below handles failures
        // both now and later.
        answered = QtFuture::makeExceptionalFuture<QJsonObject>(std::current_exception());
    }
    // A failure of the database, now or in a later step, ends here: the request is answered busy.
    return answered.onFailed([](const DatabaseFailure &) { return ReplyEnvelope::busy(); })
        .then([api, operationName](const QJsonObject &reply) {
            // A busy reply is recognised first; otherwise the state comes from the envelope's
            // "state" field.
            const QString state = ReplyEnvelope::isBusy(reply) ? QStringLiteral("busy")
                                                               : reply.value(QStringLiteral("state")).toString();
            // Every other state is a refusal.
            const QString outcome
                = state == QLatin1String("ok") || state == QLatin1String("busy") ? state : QStringLiteral("error");
            return Answered{json(reply), operationName, outcome,
                            QStringLiteral("api=%1 sign=ok state=%2").arg(api, state)};
        });
}

HttpReply CatalogueServer::file(const QString &path, const QByteArray &mimeType, bool cacheable) const
{
    QFile content(path);
    if (!content.open(QIODevice::ReadOnly))
        return notFound(QStringLiteral("没有这个文件"));
    // readAll puts the whole file into the reply's in-memory body.
    HttpReply reply{200, mimeType, content.readAll(), {}};
    if (cacheable)
        reply.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=86400")));
    return reply;
}

HttpReply CatalogueServer::packageFile(const QString &gameid, const HttpRequest &request)
{
    GameRecords games(m_db, baseUrl());
    const std::optional<QJsonObject> game = games.byGameid(gameid);
    // Only games whose client_type is "2" have a package; any other game gets the same 404 as a
    // missing one.
    if (!game || game->value(QStringLiteral("client_type")).toString() != QLatin1String("2"))
        return notFound(QStringLiteral("没有这个游戏"));
    const std::optional<GamePackages::Package> package = m_packages.served(m_db, gameid);
    // A known game without a servable package is a 503, not a 404.
    if (!package)
        return plain(503, ReplyEnvelope::InternalError);
    return GamePackages::reply(*package, gameid, request);
}

HttpReply CatalogueServer::installPage(const HttpRequest &request)
{
    GameRecords games(m_db, baseUrl());
    const std::optional<QJsonObject> game
        = games.byGameid(QUrlQuery(request.url).queryItemValue(QStringLiteral("gameid"), QUrl::FullyDecoded));
    // The same client_type rule as for packages, so the install page is shown only for games that
    // have a package.
    if (!game || game->value(QStringLiteral("client_type")).toString() != QLatin1String("2"))
        return notFound(QStringLiteral("没有这个游戏"));
    return html(200, ContentPages::installGame(game->value(QStringLiteral("gamename")).toString(),
                                               game->value(QStringLiteral("f_size")).toString(),
                                               game->value(QStringLiteral("gameicon")).toString()));
}
