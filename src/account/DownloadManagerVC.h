#pragma once

#include "app/kit/BaseVC.h"

#include "catalogue/GameDownload.h"

#include <QList>
#include <QObject>
#include <QQmlListProperty>
#include <QTimer>

// "下载管理": every download of the app (running, paused, failed, finished), with its progress,
// size, speed or state, and the actions its game's button has: pause, resume or retry, open,
// and cancel (a download under way) or delete (a finished one, file and all). The list follows
// the downloads as they come and go; the speeds are read again every second.
class DownloadManagerVC : public BaseVC
{
    Q_OBJECT
    QML_ELEMENT
    // One GameDownload per download, in the order of their games' ids.
    Q_PROPERTY(QQmlListProperty<GameDownload> downloadAry READ downloadAry NOTIFY downloadAryChanged)

public:
    explicit DownloadManagerVC(QObject *parent = nullptr);

    [[nodiscard]] QQmlListProperty<GameDownload> downloadAry();
    [[nodiscard]] QList<GameDownload *> downloads() const { return m_downloadAry; }

    // The view calls this once it exists: lists the downloads.
    Q_INVOKABLE void viewDidLoad();
    // The row's round button: what a tap on its game's button does.
    Q_INVOKABLE void downloadTap(int index);
    // The row's "取消下载" or "删除".
    Q_INVOKABLE void cancelTap(int index);

Q_SIGNALS:
    void downloadAryChanged();

private:
    void reload();
    [[nodiscard]] GameDownload *at(int index) const;

    QList<GameDownload *> m_downloadAry;
    QTimer m_tick;
};
