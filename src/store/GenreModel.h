/*
 * A search-filter genre filled by RecordMapping::fill through its two gadget properties with no
 * renamed keys, so "genre_id" and "genre_name" in the JSON go straight to the fields of the same
 * names.
 */
#pragma once

#include "RecordMapping.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// A game genre of the search filter.
struct GenreModel
{
    Q_GADGET
    Q_PROPERTY(QString genre_id MEMBER genre_id)
    Q_PROPERTY(QString genre_name MEMBER genre_name)

public:
    QString genre_id;
    QString genre_name;

    [[nodiscard]] static GenreModel modelWithDict(const QJsonObject &dict)
    {
        GenreModel model;
        RecordMapping::fill(&model, staticMetaObject, dict);
        return model;
    }
    friend bool operator==(const GenreModel &, const GenreModel &) = default;
};
Q_DECLARE_METATYPE(GenreModel)
