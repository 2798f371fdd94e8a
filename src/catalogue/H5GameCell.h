#pragma once

#include "GameRowCell.h"

// The row of an H5 mini-game: its platform line, and "开始", which asks the screen showing
// the row to play its game.
class H5GameCell : public GameRowCell
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString platformLine READ platformLine NOTIFY gameModelChanged)

public:
    explicit H5GameCell(QObject *parent = nullptr);

    [[nodiscard]] QString platformLine() const { return platformLineFor(m_gameModel); }

    // The genre, followed by " | Tamberi" on the H5 platform and " | dov" on dov's.
    [[nodiscard]] static QString platformLineFor(const GameModel &model);

    // "开始": asks for this row's record to be played.
    Q_INVOKABLE void startTapped();

Q_SIGNALS:
    void playRequested(const GameModel &game);
};
