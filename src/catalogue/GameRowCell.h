#pragma once

#include "store/GameModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What every game row holds and shows alike: its record (every setCellData: redraws the row
// from scratch) and the discount badge.
class GameRowCell : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of GameCell and H5GameCell")
    Q_PROPERTY(GameModel gameModel READ gameModel WRITE setCellData NOTIFY gameModelChanged)
    Q_PROPERTY(bool hasRecord READ hasRecord NOTIFY gameModelChanged)
    Q_PROPERTY(QString discountText READ discountText NOTIFY gameModelChanged)

public:
    explicit GameRowCell(QObject *parent = nullptr);

    [[nodiscard]] GameModel gameModel() const { return m_gameModel; }
    Q_INVOKABLE void setCellData(const GameModel &model);
    [[nodiscard]] bool hasRecord() const { return m_hasRecord; }
    [[nodiscard]] QString discountText() const { return discountTextFor(m_gameModel); }

    // "%@折" with the record's discount figure, whatever it holds; in English the
    // percentage taken off ("15% off" for 8.5).
    [[nodiscard]] static QString discountTextFor(const GameModel &model);

Q_SIGNALS:
    void gameModelChanged();

protected:
    GameModel m_gameModel;

private:
    bool m_hasRecord = false;
};
