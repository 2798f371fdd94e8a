/*
 * Turns JSON values into checked column values and writes catalogue rows, ordered lists and gift
 * codes through ServiceDatabase. valueOf is the gate every value passes through: it chooses a
 * check by FieldKind, sends text kinds through textOf and textFits and numeric kinds through
 * wholeNumberOf, and looks references up in the genres or games table. put checks a whole entry,
 * then inserts it or updates the row with its key. putWithoutKey, addCodes and the list
 * replacements work the same way, each returning a change line, or empty when nothing changed.
 * Input that does not fit throws BadInput, which the caller's transaction turns into a rollback.
 */
#include "CatalogueWriter.h"

#include "AdminErrors.h"
#include "database/ServiceDatabase.h"

#include <QColor>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <functional>
#include <optional>

namespace {
bool matches(const char *pattern, const QString &text)
{
    // The pattern is compiled on each call; every pattern passed here is anchored with ^ and $, so
    // the whole text must match.
    return QRegularExpression(QString::fromLatin1(pattern)).match(text).hasMatch();
}

// What each kind wants, for the message when a value is not that.
QString wanted(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Id:
    case FieldKind::GenreRef:
    case FieldKind::GameRef:
        return QStringLiteral("a whole number from 1");
    case FieldKind::Text:
        return QStringLiteral("a text");
    case FieldKind::Name:
        return QStringLiteral("a text that is not empty");
    case FieldKind::Word:
        return QStringLiteral("1 to 32 lower-case letters, digits or '-'");
    case FieldKind::Page:
        return QStringLiteral("an H5 page name (lower-case letters, digits, '_' or '-') or nothing");
    case FieldKind::Letter:
        return QStringLiteral("one letter from A to Z");
    case FieldKind::ClientType:
        return QStringLiteral("\"2\" (mobile) or \"4\" (H5)");
    case FieldKind::Decimal:
        return QStringLiteral("a number such as 3.5");
    case FieldKind::Date:
        return QStringLiteral("a date such as 2026-12-31");
    case FieldKind::Time:
        return QStringLiteral("a time of day such as 07:30");
    case FieldKind::Color:
        return QStringLiteral("a colour such as #4A90E2");
    case FieldKind::Day:
        return QStringLiteral("0 (today) or 1 (tomorrow)");
    case FieldKind::Flag:
        return QStringLiteral("true or false");
    }
    // Reached only for a value outside the enumerators listed above.
    return {};
}

bool isText(FieldKind kind)
{
    // GenreRef counts as numeric here even though the file gives it as text, because wholeNumberOf
    // also accepts all-digit strings.
    return kind != FieldKind::Id && kind != FieldKind::GameRef && kind != FieldKind::Day && kind != FieldKind::Flag
           && kind != FieldKind::GenreRef;
}

// The text of a value the file may give as a string or a number, as the seeder stores it.
std::optional<QString> textOf(const QJsonValue &value)
{
    // A number is turned into text in QString's default format, so 3.5 gives "3.5" and 10 gives
    // "10".
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble());
    return std::nullopt;
}

std::optional<qint64> wholeNumberOf(const QJsonValue &value)
{
    // A JSON number counts only if it has no fraction: 3 gives 3, while 3.5 is refused.
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (number == double(qint64(number)))
            return qint64(number);
        return std::nullopt;
    }
    // Values that are neither strings nor numbers read as an empty string here, so toLongLong
    // fails and they are refused.
    bool ok = false;
    const qint64 number = value.toString().toLongLong(&ok);
    // The regex refuses what toLongLong would still accept, such as a leading sign, so "12" gives
    // 12 while "+12" and "" are refused.
    return ok && matches("^[0-9]+$", value.toString()) ? std::optional<qint64>(number) : std::nullopt;
}

bool textFits(FieldKind kind, const QString &text)
{
    switch (kind) {
    case FieldKind::Text:
        return true;
    case FieldKind::Name:
        return !text.trimmed().isEmpty();
    case FieldKind::Word:
        return matches("^[a-z0-9-]{1,32}$", text);
    case FieldKind::Page:
        return matches("^[a-z0-9_-]{0,64}$", text);
    case FieldKind::Letter:
        return matches("^[A-Z]$", text);
    case FieldKind::ClientType:
        return text == QLatin1String("2") || text == QLatin1String("4");
    case FieldKind::Decimal:
        // Up to three digits with up to two decimals, so 10, 3.5 and 9.99 pass, while 1000 and
        // 3.555 do not.
        return matches("^[0-9]{1,3}(\\.[0-9]{1,2})?$", text);
    case FieldKind::Date:
        // QDate refuses impossible dates such as 2026-02-30, and the size check requires exactly
        // the ten characters of YYYY-MM-DD.
        return QDate::fromString(text, Qt::ISODate).isValid() && text.size() == 10;
    case FieldKind::Time:
        return matches("^([01][0-9]|2[0-3]):[0-5][0-9]$", text);
    case FieldKind::Color:
        return matches("^#[0-9A-Fa-f]{6}$", text);
    // Numeric kinds never reach here from valueOf, because isText routes them away.
    default:
        return false;
    }
}

QString described(const Section &section, const QVariant &key, const QJsonObject &entry)
{
    // Gives "noun key" plus the first Name field present in the entry. For games that field is
    // gamename, since it comes before plat_id, so a game with id 64 gives "game 64 (its name)".
    QString text = QStringLiteral("%1 %2").arg(QLatin1String(section.noun), key.toString());
    // The first name field says which one it is to a reader.
    for (const Field &field : section.fields)
        if (field.kind == FieldKind::Name && entry.contains(QLatin1String(field.key)))
            return text
                   + QStringLiteral(" (%1)").arg(textOf(entry.value(QLatin1String(field.key))).value_or(QString()));
    return text;
}
} // namespace

CatalogueWriter::CatalogueWriter(ServiceDatabase &db)
    : m_db(db)
{
}

QString CatalogueWriter::checkCode(const QString &code)
{
    // Allows 1 to 64 characters from '!' to '~', so spaces, control characters and non-ASCII text
    // are refused; returns empty when the code is accepted.
    if (!matches("^[\\x21-\\x7e]{1,64}$", code))
        return QStringLiteral("a code is 1 to 64 visible ASCII characters without spaces, not \"%1\"").arg(code);
    return {};
}

QVariant CatalogueWriter::valueOf(const Field &field, const QJsonValue &value)
{
    const QString key = QLatin1String(field.key);
    auto refuse = [&] {
        // The given value is echoed by wrapping it in a one-element array, writing that compactly
        // and stripping the brackets. This works for any JSON type and shows strings with their
        // quotes, e.g. "\"zimu\" wants one letter from A to Z, not \"ab\"".
        const QString given = QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
        throw BadInput{
            QStringLiteral("\"%1\" wants %2, not %3").arg(key, wanted(field.kind), given.mid(1, given.size() - 2))};
    };
    if (field.kind == FieldKind::Flag) {
        if (!value.isBool())
            refuse();
        // Stored as 1 or 0, which put compares by text with the stored column.
        return value.toBool() ? 1 : 0;
    }
    if (isText(field.kind)) {
        const std::optional<QString> text = textOf(value);
        if (!text || !textFits(field.kind, *text))
            refuse();
        return *text;
    }
    const std::optional<qint64> number = wholeNumberOf(value);
    // Day allows nothing above 1, which leaves 0 and 1. Every other numeric kind needs at least 1.
    if (!number || (field.kind == FieldKind::Day ? *number > 1 : *number < 1))
        refuse();
    // The check is a lookup in the database, so a genre put earlier in the same transaction
    // counts.
    if (field.kind == FieldKind::GenreRef
        && !m_db.scalar(QStringLiteral("SELECT 1 FROM genres WHERE genre_id = ?"), {*number}).isValid())
        throw BadInput{QStringLiteral("\"%1\" names genre %2, which there is none of").arg(key).arg(*number)};
    if (field.kind == FieldKind::GameRef)
        requireGame(*number);
    return *number;
}

void CatalogueWriter::requireGame(qint64 id)
{
    // Used both for single GameRef values and for each id in a banner or hot list.
    if (!m_db.scalar(QStringLiteral("SELECT 1 FROM games WHERE id = ?"), {id}).isValid())
        throw BadInput{QStringLiteral("there is no game %1").arg(id)};
}

qint64 CatalogueWriter::nextId(const char *table, const char *column)
{
    // Table and column are constants of this program, never input.
    return m_db
        .scalar(
            QStringLiteral("SELECT COALESCE(MAX(%1), 0) + 1 FROM %2").arg(QLatin1String(column), QLatin1String(table)))
        .toLongLong();
}

void CatalogueWriter::insert(const Section &section, const QStringList &columns, const QVariantList &values)
{
    bool ok = false;
    // One placeholder per column, so columns id and game give "VALUES (?, ?)"; the values must be
    // in the same order as the columns.
    m_db.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(QLatin1String(section.table), columns.join(QStringLiteral(", ")),
                      QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
             values, &ok);
    // Any failure of the insert is reported as a clash with another row of the section.
    if (!ok)
        throw BadInput{
            QStringLiteral("it clashes with another %1 (a name or id already taken)").arg(QLatin1String(section.noun))};
}

QString CatalogueWriter::put(const Section &section, const QJsonObject &entry)
{
    QSet<QString> known;
    for (const Field &field : section.fields)
        known.insert(QLatin1String(field.key));
    // Unknown keys are refused before anything is written; gift packs alone may also carry
    // "codes", which the importer deals with after the row.
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (!known.contains(it.key())
            && !(&section == &CatalogueSections::GiftPacks && it.key() == QLatin1String("codes")))
            throw BadInput{QStringLiteral("\"%1\" is no field of %2").arg(it.key(), QLatin1String(section.name))};
    QStringList columns;
    QVariantList values;
    // Columns follow the section's field order, without optional fields the entry leaves out, so
    // the key stays first unless it is an optional key that is missing.
    for (const Field &field : section.fields) {
        const QString key = QLatin1String(field.key);
        if (!entry.contains(key)) {
            if (field.optional)
                continue;
            throw BadInput{QStringLiteral("\"%1\" is missing").arg(key)};
        }
        columns << key;
        values << valueOf(field, entry.value(key));
    }
    // Only an optional key can be missing, which among these sections is the opening id; such an
    // entry is matched by its content instead.
    if (columns.constFirst() != QLatin1String(section.fields.constFirst().key))
        return putWithoutKey(section, entry);
    const QVariant key = values.constFirst();
    // For games, values.at(1) is gameid because id and gameid are the first two fields and neither
    // is optional; a gameid already held under another id is refused.
    if (&section == &CatalogueSections::Games) {
        const QVariant owner
            = m_db.scalar(QStringLiteral("SELECT id FROM games WHERE gameid = ? AND id <> ?"), {values.at(1), key});
        if (owner.isValid())
            throw BadInput{
                QStringLiteral("gameid %1 belongs to game %2 already").arg(values.at(1).toString(), owner.toString())};
    }
    // The row is read back with the same columns in the same order, so row.value(i) lines up with
    // values.at(i).
    QSqlQuery row
        = m_db.run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                       .arg(columns.join(QStringLiteral(", ")), QLatin1String(section.table), columns.constFirst()),
                   {key});
    if (!row.next()) {
        // The read is finished before the insert or update runs, so its result is not held open
        // during the write.
        row.finish();
        insert(section, columns, values);
        return QStringLiteral("add ") + described(section, key, entry);
    }
    QStringList changed;
    // Values are compared as text, so a stored 1 matches a checked 1 and a stored flag 0 matches
    // 0. Index 0 is the key, which matched already.
    for (int i = 1; i < columns.size(); ++i)
        if (row.value(i).toString() != values.at(i).toString())
            changed << columns.at(i);
    row.finish();
    // Nothing differs, so the caller records nothing.
    if (changed.isEmpty())
        return {};
    QVariantList bound;
    QStringList assignments;
    // Only the changed columns are set, bound in the order of changed, with the key last for the
    // WHERE.
    for (const QString &column : std::as_const(changed)) {
        assignments << column + QStringLiteral(" = ?");
        bound << values.at(columns.indexOf(column));
    }
    bound << key;
    bool ok = false;
    m_db.run(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                 .arg(QLatin1String(section.table), assignments.join(QStringLiteral(", ")), columns.constFirst()),
             bound, &ok);
    // A failed update, such as a new name that another row already has, is reported as a clash.
    if (!ok)
        throw BadInput{
            QStringLiteral("it clashes with another %1 (a name already taken)").arg(QLatin1String(section.noun))};
    return QStringLiteral("update %1: %2").arg(described(section, key, entry), changed.join(QStringLiteral(", ")));
}

QString CatalogueWriter::putWithoutKey(const Section &section, const QJsonObject &entry)
{
    // Only an opening comes without its key: the same one already there is left as it is.
    QStringList conditions;
    QVariantList values;
    QStringList columns;
    // Every field except the key is compared, so a stored opening is reused only when game, day,
    // time and serverid all match; any difference adds a new opening rather than changing one.
    for (const Field &field : section.fields.mid(1)) {
        columns << QLatin1String(field.key);
        conditions << QLatin1String(field.key) + QStringLiteral(" = ?");
        values << valueOf(field, entry.value(QLatin1String(field.key)));
    }
    if (m_db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                        .arg(QLatin1String(section.table), conditions.join(QStringLiteral(" AND "))),
                    values)
            .isValid())
        return {};
    // The new id is one past the highest in the key column, taken inside the same transaction as
    // the insert.
    const qint64 id = nextId(section.table, section.fields.constFirst().key);
    insert(section, QStringList{QLatin1String(section.fields.constFirst().key)} + columns, QVariantList{id} + values);
    return QStringLiteral("add ") + described(section, id, entry);
}

QString CatalogueWriter::addCodes(const QString &cardid, const QStringList &codes, bool refuseKnown)
{
    // The pack must already have its row, which is why the importer puts a pack before its codes.
    if (!m_db.scalar(QStringLiteral("SELECT 1 FROM gift_packs WHERE cardid = ?"), {cardid}).isValid())
        throw BadInput{QStringLiteral("there is no gift pack %1").arg(cardid)};
    QSet<QString> seen;
    int added = 0;
    // Each code is checked for its form and for repeats within this call, then against every pack.
    // A code in another pack is always refused; a code already in this pack is refused with
    // refuseKnown and skipped without it.
    for (const QString &code : codes) {
        if (const QString problem = checkCode(code); !problem.isEmpty())
            throw BadInput{problem};
        if (seen.contains(code))
            throw BadInput{QStringLiteral("code %1 is given twice").arg(code)};
        seen.insert(code);
        const QVariant pack = m_db.scalar(QStringLiteral("SELECT cardid FROM gift_codes WHERE code = ?"), {code});
        if (pack.isValid() && (refuseKnown || pack.toString() != cardid))
            throw BadInput{QStringLiteral("code %1 is already issued, in gift pack %2").arg(code, pack.toString())};
        if (pack.isValid())
            continue;
        bool ok = false;
        m_db.run(QStringLiteral("INSERT INTO gift_codes (cardid, code) VALUES (?, ?)"), {cardid, code}, &ok);
        if (!ok)
            throw WorkFailed{QStringLiteral("code %1 cannot be stored").arg(code)};
        ++added;
    }
    // Only newly stored codes count: three given codes, one of them already in the pack, give
    // "gift pack X: 2 code(s) added".
    return added == 0 ? QString() : QStringLiteral("gift pack %1: %2 code(s) added").arg(cardid).arg(added);
}

QString CatalogueWriter::replaceList(const QString &what, const QList<qint64> &current, const QList<qint64> &games,
                                     const std::function<void()> &write)
{
    // Lists are compared in order, so the same games in another order still count as a change and
    // are rewritten.
    if (current == games)
        return {};
    // Every id is checked before write runs, so a missing game throws while the stored list is
    // still untouched.
    for (qint64 game : games)
        requireGame(game);
    write();
    QStringList ids;
    for (qint64 game : games)
        ids << QString::number(game);
    // An empty list is reported as "games none".
    return QStringLiteral("replace %1: games %2")
        .arg(what, ids.isEmpty() ? QStringLiteral("none") : ids.join(QLatin1Char(' ')));
}

QString CatalogueWriter::replaceBanners(const QList<qint64> &games)
{
    QList<qint64> current;
    QSqlQuery rows = m_db.run(QStringLiteral("SELECT game FROM banners ORDER BY position"));
    while (rows.next())
        current << rows.value(0).toLongLong();
    return replaceList(QStringLiteral("banners"), current, games, [&] {
        // Fresh positions: a banner's picture is named by its position, and one drawn for
        // another game must not be shown for this one.
        qint64 position = nextId("banners", "position");
        m_db.run(QStringLiteral("DELETE FROM banners"));
        for (qint64 game : games)
            m_db.run(QStringLiteral("INSERT INTO banners (position, game) VALUES (?, ?)"), {position++, game});
    });
}

QString CatalogueWriter::replaceHotList(int platform, const QList<qint64> &games)
{
    QList<qint64> current;
    QSqlQuery rows
        = m_db.run(QStringLiteral("SELECT game FROM hot_games WHERE platform = ? ORDER BY position"), {platform});
    while (rows.next())
        current << rows.value(0).toLongLong();
    // Unlike banners, a hot list is renumbered from 0 each time it is replaced.
    return replaceList(QStringLiteral("hot list %1").arg(platform), current, games, [&] {
        m_db.run(QStringLiteral("DELETE FROM hot_games WHERE platform = ?"), {platform});
        for (int i = 0; i < games.size(); ++i)
            m_db.run(QStringLiteral("INSERT INTO hot_games (platform, position, game) VALUES (?, ?, ?)"),
                     {platform, i, games.at(i)});
    });
}
