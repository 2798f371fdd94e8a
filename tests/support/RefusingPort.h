#pragma once

#include <QUrl>

// A loopback port that refuses every connection for as long as this object lives: the
// socket is bound, so no other process can take the port, but never listens.
class RefusingPort
{
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort &) = delete;
    RefusingPort &operator=(const RefusingPort &) = delete;

    [[nodiscard]] bool isValid() const { return m_port != 0; }
    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] QUrl url() const;

private:
    int m_fd = -1;
    quint16 m_port = 0;
};
