#pragma once

#include "service/HTTP.h"

#include <QJsonObject>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

// Runs one client operation (a ServerController call) to its end and hands back the
// reply envelope; an empty object when the transport failed or the reply was no object.
class ServiceCall
{
public:
    using Operation = std::function<void(SuccessBlock, FailureBlock)>;
    [[nodiscard]] static QJsonObject run(const Operation &operation);
    // A GET of `url` to its end; the reply is deleted once control is back in the event loop.
    [[nodiscard]] static QNetworkReply *fetch(QNetworkAccessManager &manager, const QUrl &url);
};
