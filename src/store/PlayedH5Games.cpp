/*
 * Records the H5 games played in table h5game; insertH5GameOnce reads the whole table and adds a
 * row only when no stored title equals the new one, so the url and icon of a game already listed
 * are never changed.
 */
#include "PlayedH5Games.h"

#include <algorithm>

namespace {
// Written exactly so: other builds of the client read the same file.
constexpr SchemaStep Schema[] = {
    {1, "create table if not exists h5game(mid integer primary key autoincrement,title varchar(50),"
        "url varchar(50),gameicon varchar(50))"},
};
} // namespace

std::span<const SchemaStep> PlayedH5Games::schema()
{
    return Schema;
}

void PlayedH5Games::insertH5Game(const QString &title, const QString &url, const QString &gameicon)
{
    exec(QStringLiteral("insert into h5game(title,url,gameicon) values(?,?,?)"), {title, url, gameicon});
}

void PlayedH5Games::insertH5GameOnce(const QString &title, const QString &url, const QString &gameicon)
{
    const QList<PlayedGame> played = getH5Game();
    // Titles are compared exactly, case and spacing included; url and icon play no part, so the
    // same title under a new url is not added again.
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
