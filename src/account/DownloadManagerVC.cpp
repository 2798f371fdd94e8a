/*
 * Keeps one GameDownload row for each download that the shared FileDownloads lists, rebuilding
 * them all whenever its keys change. A one-second timer refreshes only the rows whose phase is
 * Running. Taps find their row by index through a bounds check.
 */
#include "DownloadManagerVC.h"

#include "app/kit/FileDownloads.h"

DownloadManagerVC::DownloadManagerVC(QObject *parent)
    : BaseVC(parent)
{
    setTitle(tr("下载管理"));
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        for (GameDownload *download : std::as_const(m_downloadAry))
            if (download->phase() == GameDownload::Phase::Running)
                download->refresh();
    });
}

QQmlListProperty<GameDownload> DownloadManagerVC::downloadAry()
{
    return {this, &m_downloadAry};
}

void DownloadManagerVC::viewDidLoad()
{
    // UniqueConnection stops a second viewDidLoad from connecting reload twice, which would
    // rebuild the list twice for each key change.
    connect(&FileDownloads::shared(), &FileDownloads::keyChanged, this, &DownloadManagerVC::reload,
            Qt::UniqueConnection);
    reload();
    m_tick.start();
}

void DownloadManagerVC::reload()
{
    // A row's download may be telling of its end right now: its object goes later.
    for (GameDownload *download : std::as_const(m_downloadAry))
        download->deleteLater();
    m_downloadAry.clear();
    for (FileDownload *file : FileDownloads::shared().all()) {
        auto *download = new GameDownload(this);
        download->setGameid(file->key());
        m_downloadAry.append(download);
    }
    Q_EMIT downloadAryChanged();
}

GameDownload *DownloadManagerVC::at(int index) const
{
    // An index out of range, such as -1 or the list's size, gives nullptr, so both tap handlers
    // then do nothing.
    return index >= 0 && index < m_downloadAry.size() ? m_downloadAry.at(index) : nullptr;
}

void DownloadManagerVC::downloadTap(int index)
{
    if (GameDownload *download = at(index))
        download->tap();
}

void DownloadManagerVC::cancelTap(int index)
{
    if (GameDownload *download = at(index))
        download->cancel();
}
