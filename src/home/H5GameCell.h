#pragma once

#include "GameRowCell.h"

#include <QPointer>

// The row of an H5 mini-game: its platform line, and "开始", which it passes to its delegate.
class H5GameCell : public GameRowCell
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString platformLine READ platformLine NOTIFY gameModelChanged)
    Q_PROPERTY(QObject *delegate READ delegate WRITE setDelegate NOTIFY delegateChanged)

public:
    explicit H5GameCell(QObject *parent = nullptr);

    [[nodiscard]] QString platformLine() const { return platformLineFor(m_gameModel); }

    // The genre, followed by " | Tamberi" on the H5 platform and " | dov" on dov's.
    [[nodiscard]] static QString platformLineFor(const GameModel &model);

    // Held weakly: the row never keeps its screen alive.
    [[nodiscard]] QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate);

    // "开始": the delegate's playGame: with this row's record, when it offers one.
    Q_INVOKABLE void startTapped();

Q_SIGNALS:
    void delegateChanged();

private:
    QPointer<QObject> m_delegate;
};
