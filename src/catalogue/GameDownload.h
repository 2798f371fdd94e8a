#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class FileDownload;

// "下载" of a mobile game as a row or a detail page shows it, with the game's download: the
// button's title ("下载", the percentage, "继续", "打开") and its ring. A tap asks the service
// for the game's address (every tap while the title is "下载", as before); an http(s) file is
// downloaded by the app, anything else (a store link) is handed to the system. A tap on a
// running download pauses it, on a paused one resumes it, on a finished one opens its folder.
// The download belongs to the session, not to the row: a reply that comes after the row has
// gone still starts it, and every row of the game shows it.
class GameDownload : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by a game row or a game page")
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // From 0 to 1 while a download runs or is paused; -1 when there is no ring to draw.
    Q_PROPERTY(qreal progress READ progress NOTIFY changed)

public:
    explicit GameDownload(QObject *parent = nullptr);

    // Follows that game from now on.
    void setGameid(const QString &gameid);

    [[nodiscard]] QString title() const;
    [[nodiscard]] qreal progress() const;

    Q_INVOKABLE void tap();

    static constexpr auto DownloadTitle = QT_TRANSLATE_NOOP("GameDownload", "下载");
    static constexpr auto ResumeTitle = QT_TRANSLATE_NOOP("GameDownload", "继续");
    static constexpr auto OpenTitle = QT_TRANSLATE_NOOP("GameDownload", "打开");
    static constexpr auto UnknownLengthTitle = QT_TRANSLATE_NOOP("GameDownload", "下载中");

Q_SIGNALS:
    void changed();

private:
    void requestAddress();
    static void handOver(const QString &gameid, const QString &address);
    void follow();

    QString m_gameid;
    QPointer<FileDownload> m_download;
};
