#pragma once

#include "DBHelper.h"

#include <QList>
#include <QString>

// One H5 game played, as table h5game keeps it.
struct PlayedGame
{
    QString title; // the game's name
    QString url; // its page
    QString gameicon;

    friend bool operator==(const PlayedGame &, const PlayedGame &) = default;
};

// Table h5game: the H5 games played, in the order they were first played.
class PlayedH5Games : public DBTable
{
public:
    using DBTable::DBTable;

    // How the table came to its present layout, one step per version of the database.
    [[nodiscard]] static std::span<const SchemaStep> schema();

    void insertH5Game(const QString &title, const QString &url, const QString &gameicon);
    // Adds a played game unless one with the same title is already listed.
    void insertH5GameOnce(const QString &title, const QString &url, const QString &gameicon);
    [[nodiscard]] QList<PlayedGame> getH5Game();
    void clearH5Game();
};
