#pragma once

#include "store/DownloadTable.h"

#include <QFile>
#include <QObject>
#include <QPointer>

class QNetworkReply;

// One file the app downloads itself, into a partial file beside where it lands. It resumes
// with an HTTP Range request for the bytes it lacks, naming the version it has begun
// (If-Range); a server that answers with another version, or another length, starts it over.
// A broken connection or a refusal pauses it and keeps what arrived; a file that cannot be
// written ends it and removes the partial file, so no half file is ever taken as complete.
// Each change of course is told to the user as a toast.
class FileDownload : public QObject
{
    Q_OBJECT

public:
    enum class State { Running, Paused, Finished };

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

    void resume();
    void pause();

    // `wanted`, or the first "name (n).ext" beside it that is free, its partial file too.
    [[nodiscard]] static QString freePath(const QString &wanted);

    static constexpr auto PartialSuffix = ".part";
    static constexpr auto InterruptedText = QT_TRANSLATE_NOOP("FileDownload", "网络中断，下载已暂停");
    static constexpr auto ChangedText = QT_TRANSLATE_NOOP("FileDownload", "文件已更新，重新下载");
    static constexpr auto RefusedText = QT_TRANSLATE_NOOP("FileDownload", "服务器拒绝了下载（%1）");
    static constexpr auto UnwritableText
        = QT_TRANSLATE_NOOP("FileDownload", "无法保存文件，存储空间可能已满，下载未完成");

Q_SIGNALS:
    void changed(); // state or bytes received
    // It ended without a file and was forgotten; the owner lets it go.
    void abandoned();

private:
    void onReadyRead();
    void onFinished();
    // Reads the reply's status once its head is in; false when the reply was dropped.
    bool acceptHead();
    bool store(const QByteArray &bytes);
    void complete();
    void startOver();
    void abandon(const QString &message);
    void interrupt(const QString &message);
    void dropReply();
    void save();
    void setState(State state);

    StoredDownload m_record;
    State m_state = State::Paused;
    qint64 m_received = 0;
    QFile m_partial;
    QPointer<QNetworkReply> m_reply;
    bool m_headAccepted = false;
};
