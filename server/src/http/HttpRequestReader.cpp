/*
 * Parses HTTP/1.x requests incrementally from a connection's byte buffer. Each call to read either
 * waits for the blank line that ends a head, or, once parseHead has accepted a head into
 * m_pending, waits until m_bodyBytes of body are buffered. parseHead checks the request line, the
 * header fields, Transfer-Encoding and Content-Length, and records whether the client expects
 * 100-continue. A finished request moves to m_ready for takeRequest. Any refusal drops the pending
 * request and stores a plain-text reply for refusal().
 */
#include "HttpRequestReader.h"

#include <QRegularExpression>

#include <algorithm>

namespace {
const QByteArray HeadEnd = QByteArrayLiteral("\r\n\r\n");

bool isToken(const QByteArray &text)
{
    static const QRegularExpression token(QStringLiteral("^[!#$%&'*+.^_`|~0-9A-Za-z-]+$"));
    return token.match(QString::fromLatin1(text)).hasMatch();
}

// A request target in origin form: "/" and visible ASCII only.
bool isOriginForm(const QByteArray &target)
{
    if (!target.startsWith('/'))
        return false;
    return std::all_of(target.cbegin(), target.cend(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// The decimal value, capped just over `limit` so no length overflows; no value unless all digits.
std::optional<qsizetype> contentLength(const QByteArray &text, qsizetype limit)
{
    if (text.isEmpty())
        return std::nullopt;
    qsizetype value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Capping at limit + 1 keeps the value just above the limit however many digits follow:
        // with limit 1000, "99999999999999999999" stops at 1001, which still reads as too large.
        value = qMin(value * 10 + (c - '0'), limit + 1);
    }
    return value;
}

// The head's lines, split at "\r\n"; empty when a bare "\r" or "\n" is left inside a line.
QList<QByteArray> headLines(const QByteArray &head)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    // The loop always appends at least one line, so an empty result can only mean a bare CR or LF.
    // When the last line has no "\r\n" after it, end becomes the head's size and start moves past
    // it, which stops the loop.
    while (start <= head.size()) {
        qsizetype end = head.indexOf("\r\n", start);
        if (end < 0)
            end = head.size();
        const QByteArray line = head.mid(start, end - start);
        if (line.contains('\r') || line.contains('\n'))
            return {};
        lines.append(line);
        start = end + 2;
    }
    return lines;
}
} // namespace

HttpRequestReader::HttpRequestReader(qsizetype maxBodyBytes)
    : m_maxBodyBytes(maxBodyBytes)
{
}

HttpRequestReader::Step HttpRequestReader::refuse(int status, const QByteArray &why)
{
    // Dropping the pending request makes readingBody() and awaitsContinue() report false after any
    // refusal.
    m_pending.reset();
    m_refusal = HttpReply{status, "text/plain; charset=utf-8", why + '\n', {}};
    return Step::Refused;
}

HttpRequestReader::Step HttpRequestReader::read(QByteArray &input)
{
    if (!m_pending) {
        // Empty lines before a request line are allowed and skipped.
        while (input.startsWith("\r\n"))
            input.remove(0, 2);
        const qsizetype end = input.indexOf(HeadEnd);
        // Without a terminator, more than MaxHeadBytes already buffered means the head cannot fit.
        // With one, only the bytes before it count, so a large body already in the buffer does not
        // cause a 431.
        if (end < 0 ? input.size() > MaxHeadBytes : end > MaxHeadBytes)
            return refuse(431, "request head too large");
        if (end < 0)
            return Step::NeedMore;
        const QByteArray head = input.left(end);
        input.remove(0, end + HeadEnd.size());
        if (!parseHead(head))
            return Step::Refused;
        // An oversized body is never waited for. The request is handed out at once with an empty
        // body, and any body bytes already received stay in input.
        if (m_pending->bodyTooLarge) {
            m_ready = std::move(*m_pending);
            m_pending.reset();
            return Step::Request;
        }
    }
    // On later calls m_pending is already set, so the head step is skipped and only the body count
    // is checked. A request without Content-Length has m_bodyBytes 0 and completes at once.
    if (input.size() < m_bodyBytes)
        return Step::NeedMore;
    m_ready = std::move(*m_pending);
    m_pending.reset();
    m_ready.body = input.left(m_bodyBytes);
    input.remove(0, m_bodyBytes);
    return Step::Request;
}

HttpRequest HttpRequestReader::takeRequest()
{
    return std::exchange(m_ready, HttpRequest{});
}

bool HttpRequestReader::parseHead(const QByteArray &head)
{
    const QList<QByteArray> lines = headLines(head);
    if (lines.isEmpty()) {
        refuse(400, "bad line ending");
        return false;
    }
    const QList<QByteArray> requestLine = lines.constFirst().split(' ');
    // Exactly three parts split on single spaces: two spaces in a row make an empty part, which
    // fails the token check or the count.
    if (requestLine.size() != 3 || !isToken(requestLine.at(0)) || !isOriginForm(requestLine.at(1))
        || (requestLine.at(2) != "HTTP/1.1" && requestLine.at(2) != "HTTP/1.0")) {
        refuse(400, "bad request line");
        return false;
    }
    // Counts the lines after the request line; 101 header fields are refused, 100 pass.
    if (lines.size() - 1 > MaxHeaders) {
        refuse(431, "too many header fields");
        return false;
    }
    HttpRequest request;
    request.method = requestLine.at(0);
    const QByteArray &target = requestLine.at(1);
    request.target = target;
    const qsizetype question = target.indexOf('?');
    request.url.setPath(QString::fromLatin1(question < 0 ? target : target.left(question)), QUrl::TolerantMode);
    if (question >= 0)
        request.url.setQuery(QString::fromLatin1(target.mid(question + 1)), QUrl::TolerantMode);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !isToken(line.left(colon))) {
            refuse(400, "bad header field");
            return false;
        }
        request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    const bool http10 = requestLine.at(2) == "HTTP/1.0";
    // Only HTTP/1.1 keeps the connection open. "close" is matched as a substring of the first
    // Connection header, so "keep-alive, close" also closes.
    request.keepAlive = !http10 && !request.header("Connection").toLower().contains("close");
    // Any Transfer-Encoding at all is refused, so a chunked body is never read.
    if (!request.header("Transfer-Encoding").isEmpty()) {
        refuse(411, "a body needs a Content-Length");
        return false;
    }
    m_bodyBytes = 0;
    bool lengthSeen = false;
    for (const auto &[name, value] : std::as_const(request.headers)) {
        if (name.compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        const std::optional<qsizetype> length = contentLength(value, m_maxBodyBytes);
        // Every Content-Length header is checked, and repeats must agree: "5" twice passes, "5"
        // then "6" is refused. Values capped at limit + 1 compare as equal.
        if (!length || (lengthSeen && *length != m_bodyBytes)) {
            refuse(400, "bad Content-Length");
            return false;
        }
        m_bodyBytes = *length;
        lengthSeen = true;
    }
    request.bodyTooLarge = m_bodyBytes > m_maxBodyBytes;
    // The expectation is reset with each head; only "100-continue", compared without case, counts.
    m_expectsContinue = request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0;
    m_continueSent = false;
    m_pending = std::move(request);
    return true;
}
