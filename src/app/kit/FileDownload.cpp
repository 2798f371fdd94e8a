#include "FileDownload.h"

#include <QCoreApplication>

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

struct ContentRange
{
    qint64 first = -1;
    qint64 total = -1;
};

ContentRange contentRange(const QByteArray &header)
{
    static const QRegularExpression form(QStringLiteral("^bytes (\\d+)-\\d+/(\\d+)$"));
    const auto match = form.match(QString::fromLatin1(header.trimmed()));
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toLongLong(), match.captured(2).toLongLong()};
}
} // namespace

FileDownload::FileDownload(StoredDownload record, QObject *parent)
    : QObject(parent)
    , m_record(std::move(record))
    , m_state(m_record.done ? State::Finished : State::Paused)
{
    m_partial.setFileName(partialFile());
    m_received = m_record.done ? m_record.total : QFileInfo(partialFile()).size();
}

FileDownload::~FileDownload()
{
    dropReply(); // what arrived stays in the partial file, for the next run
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
    if (m_state != State::Paused)
        return;
    QDir().mkpath(QFileInfo(m_record.file).absolutePath());
    if (!m_partial.isOpen() && !m_partial.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        qCWarning(lcDownload) << "cannot open" << m_partial.fileName() << ":" << m_partial.errorString();
        abandon(QCoreApplication::translate("FileDownload", UnwritableText));
        return;
    }
    m_received = m_partial.size();
    if (m_record.total >= 0 && m_received > m_record.total) {
        m_partial.resize(0);
        m_received = 0;
    }
    m_partial.seek(m_received);

    QNetworkRequest request{QUrl(m_record.url)};
    // Never from or into the picture cache: the file is the only copy.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(StallMs);
    if (m_received > 0) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_received) + '-');
        if (!m_record.etag.isEmpty())
            request.setRawHeader("If-Range", m_record.etag.toUtf8());
    }
    m_headAccepted = false;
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
    setState(State::Paused);
}

void FileDownload::dropReply()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
    m_partial.close();
}

bool FileDownload::acceptHead()
{
    m_headAccepted = true;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString etag = QString::fromUtf8(m_reply->rawHeader("ETag"));
    if (status == 200) {
        // The whole file, from its first byte: a server that ignores ranges, or another version.
        const qint64 total = m_reply->header(QNetworkRequest::ContentLengthHeader).isValid()
                                 ? m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()
                                 : -1;
        const bool changed = m_received > 0
                             && ((!m_record.etag.isEmpty() && etag != m_record.etag)
                                 || (m_record.total >= 0 && total != m_record.total));
        if (changed)
            ToolClass::showMessage(QCoreApplication::translate("FileDownload", ChangedText));
        m_partial.resize(0);
        m_partial.seek(0);
        m_received = 0;
        m_record.etag = etag;
        m_record.total = total;
        save();
        return true;
    }
    if (status == 206) {
        const ContentRange range = contentRange(m_reply->rawHeader("Content-Range"));
        const bool same = range.first == m_received && (m_record.total < 0 || range.total == m_record.total)
                          && (m_record.etag.isEmpty() || etag.isEmpty() || etag == m_record.etag);
        if (same) {
            m_record.total = range.total;
            if (m_record.etag.isEmpty())
                m_record.etag = etag;
            save();
            return true;
        }
    }
    if ((status == 206 || status == 416) && m_received > 0) {
        startOver(); // the bytes it has are of another file
        return false;
    }
    const QString message = QCoreApplication::translate("FileDownload", RefusedText)
                                .arg(status == 0 ? QStringLiteral("?") : QString::number(status));
    if (m_received > 0)
        interrupt(message);
    else
        abandon(message);
    return false;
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
    const bool whole
        = m_reply->error() == QNetworkReply::NoError && headIn && (m_record.total < 0 || m_received == m_record.total);
    if (!whole) {
        qCInfo(lcDownload) << "interrupted:" << m_reply->errorString();
        interrupt(QCoreApplication::translate("FileDownload", InterruptedText));
        return;
    }
    complete();
}

void FileDownload::complete()
{
    dropReply();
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
