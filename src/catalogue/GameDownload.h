#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QUrl;

class FileDownload;

// "下载" of a mobile game as a row, a detail page or the download manager shows it, with the
// game's download: the button's title ("下载", the percentage, "继续", "重试", "打开") and its
// ring, and for the manager its size, speed and state. A tap asks the service for the game's
// address (every tap while the title is "下载", as before); an http(s) file is downloaded by the
// app, anything else (a store link) is handed to the system. A tap on a running download pauses
// it, on a paused or failed one resumes it, on a finished one opens its folder; cancel() drops a
// download under way and deletes a finished one's file. A finished download whose file has gone
// shows "下载" again. A download whose resume is refused asks the service for the address again
// here, once. The download belongs to the session, not to the row: a reply that comes after the
// row has gone still starts it, and every row of the game shows it.
class GameDownload : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by a game row, a game page or the download manager")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // From 0 to 1 while a download runs or is paused; -1 when there is no ring to draw.
    Q_PROPERTY(qreal progress READ progress NOTIFY changed)
    Q_PROPERTY(Phase phase READ phase NOTIFY changed)
    // What cancel() does, as its menu item says it ("取消下载" or "删除"); empty when nothing.
    Q_PROPERTY(QString cancelTitle READ cancelTitle NOTIFY changed)
    // The name of the file it lands in.
    Q_PROPERTY(QString fileName READ fileName NOTIFY changed)
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY changed)
    // The speed while it runs, else its state in words (with the reason of a failure).
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)

public:
    enum class Phase { None, Running, Paused, Finished, Failed };
    Q_ENUM(Phase)

    explicit GameDownload(QObject *parent = nullptr);

    // Follows that game from now on.
    void setGameid(const QString &gameid);
    [[nodiscard]] QString gameid() const { return m_gameid; }

    [[nodiscard]] QString title() const;
    [[nodiscard]] qreal progress() const;
    [[nodiscard]] Phase phase() const;
    [[nodiscard]] QString cancelTitle() const;
    [[nodiscard]] QString fileName() const;
    [[nodiscard]] QString sizeText() const;
    [[nodiscard]] QString statusText() const;

    Q_INVOKABLE void tap();
    Q_INVOKABLE void cancel();
    // Reads the download again (its speed changes with no new byte).
    void refresh();

    static constexpr auto DownloadTitle = QT_TRANSLATE_NOOP("GameDownload", "下载");
    static constexpr auto ResumeTitle = QT_TRANSLATE_NOOP("GameDownload", "继续");
    static constexpr auto RetryTitle = QT_TRANSLATE_NOOP("GameDownload", "重试");
    static constexpr auto OpenTitle = QT_TRANSLATE_NOOP("GameDownload", "打开");
    static constexpr auto UnknownLengthTitle = QT_TRANSLATE_NOOP("GameDownload", "下载中");
    static constexpr auto CancelTitle = QT_TRANSLATE_NOOP("GameDownload", "取消下载");
    static constexpr auto DeleteTitle = QT_TRANSLATE_NOOP("GameDownload", "删除");
    static constexpr auto PausedStatus = QT_TRANSLATE_NOOP("GameDownload", "已暂停");
    static constexpr auto FinishedStatus = QT_TRANSLATE_NOOP("GameDownload", "已完成");
    static constexpr auto SpeedStatus = QT_TRANSLATE_NOOP("GameDownload", "%1/s");

Q_SIGNALS:
    void changed();

private:
    void requestAddress();
    static void handOver(const QString &gameid, const QString &address);
    static void renewAddress(const QString &gameid, QObject *context, std::function<void(const QUrl &)> done);
    void follow();

    QString m_gameid;
    QPointer<FileDownload> m_download;
};
