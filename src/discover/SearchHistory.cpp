#include "SearchHistory.h"

#include "store/DBHelper.h"

SearchHistory::SearchHistory(QObject *parent)
    : QObject(parent)
{
}

void SearchHistory::load()
{
    DBHelper database;
    setTexts(database.getSearchTexts());
    database.close();
}

void SearchHistory::remember(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    DBHelper database;
    database.addSearchText(text.trimmed());
    setTexts(database.getSearchTexts());
    database.close();
}

void SearchHistory::clear()
{
    DBHelper database;
    database.clearSearchTexts();
    database.close();
    setTexts({});
}

void SearchHistory::setTexts(const QStringList &texts)
{
    m_texts = texts;
    Q_EMIT textsChanged();
}
