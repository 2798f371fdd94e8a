/*
 * Keeps a fixed ring of Slots lines: say() overwrites the oldest row in place and signals only
 * that row, so the list never grows or shifts.
 */
#include "Announcements.h"

Announcements::Announcements(QObject *parent)
    : QAbstractListModel(parent)
{
}

void Announcements::say(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    const int row = m_next;
    // Wraps around: with Slots 4, the fifth line said goes back into row 0.
    m_next = (m_next + 1) % Slots;
    // The serial rises on every call, so repeating the same text still changes the row.
    m_lines[row] = {text, ++m_said};
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed, {TextRole, SerialRole});
}

int Announcements::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant Announcements::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const Line &line = m_lines.at(index.row());
    switch (role) {
    case TextRole:
        return line.text;
    case SerialRole:
        return line.serial;
    default:
        return {};
    }
}

QHash<int, QByteArray> Announcements::roleNames() const
{
    return {{TextRole, "text"}, {SerialRole, "serial"}};
}
