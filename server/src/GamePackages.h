#pragma once

#include "HttpMessage.h"

#include <QByteArray>
#include <QString>

// The package file offered for each mobile game, so that "下载" fetches something real on one
// machine: a few megabytes made from the game id alone, the same bytes and the same ETag on
// every run and every instance, served whole or in the one byte range a client asks for.
class GamePackages
{
public:
    static constexpr qint64 MinBytes = 2 * 1024 * 1024;
    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;

    [[nodiscard]] static qint64 size(const QString &gameid);
    [[nodiscard]] static QByteArray content(const QString &gameid);
    [[nodiscard]] static QByteArray etag(const QString &gameid);

    // The reply to a GET of the game's package: 200 with everything, 206 with the range the
    // Range header names (unless If-Range names another version), or 416 when that range
    // starts past the end.
    [[nodiscard]] static HttpReply reply(const QString &gameid, const HttpRequest &request);
};
