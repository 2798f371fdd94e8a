/*
 * Reads a catalogue file, parses it as JSON and writes each section through one CatalogueWriter
 * inside a single database transaction, gathering one line per change. run sets the order: read,
 * parse, check that the top level is an object, begin the transaction, apply, then roll back on
 * any exception or on a dry run, and commit otherwise. apply walks the sections in a fixed order,
 * so genres are in the table before games name them, and games are there before banners, hot
 * lists, gift packs and openings refer to them. eachEntry ties a failing entry to its line through
 * JsonLines. note gathers each change and records it in the audit trail.
 */
#include "CatalogueImport.h"

#include "AdminErrors.h"
#include "AuditTrail.h"
#include "CatalogueWriter.h"
#include "JsonLines.h"
#include "database/ServiceDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {
// The only field a banner has, checked as a GameRef so the game must already be in the games table
// or put earlier in this import; hot-list entries are checked with it too.
const Field BannerGame{"game", FieldKind::GameRef};
// The sample file's demo account is for a fresh database only: accounts are never imported.
const QString DemoAccount = QStringLiteral("demo_account");
} // namespace

CatalogueImport::CatalogueImport(ServiceDatabase &db, AuditTrail &audit)
    : m_db(db)
    , m_audit(audit)
{
}

QStringList CatalogueImport::run(const QString &path, bool dryRun)
{
    // Kept for the messages and audit lines made while the sections are applied.
    m_path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BadInput{QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    // The raw bytes are kept so a parse error's byte offset, and later an entry's index, can be
    // mapped back to a line of the file.
    m_text = file.readAll();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(m_text, &error);
    if (error.error != QJsonParseError::NoError)
        throw BadInput{QStringLiteral("%1:%2: not valid JSON: %3")
                           .arg(path)
                           .arg(JsonLines::lineAt(m_text, error.offset))
                           .arg(error.errorString())};
    if (!document.isObject())
        throw BadInput{
            QStringLiteral("%1: the catalogue is a JSON object of sections, as in catalogue.json").arg(path)};
    // The transaction is opened only after the file has parsed as an object, so an unreadable or
    // malformed file never starts one.
    if (!m_db.transaction())
        throw WorkFailed{QStringLiteral("cannot start the import")};
    CatalogueWriter writer(m_db);
    // m_writer points at this stack object, so it is valid only while run is executing; apply and
    // its lambdas are reached only from here.
    m_writer = &writer;
    // Cleared so that a second run on the same importer does not carry the earlier run's changes.
    m_changes.clear();
    try {
        apply(document.object());
    } catch (...) {
        m_db.rollback();
        throw;
    }
    // A dry run still does every write, so later entries are checked against earlier ones (a genre
    // added above, a game a banner names); only the rollback keeps them out.
    if (dryRun) {
        m_db.rollback();
        return m_changes;
    }
    if (!m_db.commit())
        throw WorkFailed{QStringLiteral("cannot save the import of %1; nothing was changed").arg(path)};
    return m_changes;
}

void CatalogueImport::note(const QString &change)
{
    // Writer calls return empty when nothing changed, so an unchanged entry adds neither a line
    // nor an audit record.
    if (change.isEmpty())
        return;
    m_changes << change;
    // The audit line names the file by its base name only, e.g. "import catalogue.json: add game
    // 64 (…)".
    m_audit.record(QStringLiteral("import %1: %2").arg(QFileInfo(m_path).fileName(), change));
}

void CatalogueImport::eachEntry(const QJsonObject &catalogue, const QString &section,
                                const std::function<void(const QJsonValue &)> &step)
{
    // A missing section is skipped without a word; a section that is present but not an array is
    // refused.
    if (!catalogue.contains(section))
        return;
    const QJsonValue value = catalogue.value(section);
    if (!value.isArray())
        throw BadInput{QStringLiteral("%1: \"%2\" is a list, [ … ]").arg(m_path, section)};
    const QList<int> lines = JsonLines::entryLines(m_text).value(section);
    const QJsonArray entries = value.toArray();
    for (int i = 0; i < entries.size(); ++i) {
        try {
            step(entries.at(i));
        } catch (const BadInput &bad) {
            throw BadInput{QStringLiteral("%1:%2: %3[%4]: %5")
                               .arg(m_path)
                               .arg(lines.value(i))
                               .arg(section)
                               .arg(i)
                               .arg(bad.message)};
        }
    }
}

// Every top-level key is checked before anything is written, so one misspelt section refuses the
// whole file.
void CatalogueImport::apply(const QJsonObject &catalogue)
{
    // demo_account is listed so that files carrying it are accepted; it is handled at the end
    // without being written.
    static const QStringList Known{QStringLiteral("genres"),   QStringLiteral("games"),
                                   QStringLiteral("banners"),  QStringLiteral("hot_mobile"),
                                   QStringLiteral("hot_h5"),   QStringLiteral("gift_packs"),
                                   QStringLiteral("openings"), DemoAccount};
    for (const QString &key : catalogue.keys())
        if (!Known.contains(key))
            throw BadInput{QStringLiteral("%1: \"%2\" is no section of a catalogue (%3 are)")
                               .arg(m_path, key, Known.join(QStringLiteral(", ")))};
    auto object = [](const QJsonValue &value) {
        if (!value.isObject())
            throw BadInput{QStringLiteral("an entry is an object, { … }")};
        return value.toObject();
    };
    // Genres go first because valueOf checks a GenreRef against the genres table, which by then
    // holds the rows put from this same file.
    for (const Section *section : {&CatalogueSections::Genres, &CatalogueSections::Games})
        eachEntry(catalogue, QLatin1String(section->name),
                  [&](const QJsonValue &entry) { note(m_writer->put(*section, object(entry))); });

    // Banner ids are collected and the list is replaced once, because replaceBanners compares and
    // rewrites the whole ordered list. An empty "banners" array clears them, while leaving the key
    // out keeps them as they are.
    QList<qint64> banners;
    eachEntry(catalogue, QStringLiteral("banners"), [&](const QJsonValue &entry) {
        const QJsonObject banner = object(entry);
        // A banner must have exactly the one key, so {"game": 5, "extra": 1} and {} are both
        // refused.
        if (banner.size() != 1 || !banner.contains(QStringLiteral("game")))
            throw BadInput{QStringLiteral("a banner is {\"game\": ID} and nothing else")};
        banners << m_writer->valueOf(BannerGame, banner.value(QStringLiteral("game"))).toLongLong();
    });
    if (catalogue.contains(QStringLiteral("banners")))
        note(m_writer->replaceBanners(banners));
    // Hot-list entries are bare ids, not objects, and each list is replaced only when its key is
    // present, in the same way as the banners.
    for (const char *list : CatalogueSections::HotLists) {
        QList<qint64> games;
        eachEntry(catalogue, QLatin1String(list),
                  [&](const QJsonValue &entry) { games << m_writer->valueOf(BannerGame, entry).toLongLong(); });
        if (catalogue.contains(QLatin1String(list)))
            note(m_writer->replaceHotList(CatalogueSections::platformOfHotList(list), games));
    }

    eachEntry(catalogue, QStringLiteral("gift_packs"), [&](const QJsonValue &entry) {
        const QJsonObject pack = object(entry);
        // The pack row is put first because addCodes refuses a cardid that has no gift_packs row.
        note(m_writer->put(CatalogueSections::GiftPacks, pack));
        // A pack without "codes" only has its row added or updated.
        if (!pack.contains(QStringLiteral("codes")))
            return;
        QStringList codes;
        for (const QJsonValue &code : pack.value(QStringLiteral("codes")).toArray()) {
            if (!code.isString())
                throw BadInput{QStringLiteral("\"codes\" is a list of texts")};
            codes << code.toString();
        }
        if (!pack.value(QStringLiteral("codes")).isArray())
            throw BadInput{QStringLiteral("\"codes\" is a list of texts")};
        // The cardid goes through valueOf with the pack's first field, a Name, so an empty cardid
        // is refused. Passing false means codes already in this pack are skipped, so importing the
        // same file again adds none.
        note(m_writer->addCodes(
            m_writer->valueOf(CatalogueSections::GiftPacks.fields.constFirst(), pack.value(QStringLiteral("cardid")))
                .toString(),
            codes, false));
    });
    eachEntry(catalogue, QStringLiteral("openings"),
              [&](const QJsonValue &entry) { note(m_writer->put(CatalogueSections::Openings, object(entry))); });
    // The notice is added to the changes directly, so unlike a note it leaves no audit record.
    if (catalogue.contains(DemoAccount))
        m_changes << QStringLiteral("leave demo_account alone: accounts are not imported");
}
