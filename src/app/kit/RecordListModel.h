#pragma once

#include <QAbstractListModel>
#include <QJsonArray>
#include <QJsonValue>
#include <QMetaObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The one list model of the screens: an ordered list of records of one record type
// (GameModel, GiftModel, …), each of its properties a role under its own name, and the
// whole record under "record".
class RecordListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screens")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    RecordListModel(const QMetaObject &recordType, QObject *parent = nullptr);

    template<class Record>
    [[nodiscard]] static RecordListModel *of(QObject *parent)
    {
        return new RecordListModel(Record::staticMetaObject, parent);
    }

    // Maps each object of a reply's `data` array, in order, and appends them; anything
    // that is not an array adds nothing.
    template<class Record>
    void appendFromJson(const QJsonValue &data)
    {
        QVariantList records;
        const QJsonArray array = data.toArray();
        for (const QJsonValue &element : array)
            records.append(QVariant::fromValue(Record::modelWithDict(element.toObject())));
        appendVariants(records);
    }

    template<class Record>
    void append(const Record &record)
    {
        appendVariants({QVariant::fromValue(record)});
    }

    template<class Record>
    [[nodiscard]] Record at(int row) const
    {
        return m_records.value(row).template value<Record>();
    }

    void clear();
    [[nodiscard]] int count() const { return int(m_records.size()); }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    void appendVariants(const QVariantList &records);

    const QMetaObject &m_type;
    QVariantList m_records;
};
