#pragma once

#include <QByteArray>
#include <QString>

// The small HTML pages the service's addresses lead to. Every value shown is escaped.
class ContentPages
{
public:
    [[nodiscard]] static QByteArray downloadApp(const QString &channel);
    [[nodiscard]] static QByteArray installGame(const QString &gamename, const QString &size, const QString &iconUrl);
    [[nodiscard]] static QByteArray notFound(const QString &what);
};
