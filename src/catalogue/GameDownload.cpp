#include "GameDownload.h"

#include <QCoreApplication>

#include "CatalogueCodes.h"
#include "app/kit/FileDownloads.h"
#include "app/kit/Platform.h"
#include "service/Reply.h"
#include "service/ServerController.h"

#include <QFileInfo>
#include <QUrl>

GameDownload::GameDownload(QObject *parent)
    : QObject(parent)
{
    connect(&FileDownloads::shared(), &FileDownloads::keyChanged, this, [this](const QString &key) {
        if (!m_gameid.isEmpty() && key == m_gameid)
            follow();
    });
}

void GameDownload::setGameid(const QString &gameid)
{
    if (gameid == m_gameid && m_download)
        return;
    m_gameid = gameid;
    follow();
}

void GameDownload::follow()
{
    if (m_download)
        disconnect(m_download, nullptr, this, nullptr);
    m_download = m_gameid.isEmpty() ? nullptr : FileDownloads::shared().find(m_gameid);
    if (m_download)
        connect(m_download, &FileDownload::changed, this, &GameDownload::changed);
    Q_EMIT changed();
}

QString GameDownload::title() const
{
    if (!m_download)
        return QCoreApplication::translate("GameDownload", DownloadTitle);
    switch (m_download->state()) {
    case FileDownload::State::Running:
        if (m_download->total() <= 0)
            return QCoreApplication::translate("GameDownload", UnknownLengthTitle);
        return QStringLiteral("%1%").arg(m_download->received() * 100 / m_download->total());
    case FileDownload::State::Paused:
        return QCoreApplication::translate("GameDownload", ResumeTitle);
    case FileDownload::State::Finished:
        return QCoreApplication::translate("GameDownload", OpenTitle);
    }
    return {};
}

qreal GameDownload::progress() const
{
    if (!m_download || m_download->state() == FileDownload::State::Finished)
        return -1;
    if (m_download->total() <= 0)
        return 0;
    return qreal(m_download->received()) / qreal(m_download->total());
}

void GameDownload::tap()
{
    if (!m_download) {
        requestAddress();
        return;
    }
    switch (m_download->state()) {
    case FileDownload::State::Running:
        m_download->pause();
        return;
    case FileDownload::State::Paused:
        m_download->resume();
        return;
    case FileDownload::State::Finished:
        if (QFileInfo::exists(m_download->file())) {
            Platform::openUrl(QUrl::fromLocalFile(QFileInfo(m_download->file()).absolutePath()).toString());
            return;
        }
        // Removed since: downloaded again.
        FileDownloads::shared().forget(m_gameid);
        requestAddress();
        return;
    }
}

void GameDownload::requestAddress()
{
    if (m_gameid.isEmpty())
        return;
    // The session's downloads read the reply, so it still counts when the row has gone.
    ServerController::downGame(
        CatalogueCodes::MobilePlatform, m_gameid, CatalogueCodes::DownloadClientType, &FileDownloads::shared(),
        [gameid = m_gameid](const QJsonValue &reply) {
            if (Reply::acceptOrShowMessage(reply))
                handOver(gameid, Reply::data(reply).toString());
        },
        Reply::logError);
}

void GameDownload::handOver(const QString &gameid, const QString &address)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        FileDownloads::shared().start(gameid, url);
    else
        Platform::openUrl(address);
}
