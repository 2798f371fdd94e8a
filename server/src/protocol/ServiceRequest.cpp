/*
 * Wraps the decoded envelope with the base URL and the client address. Every reader goes through
 * text(), which turns the client's "(null)" marker into an empty string.
 */
#include "ServiceRequest.h"

#include <QUrl>

ServiceRequest::ServiceRequest(EnvelopeReader::Result envelope, QString baseUrl, QString clientAddress)
    : m_envelope(std::move(envelope))
    , m_baseUrl(std::move(baseUrl))
    , m_clientAddress(std::move(clientAddress))
{
}

QString ServiceRequest::text(const QString &key) const
{
    const QString value = m_envelope.value(key);
    // A client that really sends "(null)" reads as empty as well.
    return value == QLatin1String("(null)") ? QString() : value;
}

QString ServiceRequest::decoded(const QString &key) const
{
    return QUrl::fromPercentEncoding(text(key).toUtf8());
}

std::optional<int> ServiceRequest::integer(const QString &key) const
{
    bool ok = false;
    // Empty, "12x" and values beyond int's range all fail toInt, giving no value; "12" gives 12.
    const int value = text(key).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}
