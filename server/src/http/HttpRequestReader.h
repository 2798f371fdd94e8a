#pragma once

#include "HttpMessage.h"

#include <optional>

// Reads HTTP/1.x requests off the bytes of one connection, one at a time and within fixed
// limits: a head of at most MaxHeadBytes and a body announced by Content-Length. A body over
// the limit is never read; the request comes out marked as too large as soon as its head is in.
class HttpRequestReader
{
public:
    static constexpr qsizetype MaxHeadBytes = 16 * 1024;
    static constexpr int MaxHeaders = 100;

    enum class Step {
        NeedMore, // nothing complete yet
        Request, // takeRequest() holds the next request
        Refused, // no request we can read: answer refusal() and close
    };

    explicit HttpRequestReader(qsizetype maxBodyBytes);

    // Consumes what it can from the front of `input`.
    Step read(QByteArray &input);
    [[nodiscard]] HttpRequest takeRequest();
    [[nodiscard]] HttpReply refusal() const { return m_refusal; }
    // A head asked "Expect: 100-continue" and its body has not come yet.
    [[nodiscard]] bool awaitsContinue() const { return m_pending && m_expectsContinue && !m_continueSent; }
    void continueSent() { m_continueSent = true; }
    // A head has been read and its body is still coming.
    [[nodiscard]] bool readingBody() const { return m_pending.has_value(); }

private:
    Step refuse(int status, const QByteArray &why);
    // Fills m_pending from the head; false (with m_refusal set) when it is no request we read.
    bool parseHead(const QByteArray &head);

    qsizetype m_maxBodyBytes;
    std::optional<HttpRequest> m_pending; // head read, body still coming
    qsizetype m_bodyBytes = 0;
    bool m_expectsContinue = false;
    bool m_continueSent = false;
    HttpRequest m_ready;
    HttpReply m_refusal;
};
