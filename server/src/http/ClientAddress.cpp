#include "ClientAddress.h"

namespace {
QList<QByteArray> headerValues(const HttpHeaders &headers, const QByteArray &name)
{
    QList<QByteArray> values;
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            values << value;
    }
    return values;
}

// IPv4-mapped IPv6 addresses (how a dual-stack socket may name an IPv4 peer) are compared as IPv4.
QHostAddress plain(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

// One node of a forwarding header: an address, with or without a port, IPv6 in brackets.
QHostAddress node(QByteArray text)
{
    text = text.trimmed();
    if (text.startsWith('"') && text.endsWith('"') && text.size() >= 2)
        text = text.mid(1, text.size() - 2).trimmed();
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        if (close < 0)
            return {};
        text = text.mid(1, close - 1);
    } else if (text.count(':') == 1) {
        text = text.left(text.indexOf(':')); // IPv4 with a port
    }
    QHostAddress address;
    if (text.isEmpty() || !address.setAddress(QString::fromLatin1(text)))
        return {};
    return plain(address);
}
} // namespace

bool ClientAddress::trust(const QString &proxy)
{
    QPair<QHostAddress, int> subnet;
    if (proxy.contains(QLatin1Char('/'))) {
        subnet = QHostAddress::parseSubnet(proxy);
        if (subnet.first.isNull())
            return false;
    } else {
        if (!subnet.first.setAddress(proxy))
            return false;
        subnet.second = subnet.first.protocol() == QAbstractSocket::IPv4Protocol ? 32 : 128;
    }
    subnet.first = plain(subnet.first);
    m_trusted << subnet;
    return true;
}

bool ClientAddress::isTrusted(const QHostAddress &address) const
{
    const QHostAddress candidate = plain(address);
    for (const auto &subnet : m_trusted) {
        if (candidate.isInSubnet(subnet))
            return true;
    }
    return false;
}

QList<QHostAddress> ClientAddress::xForwardedFor(const QList<QByteArray> &values)
{
    QList<QHostAddress> nodes;
    for (const QByteArray &value : values) {
        for (const QByteArray &item : value.split(','))
            nodes << node(item);
    }
    return nodes;
}

QList<QHostAddress> ClientAddress::forwardedFor(const QList<QByteArray> &values)
{
    QList<QHostAddress> nodes;
    for (const QByteArray &value : values) {
        // Elements are split by commas, their pairs by semicolons; a quoted IPv6 value holds neither.
        for (const QByteArray &element : value.split(',')) {
            for (const QByteArray &pair : element.split(';')) {
                const qsizetype equals = pair.indexOf('=');
                if (equals > 0 && pair.left(equals).trimmed().compare("for", Qt::CaseInsensitive) == 0)
                    nodes << node(pair.mid(equals + 1));
            }
        }
    }
    return nodes;
}

QString ClientAddress::of(const QString &peer, const HttpHeaders &headers) const
{
    if (m_trusted.isEmpty() || !isTrusted(QHostAddress(peer)))
        return peer;
    const QList<QByteArray> xff = headerValues(headers, "X-Forwarded-For");
    const QList<QHostAddress> nodes
        = !xff.isEmpty() ? xForwardedFor(xff) : forwardedFor(headerValues(headers, "Forwarded"));
    // From the right: the hops our own proxies added, then the one that reached the first of them.
    for (auto it = nodes.crbegin(); it != nodes.crend(); ++it) {
        if (it->isNull())
            break; // a hop we cannot read: what is left of it cannot be told from forgery
        if (!isTrusted(*it))
            return it->toString();
    }
    // Nothing usable: the proxy itself is the client, so its clients share its limits rather than escape them.
    return peer;
}
