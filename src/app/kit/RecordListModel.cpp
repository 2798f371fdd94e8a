/*
 * Holds records as variants of one gadget type and exposes them to views through roles derived
 * from that type's meta-object: the whole record under one role, then one role per own property.
 * Appending signals the inserted rows and clearing resets the model; both emit countChanged only
 * when the list really changes.
 */
#include "RecordListModel.h"

#include <QMetaProperty>

namespace {
constexpr int RecordRole = Qt::UserRole;
constexpr int FirstPropertyRole = Qt::UserRole + 1;
} // namespace

RecordListModel::RecordListModel(const QMetaObject &recordType, QObject *parent)
    : QAbstractListModel(parent)
    , m_type(recordType)
{
}

void RecordListModel::clear()
{
    if (m_records.isEmpty())
        return;
    beginResetModel();
    m_records.clear();
    endResetModel();
    Q_EMIT countChanged();
}

void RecordListModel::appendVariants(const QVariantList &records)
{
    if (records.isEmpty())
        return;
    beginInsertRows({}, int(m_records.size()), int(m_records.size() + records.size() - 1));
    m_records.append(records);
    endInsertRows();
    Q_EMIT countChanged();
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_records.size())
        return {};
    const QVariant &record = m_records.at(index.row());
    if (role == RecordRole)
        return record;
    // A role maps to property role − FirstPropertyRole + offset; e.g. with offset 0, role
    // UserRole+3 reads property 2, and roles past the type's properties give an empty value.
    const int property = role - FirstPropertyRole + m_type.propertyOffset();
    if (property < m_type.propertyOffset() || property >= m_type.propertyCount())
        return {};
    return m_type.property(property).readOnGadget(record.constData());
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    QHash<int, QByteArray> names{{RecordRole, "record"}};
    for (int i = m_type.propertyOffset(); i < m_type.propertyCount(); ++i)
        names.insert(FirstPropertyRole + i - m_type.propertyOffset(), m_type.property(i).name());
    return names;
}
