/*
 * Keeps the recent search texts in table searchhistory; the newest text has the highest mid, and
 * reads return the kept number, newest first.
 */
#include "SearchTexts.h"

namespace {
constexpr SchemaStep Schema[] = {
    {1, "create table if not exists searchhistory(mid integer primary key autoincrement,"
        "text varchar(50) unique)"},
};
} // namespace

std::span<const SchemaStep> SearchTexts::schema()
{
    return Schema;
}

namespace {
// How many search texts are kept.
constexpr int SearchTextsKept = 10;
} // namespace

void SearchTexts::addSearchText(const QString &text)
{
    // The newest search moves to the front; the oldest beyond the kept number go.
    inTransaction([&] {
        // Deleting before inserting gives a repeated text a new, higher mid instead of having the
        // unique column reject it. All three steps run in one transaction, so a failure leaves the
        // old list; with ten texts stored, an eleventh keeps the ten highest mids and drops the
        // oldest.
        return exec(QStringLiteral("delete from searchhistory where text=?"), {text})
               && exec(QStringLiteral("insert into searchhistory(text) values(?)"), {text})
               && exec(QStringLiteral("delete from searchhistory where mid not in "
                                      "(select mid from searchhistory order by mid desc limit ?)"),
                       {SearchTextsKept});
    });
}

QStringList SearchTexts::getSearchTexts()
{
    QStringList texts;
    const Rows rows
        = select(QStringLiteral("select text from searchhistory order by mid desc limit ?"), {SearchTextsKept});
    for (const QSqlRecord &row : rows)
        texts.append(row.value(0).toString());
    return texts;
}

void SearchTexts::clearSearchTexts()
{
    exec(QStringLiteral("delete from searchhistory"));
}
