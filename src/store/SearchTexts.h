#pragma once

#include "DBHelper.h"

#include <QString>
#include <QStringList>

// Table searchhistory: the texts searched, ten at most, each once, newest first.
class SearchTexts : public DBTable
{
public:
    using DBTable::DBTable;

    void addSearchText(const QString &text);
    [[nodiscard]] QStringList getSearchTexts();
    void clearSearchTexts();
};
