/*
 * Supplies a package file for each game's download. Either the file is made from the game id
 * alone, or an operator's file is used. size, etag and make derive everything from a SHA-256 seed
 * of the id, so the length, bytes and ETag repeat across runs. package caches files in m_known
 * after making them, or after reusing one already on disk. served prefers an operator file named
 * in the games table, and adopt copies such a file in under a name built from its digest. reply
 * turns a Package and the request's Range and If-Range headers into a 200, 206 or 416 reply that
 * streams from disk.
 */
#include "GamePackages.h"

#include "database/ServiceDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtEndian>
#include <optional>

namespace {
// Raised when the way the bytes are made changes, so that no client resumes an old version.
constexpr auto Version = "1";

// Takes the first 8 bytes of the digest of the prefixed id and reads them little-endian, so the
// seed does not depend on the host's byte order.
quint64 seedOf(const QString &gameid)
{
    const QByteArray digest = QCryptographicHash::hash("ovenda-package:" + gameid.toUtf8(), QCryptographicHash::Sha256);
    return qFromLittleEndian<quint64>(digest.constData());
}

// splitmix64: cheap, and the same sequence on every machine.
quint64 nextValue(quint64 &state)
{
    // The state moves forward on each call before it is mixed, so one seed always yields the same
    // sequence in the same order.
    quint64 z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Both ends are inclusive. first == last == size marks a start past the end.
struct ByteRange
{
    qint64 first;
    qint64 last; // inclusive
};

// The one range of a "bytes=…" header, clipped to the file. No value when the header is absent,
// malformed or asks for several ranges (the whole file is sent then); a first byte past the end
// comes back as it is, for the caller to refuse.
std::optional<ByteRange> requestedRange(const QByteArray &header, qint64 size)
{
    // At most 18 digits per number keeps toLongLong inside qint64. The anchors reject lists of
    // ranges such as "bytes=0-1,5-9".
    static const QRegularExpression single(QStringLiteral("^bytes=(\\d{0,18})-(\\d{0,18})$"));
    const auto match = single.match(QString::fromLatin1(header.trimmed()));
    // "bytes=-", with both numbers empty, names nothing.
    if (!match.hasMatch() || (match.capturedLength(1) == 0 && match.capturedLength(2) == 0))
        return std::nullopt;
    if (match.capturedLength(1) == 0) { // the last N bytes
        const qint64 suffix = match.captured(2).toLongLong();
        // "bytes=-0" asks for zero bytes. It comes back past the end, and reply answers it with
        // 416.
        if (suffix == 0)
            return ByteRange{size, size};
        // With size 1000, "bytes=-300" gives 700–999, and "bytes=-5000" is clipped to 0–999.
        return ByteRange{qMax<qint64>(0, size - suffix), size - 1};
    }
    const qint64 first = match.captured(1).toLongLong();
    // An open end such as "bytes=100-" runs to the last byte.
    const qint64 last = match.capturedLength(2) == 0 ? size - 1 : match.captured(2).toLongLong();
    if (first >= size)
        return ByteRange{first, first};
    // A reversed range such as "bytes=500-100" is ignored, and the whole file is sent.
    if (last < first)
        return std::nullopt;
    // With size 1000, "bytes=900-2000" is clipped to 900–999.
    return ByteRange{first, qMin(last, size - 1)};
}
} // namespace

GamePackages::GamePackages(QString folder)
    : m_folder(std::move(folder))
{
}

qint64 GamePackages::size(const QString &gameid)
{
    // The result lies in [MinBytes, MaxBytes) and never reaches MaxBytes. For example, a seed
    // whose remainder is 1000 gives 2,098,152 bytes.
    return MinBytes + qint64(seedOf(gameid) % quint64(MaxBytes - MinBytes));
}

QByteArray GamePackages::etag(const QString &gameid)
{
    // Built from the version, the id and the size rather than from the bytes, so it can be given
    // without the file. Only the first 24 hex characters are kept, inside quotes.
    const QByteArray made = QByteArray(Version) + ':' + gameid.toUtf8() + ':' + QByteArray::number(size(gameid));
    return '"' + QCryptographicHash::hash(made, QCryptographicHash::Sha256).toHex().left(24) + '"';
}

std::optional<GamePackages::Package> GamePackages::package(const QString &gameid)
{
    // A cached entry is reused only while its file still exists. Otherwise the file is checked on
    // disk again or made afresh.
    if (const auto known = m_known.constFind(gameid); known != m_known.cend() && QFile::exists(known->path))
        return *known;
    // The version is in the name, so a file of an older way of making them is never sent.
    const QString path
        = m_folder + QLatin1Char('/') + gameid + QLatin1Char('-') + QLatin1String(Version) + QStringLiteral(".apk");
    std::optional<Package> made;
    QFile kept(path);
    // Matching size is the only check before a file is reused. A missing file reports size 0,
    // which never equals a size of at least MinBytes, so it falls through to make.
    if (kept.size() == size(gameid) && kept.open(QIODevice::ReadOnly)) {
        // Written by an earlier run: digested once, in pieces.
        QCryptographicHash digest(QCryptographicHash::Sha256);
        // Reads the whole file through the device. A read error leaves made empty, and the file is
        // then written again.
        if (digest.addData(&kept))
            made = Package{path, size(gameid), etag(gameid), digest.result()};
    }
    if (!made)
        made = make(gameid, path);
    // Failures are not cached, so the next request tries again.
    if (made)
        m_known.insert(gameid, *made);
    return made;
}

std::optional<GamePackages::Package> GamePackages::make(const QString &gameid, const QString &path)
{
    if (!QDir().mkpath(m_folder))
        return std::nullopt;
    // QSaveFile writes elsewhere until commit, so an early return leaves no partial file under
    // path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return std::nullopt;
    const qint64 bytes = size(gameid);
    QCryptographicHash digest(QCryptographicHash::Sha256);
    // Each full piece ends on an 8-byte boundary, so the next piece continues the sequence exactly
    // where the previous one stopped.
    QByteArray piece(64 * 1024, Qt::Uninitialized); // a multiple of 8: the same bytes as one whole run
    quint64 state = seedOf(gameid);
    for (qint64 at = 0; at < bytes;) {
        const qsizetype length = qsizetype(qMin<qint64>(piece.size(), bytes - at));
        for (qsizetype i = 0; i < length; i += 8) {
            const quint64 value = nextValue(state);
            // Only the final word of the file can be cut short. With 5 bytes left, 5 bytes of the
            // value are copied.
            memcpy(piece.data() + i, &value, size_t(qMin<qsizetype>(8, length - i)));
        }
        // The digest is taken from the bytes as they are written, so the file is never read back.
        digest.addData(QByteArrayView(piece.constData(), length));
        if (file.write(piece.constData(), length) != length)
            return std::nullopt;
        at += length;
    }
    if (!file.commit())
        return std::nullopt;
    return Package{path, bytes, etag(gameid), digest.result()};
}

QByteArray GamePackages::etagOf(const QByteArray &digest)
{
    // The same 24-hex-character quoted form as etag, but taken from the file's digest.
    return '"' + digest.toHex().left(24) + '"';
}

std::optional<GamePackages::Package> GamePackages::served(ServiceDatabase &db, const QString &gameid)
{
    // The table is read on every call, so a newly adopted file is served at once.
    QSqlQuery row = db.run(
        QStringLiteral("SELECT package_file, package_size, package_digest FROM games WHERE gameid = ?"), {gameid});
    const QString file = row.next() ? row.value(0).toString() : QString();
    // When there is no row or no package_file, the made package is served.
    if (file.isEmpty())
        return package(gameid);
    // The table holds the digest as hex, while Package holds the raw bytes.
    const QByteArray digest = QByteArray::fromHex(row.value(2).toByteArray());
    const Package given{m_folder + QLatin1Char('/') + file, row.value(1).toLongLong(), etagOf(digest), digest};
    // A missing operator file, or one whose size differs from the table's, gives no package. The
    // made package is not used in its place.
    if (QFileInfo(given.path).size() != given.size)
        return std::nullopt;
    return given;
}

std::optional<GamePackages::Package> GamePackages::adopt(const QString &source, const QString &gameid, QString *problem)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("cannot read %1: %2").arg(source, input.errorString());
        return std::nullopt;
    }
    // An empty source is refused, since no content is there to serve.
    if (input.size() == 0) {
        *problem = QStringLiteral("%1 is empty").arg(source);
        return std::nullopt;
    }
    if (!QDir().mkpath(m_folder)) {
        *problem = QStringLiteral("cannot create %1").arg(m_folder);
        return std::nullopt;
    }
    // Written under a passing name while it is digested, then renamed after its digest.
    QSaveFile partial(m_folder + QLatin1Char('/') + gameid + QStringLiteral(".upload"));
    if (!partial.open(QIODevice::WriteOnly)) {
        *problem = QStringLiteral("cannot write into %1: %2").arg(m_folder, partial.errorString());
        return std::nullopt;
    }
    QCryptographicHash digest(QCryptographicHash::Sha256);
    qint64 size = 0;
    while (!input.atEnd()) {
        const QByteArray piece = input.read(64 * 1024);
        // An empty read before the end means a read error.
        if (piece.isEmpty() || partial.write(piece) != piece.size()) {
            *problem = QStringLiteral("cannot copy %1 into %2").arg(source, m_folder);
            return std::nullopt;
        }
        digest.addData(piece);
        size += piece.size();
    }
    if (!partial.commit()) {
        *problem = QStringLiteral("cannot save the package in %1").arg(m_folder);
        return std::nullopt;
    }
    const QByteArray sum = digest.result();
    // The name carries the first 16 hex characters of the digest, for example "<gameid>-<16
    // hex>.apk", so a different file never replaces one being downloaded.
    const QString path = m_folder + QLatin1Char('/') + gameid + QLatin1Char('-')
                         + QString::fromLatin1(sum.toHex().left(16)) + QStringLiteral(".apk");
    // A rename does not replace an existing file, so an identical earlier copy under this name is
    // removed first.
    QFile::remove(path); // the same bytes given again
    if (!QFile::rename(partial.fileName(), path)) {
        *problem = QStringLiteral("cannot save the package as %1").arg(path);
        return std::nullopt;
    }
    // The size is the count of bytes actually copied.
    return Package{path, size, etagOf(sum), sum};
}

HttpReply GamePackages::reply(const Package &package, const QString &gameid, const HttpRequest &request)
{
    const qint64 total = package.size;
    // The reply starts as a full 200 and is narrowed below.
    HttpReply reply{200, "application/vnd.android.package-archive", {}, {}};
    // Repr-Digest carries the whole file's SHA-256 in base64 between colons, whatever range is
    // sent.
    reply.headers = {{"ETag", package.etag},
                     {"Accept-Ranges", "bytes"},
                     {"Repr-Digest", "sha-256=:" + package.digest.toBase64() + ":"},
                     {"Content-Disposition", "attachment; filename=\"" + gameid.toUtf8() + ".apk\""}};
    const QByteArray ifRange = request.header("If-Range");
    // The range is honoured only when If-Range is absent or names this ETag. A client resuming
    // another version gets the whole file instead.
    const bool sameVersion = ifRange.isEmpty() || ifRange.trimmed() == package.etag;
    const std::optional<ByteRange> range = sameVersion ? requestedRange(request.header("Range"), total) : std::nullopt;
    if (range && range->first >= total) {
        reply.status = 416;
        reply.contentType = "text/plain; charset=utf-8";
        reply.headers.append({"Content-Range", "bytes */" + QByteArray::number(total)});
        return reply;
    }
    reply.bodyFile = package.path;
    reply.bodyLength = total;
    if (range) {
        reply.status = 206;
        reply.bodyOffset = range->first;
        // The range 900–999 of 1000 bytes sends 100 bytes, with "bytes 900-999/1000".
        reply.bodyLength = range->last - range->first + 1;
        reply.headers.append({"Content-Range", "bytes " + QByteArray::number(range->first) + '-'
                                                   + QByteArray::number(range->last) + '/'
                                                   + QByteArray::number(total)});
    }
    return reply;
}
