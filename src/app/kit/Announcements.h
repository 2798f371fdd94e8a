#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the app has said to screen readers lately: a few lines, each drawn by a hidden
// notification that shows again whenever its line is said. Screen readers ask for a
// notification's text some time after it shows, so each line outlives its toast and stays
// until Slots newer lines have taken its place.
class Announcements : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The overlay centre holds the announcements")

public:
    static constexpr int Slots = 4;
    enum Role { TextRole = Qt::UserRole + 1, SerialRole };

    explicit Announcements(QObject *parent = nullptr);

    // Has screen readers read `text` out now, also when it is the same as the last line.
    Q_INVOKABLE void say(const QString &text);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    struct Line
    {
        QString text;
        int serial = 0; // changes each time the line is said, so it shows again
    };
    QList<Line> m_lines{Slots};
    int m_next = 0;
    int m_said = 0;
};
