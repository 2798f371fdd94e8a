#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the search tab asks the game list for, apart from the page: the catalogue, the order
// and at most one of a text, a letter or a genre. Texts stay as chosen; each request encodes
// them anew.
struct SearchQuery
{
    Q_GADGET
    QML_VALUE_TYPE(searchQuery)
    Q_PROPERTY(QString plat_id MEMBER plat_id)
    Q_PROPERTY(QString client_type MEMBER client_type)
    Q_PROPERTY(int sort MEMBER sort)
    Q_PROPERTY(QString word MEMBER word)
    Q_PROPERTY(QString genre_name MEMBER genre_name)
    Q_PROPERTY(QString gamename MEMBER gamename)

public:
    QString plat_id;
    QString client_type;
    int sort = 1; // 1 newest, 2 discount high to low, 3 low to high
    QString word;
    QString genre_name;
    QString gamename;

    bool operator==(const SearchQuery &) const = default;
};
