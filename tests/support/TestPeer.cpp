/*
 * Serves scripted HTTP on loopback. Each connection's bytes are buffered until a whole request is
 * in, and the request is recorded. A GET of a registered path is then answered from a served file.
 * Any other request is decoded as an envelope and gets a response from its api's queue, the shared
 * queue or the default. Responses are built by copying and changing one field at a time, and
 * answer writes them as a head and a wire body that can be delayed, held, dripped, cut, reset or
 * stalled.
 */
#include "TestPeer.h"

#include "TestEnvironment.h"
#include "service/AppConfig.h"
#include "service/HTTP.h"
#include "service/ServerController.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <sys/socket.h>

TestPeer::Response TestPeer::Response::json(const QJsonValue &value, int status)
{
    Response r;
    r.status = status;
    // QJsonDocument takes only an array or object, so the value is wrapped in a one-element array
    // and the brackets are stripped: the string x gives ["x"], then "x".
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    r.body = wrapped.mid(1, wrapped.size() - 2);
    return r;
}

TestPeer::Response TestPeer::Response::ok(const QJsonValue &data)
{
    return json(QJsonObject{{"state", "ok"}, {"data", data}, {"msg", ""}});
}

TestPeer::Response TestPeer::Response::refused(const QString &msg)
{
    return json(QJsonObject{{"state", "error"}, {"data", QJsonValue::Null}, {"msg", msg}});
}

TestPeer::Response TestPeer::Response::raw(int status, const QByteArray &body, const QByteArray &contentType)
{
    Response r;
    r.status = status;
    r.body = body;
    r.contentType = contentType;
    return r;
}

TestPeer::Response TestPeer::Response::drop()
{
    Response r;
    r.mode = Mode::Drop;
    return r;
}

TestPeer::Response TestPeer::Response::silent()
{
    Response r;
    r.mode = Mode::Silent;
    return r;
}

// Modifiers return changed copies, so they chain and leave the original reusable.
TestPeer::Response TestPeer::Response::after(int ms) const
{
    Response r = *this;
    r.delayMs = ms;
    return r;
}

TestPeer::Response TestPeer::Response::endingAfter(int bytes, Ending ending) const
{
    Response r = *this;
    r.sentBytes = bytes;
    r.ending = ending;
    return r;
}

TestPeer::Response TestPeer::Response::cutShort(int bytes) const
{
    return endingAfter(bytes, Ending::Close);
}

TestPeer::Response TestPeer::Response::resetAfter(int bytes) const
{
    return endingAfter(bytes, Ending::Reset);
}

TestPeer::Response TestPeer::Response::stallAfter(int bytes) const
{
    return endingAfter(bytes, Ending::Stall);
}

TestPeer::Response TestPeer::Response::overstated(int bytes) const
{
    Response r = *this;
    r.overstatedBy = bytes;
    return r;
}

TestPeer::Response TestPeer::Response::dripped(int intervalMs) const
{
    Response r = *this;
    r.dripMs = intervalMs;
    return r;
}

TestPeer::Response TestPeer::Response::chunked(bool withLastChunk) const
{
    Response r = *this;
    r.framing = Framing::Chunked;
    r.lastChunk = withLastChunk;
    return r;
}

TestPeer::Response TestPeer::Response::withoutLength() const
{
    Response r = *this;
    r.framing = Framing::UntilClose;
    return r;
}

TestPeer::Response TestPeer::Response::gzipped(bool finished) const
{
    Response r = *this;
    r.gzip = true;
    r.gzipFinished = finished;
    return r;
}

TestPeer::Response TestPeer::Response::redirect(int status, const QUrl &to)
{
    Response r = raw(status, {});
    r.location = to.toEncoded();
    return r;
}

namespace {
// The reflected CRC that the gzip trailer carries, computed one bit at a time without a table.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffU;
    for (const char c : bytes) {
        crc ^= quint8(c);
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is XORed in only then.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

// Least significant byte first: 0x1234 over two bytes gives 0x34, then 0x12.
void appendLittleEndian(QByteArray &to, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        to += char((value >> (8 * i)) & 0xffU);
}

// A gzip member holding `data` in one stored deflate block. Unfinished, the block is not
// marked last and the trailer (CRC and size) is left off: a decoder waits for more.
QByteArray gzipOf(const QByteArray &data, bool finished)
{
    // A stored block's length field has 16 bits, so the data must fit in it.
    Q_ASSERT(data.size() <= 0xffff);
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    // Block header: 1 sets the last-block bit with the stored type, 0 leaves the stream open.
    out += char(finished ? 1 : 0);
    appendLittleEndian(out, quint32(data.size()), 2);
    // The length's one's complement, which a decoder checks: 5 bytes gives 05 00, then FA FF.
    appendLittleEndian(out, quint32(~data.size()) & 0xffffU, 2);
    out += data;
    if (finished) {
        appendLittleEndian(out, crc32(data), 4);
        appendLittleEndian(out, quint32(data.size()), 4);
    }
    return out;
}
} // namespace

QByteArray TestPeer::Response::wireBody() const
{
    // Encoding comes before framing, so chunk sizes and sentBytes count gzip bytes.
    const QByteArray encoded = gzip ? gzipOf(body, gzipFinished) : body;
    if (framing != Framing::Chunked)
        return encoded;
    QByteArray framed;
    // Chunks are a sixty-fourth of the body but at least 16 bytes: 100 bytes go out as six chunks
    // of 16 and one of 4, and 6400 bytes as 64 chunks of 100.
    const qsizetype size = std::max<qsizetype>(16, encoded.size() / 64);
    for (qsizetype at = 0; at < encoded.size(); at += size) {
        const QByteArray piece = encoded.mid(at, size);
        // Each chunk is its size in hex, CRLF, the bytes, then CRLF.
        framed += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    }
    // The zero-length chunk that ends the body; with lastChunk off, an empty body sends nothing at
    // all.
    if (lastChunk)
        framed += "0\r\n\r\n";
    return framed;
}

TestPeer::TestPeer(QObject *parent)
    : QObject(parent)
    , m_default(Response::ok(QJsonValue::Null))
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection, since one signal can stand for several.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

TestPeer::~TestPeer()
{
    // Whoever listened may be gone already; the last answers go out unobserved.
    disconnect(this, &TestPeer::requestReceived, nullptr, nullptr);
    waitUntilIdle();
}

bool TestPeer::waitUntilIdle()
{
    // Reads the shared HttpActivity counter, not this peer's sockets, for up to IdleTimeoutMs;
    // false when it never reaches zero.
    return QTest::qWaitFor([] { return HttpActivity::instance()->inFlight() == 0; }, IdleTimeoutMs);
}

bool TestPeer::nothingMoreArrives()
{
    if (!waitUntilIdle())
        return false;
    const qsizetype before = requests.size();
    const auto marker = ServerController::jiami(QStringLiteral("api=") + QLatin1String(SentinelApi));
    HTTP::post1({{QStringLiteral("data"), marker.value_or(QString())}}, nullptr, {}, {});
    if (!QTest::qWaitFor([&] { return requests.size() > before; }, IdleTimeoutMs))
        return false;
    // A request that slipped in before the marker takes its index, which this catches.
    const bool sentinelFirst = requests.at(before).api() == QLatin1String(SentinelApi);
    const bool idle = waitUntilIdle();
    // The marker is taken out again so the record holds only the test's requests; any other
    // arrival leaves the count above before.
    requests.removeAt(before);
    return sentinelFirst && idle && requests.size() == before;
}

bool TestPeer::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

std::unique_ptr<TestPeer> TestPeer::startServing()
{
    auto peer = std::make_unique<TestPeer>();
    if (!peer->listen())
        return nullptr;
    // Changes the shared AppConfig, so later client requests go to this peer.
    TestEnvironment::useService(peer->url());
    return peer;
}

QUrl TestPeer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

TestPeer::Response TestPeer::Response::heldBack() const
{
    Response r = *this;
    r.held = true;
    return r;
}

void TestPeer::release()
{
    // The list is emptied first, so each held response goes out at most once; a delay set with
    // after is not applied here.
    const auto held = std::exchange(m_held, {});
    // Sockets the client closed, or that were deleted, lose their held responses.
    for (const auto &[socket, response] : held)
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            answer(socket, response);
}

void TestPeer::enqueue(const Response &response)
{
    m_queue.enqueue(response);
}

void TestPeer::respond(const QString &api, const Response &response)
{
    m_byApi[api].enqueue(response);
}

void TestPeer::setDefault(const Response &response)
{
    m_default = response;
}

QStringList TestPeer::apis() const
{
    QStringList names;
    for (const Request &r : requests)
        names << r.api();
    return names;
}

TestPeer::Request TestPeer::first(const QString &api) const
{
    for (const Request &r : requests)
        if (r.api() == api)
            return r;
    return {};
}

TestPeer::Response TestPeer::pick(const Request &request)
{
    if (request.api() == QLatin1String(SentinelApi))
        return Response::ok(QJsonValue::Null); // never takes a scripted answer
    // Per-api answers win over the shared queue; only the default is reused rather than consumed.
    auto byApi = m_byApi.find(request.api());
    if (byApi != m_byApi.end() && !byApi->isEmpty())
        return byApi->dequeue();
    if (!m_queue.isEmpty())
        return m_queue.dequeue();
    return m_default;
}

void TestPeer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    // A request may arrive over several reads, so bytes wait in the socket's buffer until the head
    // and body are complete.
    buffer += socket->readAll();
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    qsizetype length = 0;
    Request request;
    request.method = lines.value(0).split(' ').value(0);
    request.path = lines.value(0).split(' ').value(1);
    for (const QByteArray &line : lines.mid(1)) {
        const int colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        request.headers.append({name, line.mid(colon + 1).trimmed()});
        if (name == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
        else if (name == "content-type")
            request.contentType = line.mid(colon + 1).trimmed();
    }
    // Needs the head, its 4-byte blank line and the declared body: a head ending at 120 with
    // length 30 needs 154 bytes.
    if (buffer.size() < headerEnd + 4 + length)
        return;
    request.rawBody = buffer.mid(headerEnd + 4, length);
    // Consumed bytes leave the buffer; anything past this request stays there.
    buffer.remove(0, headerEnd + 4 + length);
    // A GET of a served path skips envelope decoding and the response script.
    if (request.method == "GET" && m_files.contains(request.path)) {
        requests.append(request);
        Q_EMIT requestReceived();
        answerFile(socket, request);
        return;
    }
    const AppConfig &config = AppConfig::current();
    // Decoded with the same keys the client encrypts with, read from the current config.
    request.envelope = EnvelopeReader::open(request.rawBody, config.signKey, config.desKey);
    requests.append(request);
    // Picked before the signal, so a handler that scripts responses affects only later requests.
    const Response response = pick(request);
    Q_EMIT requestReceived();

    // The socket can be deleted once the client disconnects; the guard turns to null before the
    // timer runs.
    const QPointer<QTcpSocket> guard(socket);
    if (response.held) {
        m_held.append({guard, response});
        return;
    }
    // The timer has the peer as context, so it never fires after the peer is gone; a zero delay
    // still waits for the event loop.
    QTimer::singleShot(response.delayMs, this, [this, guard, response] {
        if (guard && guard->state() == QAbstractSocket::ConnectedState)
            answer(guard, response);
    });
}

void TestPeer::answer(QTcpSocket *socket, const Response &response)
{
    switch (response.mode) {
    // Writes nothing and keeps the connection open until the client gives up.
    case Response::Mode::Silent:
        return;
    case Response::Mode::Drop:
        socket->abort();
        return;
    case Response::Mode::Reply:
        break;
    }
    const QByteArray body = response.wireBody();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Scripted\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    // Counts the wire body, after gzip and chunking, plus overstatedBy: a 30-byte body overstated
    // by 5 declares 35.
    if (response.framing == Response::Framing::Length)
        head += "Content-Length: " + QByteArray::number(body.size() + response.overstatedBy) + "\r\n";
    else if (response.framing == Response::Framing::Chunked)
        head += "Transfer-Encoding: chunked\r\n";
    if (response.gzip)
        head += "Content-Encoding: gzip\r\n";
    if (!response.location.isEmpty())
        head += "Location: " + response.location + "\r\n";
    // With neither a length nor chunking, this close is what ends an UntilClose body.
    head += "Connection: close\r\n\r\n";
    // When dripping, sentBytes and the ending are ignored: the whole body trickles out, then the
    // connection closes.
    if (response.dripMs > 0) {
        socket->write(head);
        drip(socket, body, response.dripMs);
        return;
    }
    // A negative sentBytes sends the whole wire body; cutShort(10) on a 30-byte body sends 10 of
    // the 30 declared bytes, then closes.
    socket->write(head + (response.sentBytes < 0 ? body : body.left(response.sentBytes)));
    end(socket, response.ending);
}

void TestPeer::end(QTcpSocket *socket, Response::Ending ending)
{
    switch (ending) {
    case Response::Ending::Close:
        socket->disconnectFromHost();
        break;
    case Response::Ending::Reset:
        reset(socket);
        break;
    case Response::Ending::Stall:
        break;
    }
}

void TestPeer::drip(QTcpSocket *socket, const QByteArray &rest, int intervalMs)
{
    if (rest.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    const QPointer<QTcpSocket> guard(socket);
    // Each byte gets a single-shot timer owned by the socket: 3 bytes at 50 ms go out at 50, 100
    // and 150 ms, and the close comes at 200.
    QTimer::singleShot(intervalMs, socket, [guard, rest, intervalMs] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState)
            return;
        guard->write(rest.left(1));
        drip(guard, rest.mid(1), intervalMs);
    });
}

// Flushes first so the partial body reaches the system before abort, which would otherwise discard
// it.
void TestPeer::reset(QTcpSocket *socket)
{
    // Closing with a zero linger time sends RST instead of the orderly FIN.
    socket->flush();
    const linger immediately{1, 0};
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &immediately, sizeof immediately);
    socket->abort();
}

QByteArray TestPeer::Request::header(const QByteArray &lowerCaseName) const
{
    for (const auto &[name, value] : headers)
        if (name == lowerCaseName)
            return value;
    return {};
}

void TestPeer::serveFile(const QByteArray &path, const QByteArray &content, const QByteArray &etag)
{
    serveFile(path, content, FileHeaders{.etag = etag});
}

void TestPeer::serveFile(const QByteArray &path, const QByteArray &content, const FileHeaders &headers)
{
    // Replaces the content and headers but keeps the breaks and scripted answers already queued
    // for the path.
    ServedFile &file = m_files[path];
    file.content = content;
    file.headers = headers;
}

QByteArray TestPeer::reprDigest(const QByteArray &content)
{
    return "sha-256=:" + QCryptographicHash::hash(content, QCryptographicHash::Sha256).toBase64() + ':';
}

void TestPeer::breakNextFileAnswer(const QByteArray &path, int bytes, Response::Ending ending)
{
    m_files[path].breaks.enqueue({bytes, ending});
}

void TestPeer::respondToFile(const QByteArray &path, const Response &response)
{
    m_files[path].scripted.enqueue(response);
}

QList<TestPeer::Request> TestPeer::fileRequests(const QByteArray &path) const
{
    QList<Request> found;
    // Every recorded GET of the path counts, whether it got the file, a break or a scripted
    // answer.
    for (const Request &r : requests)
        if (r.method == "GET" && r.path == path)
            found.append(r);
    return found;
}

void TestPeer::answerFile(QTcpSocket *socket, const Request &request)
{
    ServedFile &file = m_files[request.path];
    // A scripted answer takes its turn before the file and leaves any queued break for a later
    // GET.
    if (!file.scripted.isEmpty()) {
        answer(socket, file.scripted.dequeue());
        return;
    }
    const FileHeaders &headers = file.headers;
    const qint64 total = file.content.size();
    int status = 200;
    QByteArray body = file.content;
    QByteArray head;
    const QByteArray range = request.header("range");
    const QByteArray ifRange = request.header("if-range");
    // Without If-Range the range applies; with one, it must match the tag or the date, else the
    // whole file goes out with 200.
    const bool sameVersion = ifRange.isEmpty() || (!headers.etag.isEmpty() && ifRange == headers.etag)
                             || (!headers.lastModified.isEmpty() && ifRange == headers.lastModified);
    // Only the open-ended form is honoured; any other Range gets 200 and the whole file.
    if (headers.honoursRanges && range.startsWith("bytes=") && range.endsWith('-') && sameVersion) {
        // The digits between "bytes=" and "-": "bytes=100-" gives 100.
        const qint64 first = range.mid(6, range.size() - 7).toLongLong();
        if (first >= total) {
            status = 416;
            body.clear();
            head += "Content-Range: bytes */" + QByteArray::number(total) + "\r\n";
        } else {
            status = 206;
            body = file.content.mid(first);
            head += "Content-Range: bytes " + QByteArray::number(first) + '-' + QByteArray::number(total - 1) + '/'
                    + QByteArray::number(total) + "\r\n";
        }
    }
    // A declared length replaces the body's own, which after a range is the part sent.
    if (headers.declaresLength)
        head += "Content-Length: "
                + QByteArray::number(headers.declaredLength >= 0 ? headers.declaredLength : body.size()) + "\r\n";
    if (!headers.etag.isEmpty())
        head += "ETag: " + headers.etag + "\r\n";
    if (!headers.lastModified.isEmpty())
        head += "Last-Modified: " + headers.lastModified + "\r\n";
    if (!headers.reprDigest.isEmpty())
        head += "Repr-Digest: " + headers.reprDigest + "\r\n";
    head = "HTTP/1.1 " + QByteArray::number(status) + " Scripted\r\nContent-Type: application/octet-stream\r\n"
           + (headers.honoursRanges ? "Accept-Ranges: bytes\r\n" : "") + "Connection: close\r\n" + head + "\r\n";
    if (file.breaks.isEmpty()) {
        socket->write(head + body);
        socket->disconnectFromHost();
        return;
    }
    const auto [bytes, ending] = file.breaks.dequeue();
    // File bodies are neither gzipped nor chunked, so the count is of raw content after the head.
    socket->write(head + body.left(bytes));
    end(socket, ending);
}
