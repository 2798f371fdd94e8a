#include "PlayedH5Games.h"

#include <algorithm>

void PlayedH5Games::insertH5Game(const QString &title, const QString &url, const QString &gameicon)
{
    exec(QStringLiteral("insert into h5game(title,url,gameicon) values(?,?,?)"), {title, url, gameicon});
}

void PlayedH5Games::insertH5GameOnce(const QString &title, const QString &url, const QString &gameicon)
{
    const QList<PlayedGame> played = getH5Game();
    const bool listed
        = std::any_of(played.cbegin(), played.cend(), [&](const PlayedGame &game) { return game.title == title; });
    if (!listed)
        insertH5Game(title, url, gameicon);
}

QList<PlayedGame> PlayedH5Games::getH5Game()
{
    QList<PlayedGame> played;
    for (const QSqlRecord &row : select(QStringLiteral("select * from h5game"))) {
        played.append({row.value(QStringLiteral("title")).toString(), row.value(QStringLiteral("url")).toString(),
                       row.value(QStringLiteral("gameicon")).toString()});
    }
    return played;
}

void PlayedH5Games::clearH5Game()
{
    exec(QStringLiteral("delete from h5game"));
}
