#pragma once

#include "store/DownloadTable.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkReply;

// One file the app downloads itself, into a partial file beside where it lands. It resumes
// with an HTTP Range request for the bytes it lacks only when the server named the version it
// began (a strong ETag, or else Last-Modified) and then asks for that version (If-Range); a
// server that answers with another version, or another length, starts it over, and so does a
// download with no such name. It is complete only when the declared length is reached, and its
// bytes match the server's digest (Repr-Digest, sha-256) whenever one was given; without a
// length, the digest is the only proof. A broken connection or a busy server pauses it and keeps
// what arrived; a server that refuses a resumed download, or answers it with the whole file,
// has it ask for a fresh address once (renewalNeeded) and start over from there, and a refusal
// after that fails it with the reason. A file that cannot be
// written, a disk too small for the declared length and a digest that does not match end it and
// remove the partial file, so no half file is ever taken as complete. Each change of course is
// told to the user as a toast.
class FileDownload : public QObject
{
    Q_OBJECT

public:
    enum class State { Running, Paused, Finished, Failed };

    // Picks up where `record` left off, paused (or finished, when it is done).
    explicit FileDownload(StoredDownload record, QObject *parent = nullptr);
    ~FileDownload() override;

    [[nodiscard]] QString key() const { return m_record.key; }
    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] qint64 received() const { return m_received; }
    [[nodiscard]] qint64 total() const { return m_record.total; }
    // The complete file's path (where it lands, before it is complete).
    [[nodiscard]] QString file() const { return m_record.file; }
    [[nodiscard]] QString partialFile() const { return m_record.file + PartialSuffix; }
    // Finished, but its file has been removed since (outside the app).
    [[nodiscard]] bool fileGone() const;
    // Why it failed; empty unless it has.
    [[nodiscard]] QString reason() const { return m_state == State::Failed ? m_reason : QString(); }
    // Bytes a second over the last few seconds, while it runs.
    [[nodiscard]] qint64 speed() const;

    // Goes on from a pause, or tries again after a failure.
    void resume();
    void pause();
    // Starts over from `url`, the address the service gave again after a refusal; an empty one
    // (none came) fails it with the refusal's reason.
    void renewFrom(const QUrl &url);

    // `wanted`, or the first "name (n).ext" beside it that is free, its partial file too.
    [[nodiscard]] static QString freePath(const QString &wanted);

    static constexpr auto PartialSuffix = ".part";
    static constexpr auto InterruptedText = QT_TRANSLATE_NOOP("FileDownload", "网络中断，下载已暂停");
    static constexpr auto NotStartedText = QT_TRANSLATE_NOOP("FileDownload", "网络中断，下载未能开始");
    static constexpr auto UnprovenText = QT_TRANSLATE_NOOP("FileDownload", "无法确认文件已完整，下载已暂停");
    static constexpr auto ChangedText = QT_TRANSLATE_NOOP("FileDownload", "文件已更新，重新下载");
    static constexpr auto RefusedText = QT_TRANSLATE_NOOP("FileDownload", "服务器拒绝了下载（%1）");
    static constexpr auto NotResumedText = QT_TRANSLATE_NOOP("FileDownload", "服务器无法继续这次下载");
    static constexpr auto UnwritableText
        = QT_TRANSLATE_NOOP("FileDownload", "无法保存文件，存储空间可能已满，下载未完成");
    static constexpr auto NoSpaceText = QT_TRANSLATE_NOOP("FileDownload", "存储空间不足：需要 %1，只剩 %2，未下载");
    static constexpr auto DigestText = QT_TRANSLATE_NOOP("FileDownload", "文件校验失败，已删除下载的文件");
    static constexpr auto FailedTitle = QT_TRANSLATE_NOOP("FileDownload", "下载失败");
    static constexpr auto CancelAction = QT_TRANSLATE_NOOP("FileDownload", "取消下载");
    static constexpr auto KeepAction = QT_TRANSLATE_NOOP("FileDownload", "保留");

Q_SIGNALS:
    void changed(); // state or bytes received
    // It ended without a file and was forgotten; the owner lets it go.
    void abandoned();
    // The user chose to cancel it after a failure; the owner removes it.
    void cancelRequested();
    // A resume was refused: the owner asks for the address again and calls renewFrom().
    void renewalNeeded();

private:
    void onReadyRead();
    void onFinished();
    // Reads the reply's status once its head is in; false when the reply was dropped.
    bool acceptHead();
    [[nodiscard]] bool roomFor(qint64 bytes);
    bool store(const QByteArray &bytes);
    void complete();
    void startOver();
    void clearPartial();
    void abandon(const QString &message);
    void interrupt(const QString &message);
    void fail(const QString &reason);
    void refuse(int status);
    void askForAddress(const QString &reason);
    void dropReply();
    void save();
    void setState(State state);

    StoredDownload m_record; // its etag is the If-Range validator: the ETag, or Last-Modified
    State m_state = State::Paused;
    qint64 m_received = 0;
    QFile m_partial;
    QPointer<QNetworkReply> m_reply;
    bool m_headAccepted = false;
    // Given by the server for the whole file (sha-256), when it gives one.
    QByteArray m_digest;
    // Asked for a fresh address since the last answer that was taken; a second refusal fails.
    bool m_renewed = false;
    bool m_renewing = false;
    QString m_reason;
    QElapsedTimer m_clock;
    QList<std::pair<qint64, qint64>> m_samples; // (ms, bytes received) of the last few seconds
};
