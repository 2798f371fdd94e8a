#pragma once

#include "service/EnvelopeReader.h"

#include <QString>
#include <optional>

// One decoded operation request: its parameters and the address the client reached us at,
// which every address in the reply is built on.
class ServiceRequest
{
public:
    ServiceRequest(EnvelopeReader::Result envelope, QString baseUrl, QString clientAddress = {});

    [[nodiscard]] QString api() const { return text(QStringLiteral("api")); }
    [[nodiscard]] QString baseUrl() const { return m_baseUrl; }
    // Where the request came from, for the limits on guessing and flooding.
    [[nodiscard]] QString clientAddress() const { return m_clientAddress; }

    // The value as sent; the client writes an absent text as "(null)", read here as empty.
    [[nodiscard]] QString text(const QString &key) const;
    // The same, percent-decoded: screens encode free text, but plain text passes unchanged.
    [[nodiscard]] QString decoded(const QString &key) const;
    [[nodiscard]] bool has(const QString &key) const { return m_envelope.has(key); }
    // A decimal integer value; no value when absent or not a number.
    [[nodiscard]] std::optional<int> integer(const QString &key) const;

private:
    EnvelopeReader::Result m_envelope;
    QString m_baseUrl;
    QString m_clientAddress;
};
