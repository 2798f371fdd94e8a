#pragma once

#include "HttpMessage.h"

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

// Who a request comes from, for every limit per address. Behind a balancer every connection
// comes from the balancer, so from the proxies the operator trusts, and from those only, the
// client is read from the forwarding headers: the right-most address in X-Forwarded-For that
// is not itself a trusted proxy (what the last trusted hop saw), or, without that header, the
// same in Forwarded's for= parameters. Addresses further left are whatever the client wrote.
class ClientAddress
{
public:
    // "ADDRESS" or "ADDRESS/BITS"; false when it is neither.
    bool trust(const QString &proxy);
    [[nodiscard]] bool isTrusted(const QHostAddress &address) const;
    [[nodiscard]] bool trustsAny() const { return !m_trusted.isEmpty(); }

    // The client address of a request that came over a connection from `peer`.
    [[nodiscard]] QString of(const QString &peer, const HttpHeaders &headers) const;

    // The addresses of the for= parameters of Forwarded header values, in order; what is
    // no address ("unknown", an obfuscated name, garbage) comes as a null address.
    [[nodiscard]] static QList<QHostAddress> forwardedFor(const QList<QByteArray> &values);
    [[nodiscard]] static QList<QHostAddress> xForwardedFor(const QList<QByteArray> &values);

private:
    QList<QPair<QHostAddress, int>> m_trusted;
};
