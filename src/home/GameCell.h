#pragma once

#include "store/GameModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The row of a downloadable mobile game: what it shows of its record, and "下载".
class GameCell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GameModel gameModel READ gameModel WRITE setCellData NOTIFY gameModelChanged)
    Q_PROPERTY(bool hasRecord READ hasRecord NOTIFY gameModelChanged)
    Q_PROPERTY(bool shoufaVisible READ shoufaVisible NOTIFY gameModelChanged)
    Q_PROPERTY(QString discountText READ discountText NOTIFY gameModelChanged)

public:
    explicit GameCell(QObject *parent = nullptr);

    [[nodiscard]] GameModel gameModel() const { return m_gameModel; }
    Q_INVOKABLE void setCellData(const GameModel &model);
    [[nodiscard]] bool hasRecord() const { return m_hasRecord; }
    // Decided anew for every record, so a reused row shows or hides it correctly.
    [[nodiscard]] bool shoufaVisible() const { return !m_gameModel.shoufa.isEmpty(); }
    [[nodiscard]] QString discountText() const { return discountTextFor(m_gameModel); }

    // "%@折" with the record's discount figure, whatever it holds.
    [[nodiscard]] static QString discountTextFor(const GameModel &model);

    // "下载": asks for the download address and hands it to the system.
    Q_INVOKABLE void downloadTapped();
    // The download of a mobile game by its id, as every "下载" does it; the reply is read
    // only while `context` lives.
    static void downGame(const QString &gameid, const QObject *context);

Q_SIGNALS:
    void gameModelChanged();

private:
    GameModel m_gameModel;
    bool m_hasRecord = false;
};
