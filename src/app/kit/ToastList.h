#pragma once

#include <QAbstractListModel>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The toasts on screen. Each call adds its own box (they overlap, never queue) and each
// box leaves after its own 2.0 s fade. Geometry is worked out here so it can be checked.
class ToastList : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QSizeF screenSize READ screenSize WRITE setScreenSize NOTIFY screenSizeChanged)

public:
    static constexpr int FadeMs = 2000;
    static constexpr qreal BottomGap = 100;
    static constexpr qreal MaxTextWidth = 300;
    static constexpr qreal MaxTextHeight = 9000;

    struct Toast
    {
        int id = 0;
        QString text;
        QRectF box; // in screen points
        QRectF textRect; // relative to the box
    };
    enum Role { TextRole = Qt::UserRole + 1, BoxRole, TextRectRole };

    explicit ToastList(QObject *parent = nullptr);

    // The text's measured size: "HelveticaNeue" 17 points inside 300 × 9000 points.
    [[nodiscard]] static QSizeF measure(const QString &text);
    [[nodiscard]] static Toast layout(const QString &text, QSizeF screen, bool centred);

    Q_INVOKABLE void show(const QString &text, bool centred);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    [[nodiscard]] const QList<Toast> &toasts() const { return m_toasts; }

    [[nodiscard]] QSizeF screenSize() const { return m_screen; }
    void setScreenSize(QSizeF size);

Q_SIGNALS:
    void screenSizeChanged();

private:
    void remove(int id);

    QList<Toast> m_toasts;
    QSizeF m_screen{375, 667};
    int m_nextId = 1;
};
