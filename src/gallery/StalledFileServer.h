#pragma once

#include <QTcpServer>
#include <QUrl>

// A file server on 127.0.0.1 that sends the head of a `size`-byte file and `share` of its
// bytes, then nothing more while the connection lasts: a download stands still there, so a
// picture of it shows the same progress every time.
class StalledFileServer : public QObject
{
public:
    StalledFileServer(qint64 size, qreal share);

    [[nodiscard]] QUrl url(const QString &fileName) const; // empty when it could not listen

private:
    QTcpServer m_server;
    qint64 m_size;
    qreal m_share;
};
