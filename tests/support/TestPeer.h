#pragma once

#include "service/EnvelopeReader.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QTcpServer>
#include <QUrl>
#include <memory>

class QTcpSocket;

// A scripted HTTP peer on 127.0.0.1: decodes every envelope with the real reader,
// records what arrived, and answers from a script (per api, in order, or a default).
class TestPeer : public QObject
{
    Q_OBJECT

public:
    struct Response
    {
        enum class Mode { Reply, Drop, Silent };
        Mode mode = Mode::Reply;
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        int delayMs = 0;
        bool held = false;
        // How a reply may break after its status line: only `sentBytes` of the body go out
        // (all when negative), then the connection ends as `ending` says; or the body is
        // dripped a byte every `dripMs`. `Content-Length` claims `overstatedBy` bytes more
        // than the body has.
        enum class Ending { Close, Reset, Stall };
        int sentBytes = -1;
        Ending ending = Ending::Close;
        int dripMs = 0;
        int overstatedBy = 0;

        static Response json(const QJsonValue &value, int status = 200);
        static Response ok(const QJsonValue &data); // {"state":"ok","data":…,"msg":""}
        static Response refused(const QString &msg); // {"state":"error","data":null,"msg":…}
        static Response raw(int status, const QByteArray &body, const QByteArray &contentType = "text/plain");
        static Response drop(); // closes the connection without a byte
        static Response silent(); // never answers
        Response after(int ms) const;
        Response heldBack() const; // answered only when the test calls release()
        Response cutShort(int bytes) const; // closes after that much of the body
        Response resetAfter(int bytes) const; // resets the connection after that much
        Response stallAfter(int bytes) const; // sends that much, then nothing, never closing
        Response dripped(int intervalMs) const; // one byte of the body at a time
        Response endingAfter(int bytes, Ending ending) const;
        Response overstated(int bytes) const; // declares that many bytes more than the body

        // How the body is framed and encoded on the wire. `sentBytes` and `overstatedBy`
        // count the bytes as sent (after encoding and framing).
        enum class Framing { Length, Chunked, UntilClose };
        Framing framing = Framing::Length;
        bool lastChunk = true; // chunked: whether the closing zero-length chunk goes out
        bool gzip = false;
        bool gzipFinished = true; // the stream's final block and trailer go out
        QByteArray location;
        Response chunked(bool withLastChunk = true) const; // in 16-byte chunks (64 for a long body)
        Response withoutLength() const; // the body ends where the connection does
        Response gzipped(bool finished = true) const; // Content-Encoding: gzip, whatever was asked
        static Response redirect(int status, const QUrl &to); // a 3xx pointing there, empty body
        [[nodiscard]] QByteArray wireBody() const; // the body as it goes out after the head
    };

    struct Request
    {
        QByteArray method;
        QByteArray rawBody;
        QByteArray contentType;
        QByteArray path;
        QList<std::pair<QByteArray, QByteArray>> headers; // names in lower case
        EnvelopeReader::Result envelope;

        [[nodiscard]] QByteArray header(const QByteArray &lowerCaseName) const;

        [[nodiscard]] QString paramText() const { return envelope.paramText; }
        [[nodiscard]] QString api() const { return envelope.value(QStringLiteral("api")); }
        [[nodiscard]] QString value(const QString &key) const { return envelope.value(key); }
    };

    explicit TestPeer(QObject *parent = nullptr);
    // Stays up until every exchange the client still has under way has ended, so that no
    // request of one test reaches the next one.
    ~TestPeer() override;

    bool listen();
    // A new listening peer that the client's requests now go to; null if it cannot listen.
    [[nodiscard]] static std::unique_ptr<TestPeer> startServing();
    [[nodiscard]] QUrl url() const;

    void enqueue(const Response &response); // for the next requests, any api
    void respond(const QString &api, const Response &response); // for the next request of that api
    void setDefault(const Response &response);
    void release(); // answers every request whose response is held back

    // Files answered to GET at their path, as a server of downloads would: 200 with the whole
    // file, 206 for a "bytes=N-" range (unless If-Range names another tag), 416 past the end.
    // Serving a path again replaces its file, as when it changes on the server.
    void serveFile(const QByteArray &path, const QByteArray &content, const QByteArray &etag);
    // The headers a served file is answered with, each left out when empty.
    struct FileHeaders
    {
        QByteArray etag;
        QByteArray lastModified;
        QByteArray reprDigest; // the whole value, e.g. "sha-256=:…:"
        // Without Content-Length, the body ends where the connection closes.
        bool declaresLength = true;
        // A Content-Length claimed instead of the body's own, when not negative.
        qint64 declaredLength = -1;
        // Off: every GET is answered 200 with the whole file, whatever its Range.
        bool honoursRanges = true;
    };
    void serveFile(const QByteArray &path, const QByteArray &content, const FileHeaders &headers);
    // "sha-256=:<base64>:" of `content`, as a Repr-Digest header gives it.
    [[nodiscard]] static QByteArray reprDigest(const QByteArray &content);
    // The next GET of that path breaks after `bytes` of the body it would send.
    void breakNextFileAnswer(const QByteArray &path, int bytes, Response::Ending ending);
    // The next GET of that path gets this answer instead of the file.
    void respondToFile(const QByteArray &path, const Response &response);
    // The GET requests of that path so far.
    [[nodiscard]] QList<Request> fileRequests(const QByteArray &path) const;

    QList<Request> requests;
    [[nodiscard]] QStringList apis() const;
    [[nodiscard]] Request first(const QString &api) const; // the first request of that api, or an empty one

    // Proves that nothing more is asked: waits until every exchange has ended (their
    // callbacks have run, so any follow-up would already be under way), then sends a
    // marker request that must be the next one to arrive. False when something else came.
    [[nodiscard]] bool nothingMoreArrives();
    static constexpr auto SentinelApi = "test-sentinel";

Q_SIGNALS:
    void requestReceived();

private:
    static constexpr int IdleTimeoutMs = 60000;
    bool waitUntilIdle();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Response &response);
    static void drip(QTcpSocket *socket, const QByteArray &rest, int intervalMs);
    static void reset(QTcpSocket *socket);
    static void end(QTcpSocket *socket, Response::Ending ending);
    Response pick(const Request &request);
    void answerFile(QTcpSocket *socket, const Request &request);

    struct ServedFile
    {
        QByteArray content;
        FileHeaders headers;
        QQueue<std::pair<int, Response::Ending>> breaks;
        QQueue<Response> scripted;
    };
    QHash<QByteArray, ServedFile> m_files;

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<std::pair<QPointer<QTcpSocket>, Response>> m_held;
    QQueue<Response> m_queue;
    QHash<QString, QQueue<Response>> m_byApi;
    Response m_default;
};
