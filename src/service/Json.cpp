#include "Json.h"

#include <QJsonArray>
#include <QJsonDocument>

bool Json::parseValue(const QByteArray &body, QJsonValue *value, QString *error)
{
    // QJsonDocument takes only objects and arrays at top level: wrap the body in an
    // array so bare texts and numbers parse too, and accept exactly one element.
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson('[' + body + ']', &parseError);
    if (parseError.error != QJsonParseError::NoError || doc.array().size() != 1) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                  : QStringLiteral("empty or not a single JSON value");
        return false;
    }
    if (value)
        *value = doc.array().first();
    return true;
}
