#include "FileDownload.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLocale>
#include <QStorageInfo>

#include "app/platform/ToolClass.h"
#include "service/HTTP.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcDownload, "ovenda.download")

namespace {
// A connection that brings nothing for this long is taken as broken.
constexpr int StallMs = 30000;
// How far back the speed shown looks.
constexpr qint64 SpeedWindowMs = 3000;

struct ContentRange
{
    qint64 first = -1;
    qint64 total = -1;
};

// "bytes FIRST-LAST/TOTAL", or "bytes */TOTAL" (with no first byte) in a 416.
ContentRange contentRange(const QByteArray &header)
{
    static const QRegularExpression form(QStringLiteral("^bytes (?:(\\d+)-\\d+|\\*)/(\\d+)$"));
    const auto match = form.match(QString::fromLatin1(header.trimmed()));
    if (!match.hasMatch())
        return {};
    return {match.captured(1).isEmpty() ? -1 : match.captured(1).toLongLong(), match.captured(2).toLongLong()};
}

// What names the version a reply carries, for If-Range: a strong ETag (a weak one may not be
// used there), or else Last-Modified; empty when there is neither.
QByteArray validatorOf(const QNetworkReply &reply)
{
    const QByteArray etag = reply.rawHeader("ETag").trimmed();
    if (!etag.isEmpty() && !etag.startsWith("W/"))
        return etag;
    return reply.rawHeader("Last-Modified").trimmed();
}

// The sha-256 of "Repr-Digest: sha-256=:<base64>:" (one member of a dictionary that may name
// other algorithms too); empty when it names none. A value that is not base64 is kept as
// given, so that it fails the check rather than skipping it.
QByteArray digestOf(const QNetworkReply &reply)
{
    const QByteArray header = reply.rawHeader("Repr-Digest");
    for (const QByteArray &member : header.split(',')) {
        const QByteArray item = member.trimmed();
        const int equals = item.indexOf('=');
        if (equals < 0 || item.left(equals).trimmed().toLower() != "sha-256")
            continue;
        QByteArray value = item.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(':') && value.endsWith(':'))
            value = value.mid(1, value.size() - 2);
        const auto decoded = QByteArray::fromBase64Encoding(value, QByteArray::AbortOnBase64DecodingErrors);
        return decoded ? *decoded : value;
    }
    return {};
}

QByteArray sha256Of(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result();
}
} // namespace

FileDownload::FileDownload(StoredDownload record, QObject *parent)
    : QObject(parent)
    , m_record(std::move(record))
    , m_state(m_record.done ? State::Finished : State::Paused)
{
    m_partial.setFileName(partialFile());
    m_received = m_record.done ? m_record.total : QFileInfo(partialFile()).size();
    m_clock.start();
}

FileDownload::~FileDownload()
{
    dropReply(); // what arrived stays in the partial file, for the next run
}

bool FileDownload::fileGone() const
{
    return m_state == State::Finished && !QFileInfo::exists(m_record.file);
}

qint64 FileDownload::speed() const
{
    if (m_state != State::Running || m_samples.isEmpty())
        return 0;
    const qint64 now = m_clock.elapsed();
    const auto &[since, from] = m_samples.constFirst();
    const qint64 elapsed = now - since;
    if (m_samples.constLast().first < now - SpeedWindowMs || elapsed <= 0)
        return 0;
    return (m_samples.constLast().second - from) * 1000 / elapsed;
}

QString FileDownload::freePath(const QString &wanted)
{
    const QFileInfo plain(wanted);
    const QString suffix = plain.suffix().isEmpty() ? QString() : QLatin1Char('.') + plain.suffix();
    QString candidate = wanted;
    for (int n = 1; QFileInfo::exists(candidate) || QFileInfo::exists(candidate + PartialSuffix); ++n)
        candidate
            = plain.absolutePath() + QStringLiteral("/%1 (%2)%3").arg(plain.completeBaseName()).arg(n).arg(suffix);
    return candidate;
}

void FileDownload::resume()
{
    if (m_state != State::Paused && m_state != State::Failed)
        return;
    if (m_state == State::Failed)
        m_renewed = false; // the user tries again: a refusal may ask for an address once more
    QDir().mkpath(QFileInfo(m_record.file).absolutePath());
    if (!m_partial.isOpen() && !m_partial.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        qCWarning(lcDownload) << "cannot open" << m_partial.fileName() << ":" << m_partial.errorString();
        abandon(QCoreApplication::translate("FileDownload", UnwritableText));
        return;
    }
    m_received = m_partial.size();
    // Bytes of a version nobody named cannot be told from another version of the same length.
    if ((m_record.total >= 0 && m_received > m_record.total) || m_record.etag.isEmpty())
        clearPartial();
    m_partial.seek(m_received);

    QNetworkRequest request{QUrl(m_record.url)};
    // Never from or into the picture cache: the file is the only copy.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The bytes as stored, so that the declared length and the digest are of what arrives
    // (Qt drops the length of what it inflates).
    request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(StallMs);
    if (m_received > 0) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_received) + '-');
        request.setRawHeader("If-Range", m_record.etag.toUtf8());
    }
    m_headAccepted = false;
    m_samples = {{m_clock.elapsed(), m_received}};
    save(); // the partial file is known as ours even if the app ends before any answer
    m_reply = HTTP::manager()->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &FileDownload::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &FileDownload::onFinished);
    setState(State::Running);
}

void FileDownload::pause()
{
    if (m_state != State::Running)
        return;
    dropReply();
    m_renewing = false;
    setState(State::Paused);
}

void FileDownload::renewFrom(const QUrl &url)
{
    if (!std::exchange(m_renewing, false) || m_state != State::Running)
        return; // paused or removed meanwhile
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        fail(m_reason);
        return;
    }
    m_record.url = url.toString();
    m_record.etag.clear();
    m_record.total = -1;
    m_digest.clear();
    if (m_partial.isOpen() || m_partial.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        clearPartial();
    m_state = State::Paused;
    resume();
}

void FileDownload::dropReply()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    if (reply->isRunning()) // Qt complains of an abort after an error it has already told
        reply->abort();
    reply->deleteLater();
    m_partial.close();
}

void FileDownload::clearPartial()
{
    m_partial.resize(0);
    m_partial.seek(0);
    m_received = 0;
}

bool FileDownload::roomFor(qint64 bytes)
{
    if (bytes <= 0)
        return true;
    QStorageInfo disk(QFileInfo(m_record.file).absolutePath());
    disk.refresh();
    const qint64 available = disk.bytesAvailable();
    if (!disk.isValid() || available < 0 || bytes <= available)
        return true;
    const QLocale locale;
    const QString message = QCoreApplication::translate("FileDownload", NoSpaceText)
                                .arg(locale.formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat),
                                     locale.formattedDataSize(available, 1, QLocale::DataSizeTraditionalFormat));
    if (m_received > 0)
        fail(message); // what arrived stays: room may be made
    else
        abandon(message);
    return false;
}

bool FileDownload::acceptHead()
{
    m_headAccepted = true;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString validator = QString::fromUtf8(validatorOf(*m_reply));
    const QByteArray digest = digestOf(*m_reply);
    if (status == 200) {
        // The whole file, from its first byte: a server that ignores ranges, or another version.
        const qint64 total = m_reply->header(QNetworkRequest::ContentLengthHeader).isValid()
                                 ? m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()
                                 : -1;
        const bool changed
            = m_received > 0 && (validator != m_record.etag || (m_record.total >= 0 && total != m_record.total));
        if (changed)
            ToolClass::showMessage(QCoreApplication::translate("FileDownload", ChangedText));
        if (m_received > 0 && !m_renewed) {
            // An answer to a resume that is not the rest: the server ignores ranges, or the
            // address now serves something else (it may have expired). The service's fresh
            // address is trusted more than this one.
            askForAddress(QCoreApplication::translate("FileDownload", NotResumedText));
            return false;
        }
        if (!roomFor(total - m_received))
            return false;
        clearPartial();
        m_record.etag = validator;
        m_record.total = total;
        m_digest = digest;
        m_renewed = false;
        save();
        return true;
    }
    const ContentRange range = contentRange(m_reply->rawHeader("Content-Range"));
    const bool sameVersion = validator.isEmpty() || validator == m_record.etag;
    if (status == 206 && range.first == m_received && (m_record.total < 0 || range.total == m_record.total)
        && sameVersion) {
        if (!roomFor(range.total - m_received))
            return false;
        m_record.total = range.total;
        if (!digest.isEmpty())
            m_digest = digest;
        m_renewed = false;
        save();
        return true;
    }
    if (status == 416 && m_received > 0 && range.total == m_received && sameVersion) {
        // Every byte is here already (the last attempt could not tell).
        m_record.total = m_received;
        if (!digest.isEmpty())
            m_digest = digest;
        complete();
        return false;
    }
    if ((status == 206 || status == 416) && m_received > 0) {
        startOver(); // the bytes it has are of another file
        return false;
    }
    refuse(status);
    return false;
}

void FileDownload::refuse(int status)
{
    const QString message = QCoreApplication::translate("FileDownload", RefusedText)
                                .arg(status == 0 ? QStringLiteral("?") : QString::number(status));
    const bool refusal = status >= 400 && status < 500;
    if (refusal && m_renewed) {
        fail(message);
    } else if (refusal && m_received > 0) {
        askForAddress(message); // the address may have expired while the download was paused
    } else if (m_received > 0) {
        interrupt(message); // a busy server: what arrived is kept for another try
    } else {
        abandon(message);
    }
}

void FileDownload::askForAddress(const QString &reason)
{
    // It stays running while the service answers; a failure then gives this reason.
    dropReply();
    m_renewed = true;
    m_renewing = true;
    m_reason = reason;
    Q_EMIT renewalNeeded();
}

void FileDownload::onReadyRead()
{
    if (!m_headAccepted && !acceptHead())
        return;
    store(m_reply->readAll());
}

bool FileDownload::store(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return true;
    if (m_partial.write(bytes) != bytes.size()) {
        qCWarning(lcDownload) << "cannot write" << m_partial.fileName() << ":" << m_partial.errorString();
        abandon(QCoreApplication::translate("FileDownload", UnwritableText));
        return false;
    }
    m_received += bytes.size();
    const qint64 now = m_clock.elapsed();
    m_samples.append({now, m_received});
    while (m_samples.size() > 2 && m_samples.at(1).first < now - SpeedWindowMs)
        m_samples.removeFirst();
    Q_EMIT changed();
    return true;
}

void FileDownload::onFinished()
{
    const bool headIn = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (!m_headAccepted && headIn && !acceptHead())
        return;
    if (headIn && !store(m_reply->readAll()))
        return;
    // Qt reports no error for a peer that closes early when no length was declared, and at
    // times for one that resets after it: only the length, or the digest, tells.
    const bool ended = m_reply->error() == QNetworkReply::NoError && headIn;
    if (!ended || (m_record.total >= 0 && m_received != m_record.total)) {
        qCInfo(lcDownload) << "interrupted:" << m_reply->errorString();
        if (!m_headAccepted && m_received == 0)
            abandon(QCoreApplication::translate("FileDownload", NotStartedText)); // nothing to resume
        else
            interrupt(QCoreApplication::translate("FileDownload", InterruptedText));
        return;
    }
    if (m_record.total < 0 && m_digest.isEmpty()) {
        // A resume then learns the length (206), or that it has every byte (416).
        interrupt(QCoreApplication::translate("FileDownload", UnprovenText));
        return;
    }
    complete();
}

void FileDownload::complete()
{
    dropReply();
    m_partial.close();
    if (!m_digest.isEmpty() && sha256Of(partialFile()) != m_digest) {
        qCWarning(lcDownload) << "digest mismatch:" << partialFile();
        abandon(QCoreApplication::translate("FileDownload", DigestText));
        return;
    }
    // The partial file takes the final name only now, and a file that arrived there meanwhile
    // is not overwritten.
    const QString target = QFileInfo::exists(m_record.file) ? freePath(m_record.file) : m_record.file;
    if (!QFile::rename(partialFile(), target)) {
        abandon(QCoreApplication::translate("FileDownload", UnwritableText));
        return;
    }
    m_record.file = target;
    m_record.total = m_received;
    m_record.done = true;
    save();
    setState(State::Finished);
}

void FileDownload::startOver()
{
    dropReply();
    ToolClass::showMessage(QCoreApplication::translate("FileDownload", ChangedText));
    QFile::resize(partialFile(), 0);
    m_received = 0;
    m_record.etag.clear();
    m_record.total = -1;
    m_digest.clear();
    save();
    setState(State::Paused);
    resume();
}

void FileDownload::interrupt(const QString &message)
{
    dropReply();
    ToolClass::showMessage(message);
    setState(State::Paused);
}

void FileDownload::fail(const QString &reason)
{
    dropReply();
    m_renewing = false;
    m_reason = reason;
    setState(State::Failed);
    ToolClass::alert(QCoreApplication::translate("FileDownload", FailedTitle), reason,
                     {QCoreApplication::translate("FileDownload", CancelAction),
                      QCoreApplication::translate("FileDownload", KeepAction)},
                     [self = QPointer(this)](int chosen) {
                         if (self && chosen == 0 && self->state() == State::Failed)
                             Q_EMIT self->cancelRequested();
                     });
}

void FileDownload::abandon(const QString &message)
{
    dropReply();
    m_partial.close();
    QFile::remove(partialFile());
    ToolClass::showMessage(message);
    Q_EMIT abandoned();
}

void FileDownload::save()
{
    DBHelper database;
    DownloadTable(database).saveDownload(m_record);
}

void FileDownload::setState(State state)
{
    m_state = state;
    Q_EMIT changed();
}
