/*
 * Keeps an in-memory copy of the search history and reloads it from the database after each
 * change. Each method opens its own DBHelper and closes it before returning.
 */
#include "SearchHistory.h"

#include "store/DBHelper.h"
#include "store/SearchTexts.h"

SearchHistory::SearchHistory(QObject *parent)
    : QObject(parent)
{
}

void SearchHistory::load()
{
    DBHelper database;
    setTexts(SearchTexts(database).getSearchTexts());
    database.close();
}

void SearchHistory::remember(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    DBHelper database;
    SearchTexts texts(database);
    texts.addSearchText(text.trimmed());
    setTexts(texts.getSearchTexts());
    database.close();
}

void SearchHistory::clear()
{
    DBHelper database;
    SearchTexts(database).clearSearchTexts();
    database.close();
    setTexts({});
}

void SearchHistory::setTexts(const QStringList &texts)
{
    m_texts = texts;
    Q_EMIT textsChanged();
}
