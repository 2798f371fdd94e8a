#pragma once

#include "InfoOperations.h"
#include "ServiceMetrics.h"
#include "ServiceOptions.h"
#include "accounts/AccountOperations.h"
#include "accounts/Throttles.h"
#include "games/CatalogueOperations.h"
#include "games/GamePackages.h"
#include "games/GiftOperations.h"
#include "http/ClientAddress.h"
#include "http/HttpMessage.h"
#include "protocol/OperationTable.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QHash>
#include <QSet>
#include <QTcpServer>
#include <QTimer>
#include <functional>

class HttpConnection;
class ServiceDatabase;

// The HTTP side of the service: the operation endpoint, the pictures, the H5 games, the
// download pages and the games' package files. Every request is answered on the event-loop thread, except for the
// password derivations, and logged in one line once answered.
class CatalogueServer : public QObject
{
    Q_OBJECT

public:
    // The largest envelope a client sends: a parameter text (its sign included) of at most
    // 1023 bytes, enciphered with DES-CBC and PKCS#7 padding (1024 bytes), in Base64 (1368
    // characters), each of which form-encoding may write as three ("%2B"), after "data=".
    static constexpr qsizetype MaxPlainBytes = 1023;
    static constexpr qsizetype MaxCipherBytes = (MaxPlainBytes / 8 + 1) * 8;
    static constexpr qsizetype MaxBase64Chars = (MaxCipherBytes + 2) / 3 * 4;
    static constexpr qsizetype MaxEnvelopeBytes = 5 + 3 * MaxBase64Chars;
    static_assert(MaxEnvelopeBytes == 4109);
    // Larger bodies are refused. Twice the largest envelope leaves room for a field or two a
    // client may add, and is still nothing to hold in memory.
    static constexpr qsizetype MaxBodyBytes = 2 * MaxEnvelopeBytes;
    // Connections the system holds for us before we take them, so a burst of clients is not turned away.
    static constexpr int ListenBacklog = 1024;
    // Descriptors kept back from connections, for the database, content files and pictures.
    static constexpr int ReservedDescriptors = 64;
    // How long requests in flight may take to finish once the service is told to stop.
    static constexpr int StopMs = 5000;

    CatalogueServer(const ServiceOptions &options, ServiceDatabase &db, QObject *parent = nullptr);

    // Listens on the --listen address; the port taken, or 0 when it could not listen.
    quint16 start();
    // Where it listens, as an address a client on this machine can use: http://HOST:PORT.
    [[nodiscard]] QString listeningUrl() const;
    // Stops taking connections, lets requests in flight finish (for StopMs at most), then calls `done`.
    void stop(std::function<void()> done);

private:
    void acceptConnections();
    void acceptFailed(QAbstractSocket::SocketError error);
    void connectionEnded(HttpConnection *connection, const QString &address);
    void resumeAccepting();
    void finishStopping();
    // A reply, with what the log and the metrics say of it.
    struct Answered
    {
        HttpReply reply;
        QString operation; // the operation's name, the page's, or "endpoint" before the envelope is read
        QString outcome; // ok, error or busy; the status for pages; why an envelope was refused
        QString summary; // the text log's words for it
    };

    HttpReply health();
    HttpReply metrics(const HttpRequest &request);
    QFuture<HttpReply> answer(const HttpRequest &request);
    // A page's reply; `page` names what was asked for.
    HttpReply route(const HttpRequest &request, QString *page);
    QFuture<Answered> operation(const HttpRequest &request, const QString &client);
    // Logs and counts one answered request, and gives its reply the request id.
    HttpReply finish(Answered answered, const HttpRequest &request, const QString &client, const QString &id,
                     const QElapsedTimer &clock);
    // A trusted proxy's X-Request-Id when it is a sane one, or a new id.
    [[nodiscard]] QString requestId(const HttpRequest &request) const;
    HttpReply file(const QString &path, const QByteArray &mimeType, bool cacheable) const;
    HttpReply installPage(const HttpRequest &request);
    HttpReply packageFile(const QString &gameid, const HttpRequest &request);
    [[nodiscard]] QString baseUrl() const;

    const ServiceOptions &m_options;
    ServiceDatabase &m_db;
    ThrottleTally m_throttled;
    ServiceMetrics m_metrics;
    QTcpServer m_listener;
    CatalogueOperations m_catalogue;
    GiftOperations m_gifts;
    AccountOperations m_account;
    InfoOperations m_info;
    OperationTable m_operations;
    ClientAddress m_clients; // who a request is from, through the trusted proxies
    GamePackages m_packages;
    quint16 m_port = 0;
    int m_connectionBudget = 0; // connections open at once, at most, within the descriptor limit
    QSet<HttpConnection *> m_connections;
    QHash<QString, int> m_perAddress; // open connections by client address
    bool m_acceptPaused = false;
    QTimer m_acceptRetry; // descriptors may free up elsewhere than in our connections
    bool m_stopping = false;
    std::function<void()> m_stopped; // called once the requests in flight are done
    QTimer m_stopDeadline;
};
