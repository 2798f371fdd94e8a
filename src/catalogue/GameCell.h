#pragma once

#include "GameRowCell.h"

// The row of a downloadable mobile game: its first-release tag, and "下载".
class GameCell : public GameRowCell
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shoufaVisible READ shoufaVisible NOTIFY gameModelChanged)

public:
    explicit GameCell(QObject *parent = nullptr);

    // Decided anew for every record, so a reused row shows or hides it correctly.
    [[nodiscard]] bool shoufaVisible() const { return !m_gameModel.shoufa.isEmpty(); }

    // "下载": asks for the download address and hands it to the system.
    Q_INVOKABLE void downloadTapped();
};
