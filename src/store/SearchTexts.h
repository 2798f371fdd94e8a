#pragma once

#include "DBHelper.h"

#include <QString>
#include <QStringList>

// Table searchhistory: the texts searched, ten at most, each once, newest first.
class SearchTexts : public DBTable
{
public:
    using DBTable::DBTable;

    // How the table came to its present layout, one step per version of the database.
    [[nodiscard]] static std::span<const SchemaStep> schema();

    void addSearchText(const QString &text);
    [[nodiscard]] QStringList getSearchTexts();
    void clearSearchTexts();
};
