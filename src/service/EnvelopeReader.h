#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The receiving side of the request envelope: takes a POST body in either wire form
// ("data=" form-encoded, or "data=" + the raw envelope), deciphers it, checks the sign
// and splits the parameter text into its pairs.
class EnvelopeReader
{
public:
    enum class Status { Ok, NoDataField, Undecipherable, NoSign, BadSign };

    struct Result
    {
        Status status = Status::NoDataField;
        QString paramText; // the signed text, without "&sign=…"
        QList<QPair<QString, QString>> pairs; // in wire order

        [[nodiscard]] bool ok() const { return status == Status::Ok; }
        [[nodiscard]] QString value(const QString &key) const;
        [[nodiscard]] bool has(const QString &key) const;
        [[nodiscard]] QString errorText() const; // for the user, in Chinese
    };

    [[nodiscard]] static Result open(const QByteArray &body, const QByteArray &signKey, const QByteArray &desKey);

    // The value of the form field "data", form-decoded; empty when absent.
    [[nodiscard]] static QString dataField(const QByteArray &body);
};
