#include "CatalogueServer.h"

#include "ContentPages.h"
#include "GameRecords.h"
#include "Reply.h"
#include "ServiceLog.h"
#include "ServiceRequest.h"
#include "service/AppConfig.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {
const QByteArray HtmlType = QByteArrayLiteral("text/html; charset=utf-8");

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

QHttpServerResponse json(const QJsonObject &reply)
{
    // Refusals too travel as status 200: the client reads only the envelope's state and msg.
    return QHttpServerResponse(reply);
}

QHttpServerResponse notFound(const QString &what)
{
    return QHttpServerResponse(HtmlType, ContentPages::notFound(what), QHttpServerResponse::StatusCode::NotFound);
}

QString methodName(QHttpServerRequest::Method method)
{
    return method == QHttpServerRequest::Method::Post  ? QStringLiteral("POST")
           : method == QHttpServerRequest::Method::Get ? QStringLiteral("GET")
                                                       : QStringLiteral("OTHER");
}
} // namespace

CatalogueServer::CatalogueServer(const ServiceOptions &options, ServiceDatabase &db, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_options(options)
    , m_db(db)
    , m_catalogue(db, options.pageSize, options.today)
    , m_gifts(db, options.pageSize)
    , m_account(db)
    , m_info(db, options)
{
    m_catalogue.addTo(m_operations);
    m_gifts.addTo(m_operations);
    m_account.addTo(m_operations);
    m_info.addTo(m_operations);
}

quint16 CatalogueServer::start()
{
    m_port = listen(QHostAddress::LocalHost, m_options.port);
    return m_port;
}

QString CatalogueServer::baseUrl(const QHttpServerRequest &request) const
{
    // Addresses point where the client reached us; a Host header that is no plain
    // host[:port] is not echoed into replies.
    static const QRegularExpression plainHost(QStringLiteral("^(\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9.-]+)(:[0-9]{1,5})?$"));
    for (const auto &[name, value] : request.headers()) {
        const QString host = QString::fromLatin1(value).trimmed();
        if (name.compare("host", Qt::CaseInsensitive) == 0 && plainHost.match(host).hasMatch())
            return QStringLiteral("http://") + host;
    }
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

bool CatalogueServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QElapsedTimer clock;
    clock.start();
    QString outcome;
    const QHttpServerResponse response = route(request, &outcome);
    response.write(makeResponder(request, socket));
    ServiceLog::request(methodName(request.method()), request.url().path(), outcome, clock.elapsed());
    return true;
}

void CatalogueServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    notFound(QStringLiteral("没有这个页面")).write(makeResponder(request, socket));
}

QHttpServerResponse CatalogueServer::route(const QHttpServerRequest &request, QString *outcome)
{
    const QString path = request.url().path();
    if (path == QLatin1String(AppConfig::EndpointPath))
        return operation(request, outcome);

    *outcome = QStringLiteral("404");
    if (request.method() != QHttpServerRequest::Method::Get)
        return notFound(QStringLiteral("此地址只接受GET请求"));
    static const QRegularExpression picture(QStringLiteral("^/img/([a-z0-9-]+\\.png)$"));
    static const QRegularExpression h5(QStringLiteral("^/h5/([a-z0-9_-]+\\.html)$"));
    QHttpServerResponse response = notFound(QStringLiteral("没有这个页面"));
    if (const auto match = picture.match(path); match.hasMatch())
        response = file(m_options.dataDir + QStringLiteral("/pictures/") + match.captured(1), "image/png", true);
    else if (const auto game = h5.match(path); game.hasMatch())
        response = file(m_options.contentDir + QStringLiteral("/h5/") + game.captured(1), HtmlType, false);
    else if (path == QLatin1String("/index.php/index/downapp"))
        response = QHttpServerResponse(HtmlType, ContentPages::downloadApp(request.query().queryItemValue(
                                                     QStringLiteral("tgid"), QUrl::FullyDecoded)));
    else if (path == QLatin1String("/index.php/index/download"))
        response = installPage(request);
    *outcome = QString::number(int(response.statusCode()));
    return response;
}

QHttpServerResponse CatalogueServer::operation(const QHttpServerRequest &request, QString *outcome)
{
    auto refuse = [outcome](const QString &what, const QString &msg) {
        *outcome = what + QStringLiteral(" state=error");
        return json(Reply::refuse(msg));
    };
    if (request.method() != QHttpServerRequest::Method::Post)
        return refuse(QStringLiteral("not-post"), QStringLiteral("请使用POST方式提交请求"));
    if (request.body().size() > MaxBodyBytes)
        return refuse(QStringLiteral("too-large"), QStringLiteral("请求数据过大"));

    EnvelopeReader::Result envelope = EnvelopeReader::open(request.body(), m_options.signKey, m_options.desKey);
    if (!envelope.ok())
        return refuse(QStringLiteral("sign=") + signOutcome(envelope.status), envelope.errorText());

    const ServiceRequest serviceRequest(std::move(envelope), baseUrl(request));
    const QJsonObject reply = m_operations.answer(serviceRequest);
    // The api name is logged only when it is a plain word: the log never echoes raw input.
    static const QRegularExpression word(QStringLiteral("^[A-Za-z_]{1,32}$"));
    const QString api = serviceRequest.api();
    *outcome = QStringLiteral("api=%1 sign=ok state=%2")
                   .arg(word.match(api).hasMatch() ? api : QStringLiteral("?"),
                        reply.value(QStringLiteral("state")).toString());
    return json(reply);
}

QHttpServerResponse CatalogueServer::file(const QString &path, const QByteArray &mimeType, bool cacheable) const
{
    QFile content(path);
    if (!content.open(QIODevice::ReadOnly))
        return notFound(QStringLiteral("没有这个文件"));
    QHttpServerResponse response(mimeType, content.readAll());
    if (cacheable)
        response.setHeader("Cache-Control", "max-age=86400");
    return response;
}

QHttpServerResponse CatalogueServer::installPage(const QHttpServerRequest &request)
{
    GameRecords games(m_db, baseUrl(request));
    const std::optional<QJsonObject> game
        = games.byGameid(request.query().queryItemValue(QStringLiteral("gameid"), QUrl::FullyDecoded));
    if (!game || game->value(QStringLiteral("client_type")).toString() != QLatin1String("2"))
        return notFound(QStringLiteral("没有这个游戏"));
    return QHttpServerResponse(HtmlType, ContentPages::installGame(game->value(QStringLiteral("gamename")).toString(),
                                                                   game->value(QStringLiteral("f_size")).toString(),
                                                                   game->value(QStringLiteral("gameicon")).toString()));
}
