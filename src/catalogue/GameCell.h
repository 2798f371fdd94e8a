#pragma once

#include "GameDownload.h"
#include "GameRowCell.h"

// The row of a downloadable mobile game: its first-release tag, and "下载" with the game's
// download.
class GameCell : public GameRowCell
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shoufaVisible READ shoufaVisible NOTIFY gameModelChanged)
    Q_PROPERTY(GameDownload *download READ download CONSTANT)

public:
    explicit GameCell(QObject *parent = nullptr);

    // Decided anew for every record, so a reused row shows or hides it correctly.
    [[nodiscard]] bool shoufaVisible() const { return !m_gameModel.shoufa.isEmpty(); }

    [[nodiscard]] GameDownload *download() const { return m_download; }

    // A tap on the round button: "下载", or what the game's download offers.
    Q_INVOKABLE void downloadTapped();

private:
    GameDownload *m_download;
};
