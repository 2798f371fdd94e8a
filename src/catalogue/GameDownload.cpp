/*
 * Presents one game's entry in the shared FileDownloads as button, ring and text properties, and
 * acts on taps. setGameid, or a keyChanged for that game, reruns follow(), which rebinds to the
 * current FileDownload and forwards its changed signal. Every getter derives from phase(). A first
 * tap asks the service for an address, and handOver either starts an app download keyed by the
 * game id or opens the address with the system. renewAddress is installed as the shared renewal
 * callback.
 */
#include "GameDownload.h"

#include <QCoreApplication>

#include "CatalogueCodes.h"
#include "app/kit/FileDownloads.h"
#include "app/kit/Platform.h"
#include "service/Reply.h"
#include "service/ServerController.h"

#include <QFileInfo>
#include <QLocale>
#include <QUrl>

namespace {
QString dataSize(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}
} // namespace

GameDownload::GameDownload(QObject *parent)
    : QObject(parent)
{
    // Whatever screen resumes a download, a refusal asks the service for the game's address.
    FileDownloads::shared().setRenewal(&GameDownload::renewAddress);
    connect(&FileDownloads::shared(), &FileDownloads::keyChanged, this, [this](const QString &key) {
        // Downloads are keyed by game id. An object with an empty id follows nothing.
        if (!m_gameid.isEmpty() && key == m_gameid)
            follow();
    });
}

void GameDownload::setGameid(const QString &gameid)
{
    // The same id is still followed again when no download was bound, so one started since then is
    // picked up.
    if (gameid == m_gameid && m_download)
        return;
    m_gameid = gameid;
    follow();
}

void GameDownload::follow()
{
    // Drop the old download's connections first, or its changes would keep firing this object's
    // changed.
    if (m_download)
        disconnect(m_download, nullptr, this, nullptr);
    // m_download is a QPointer, so a download that has been destroyed reads as null here.
    m_download = m_gameid.isEmpty() ? nullptr : FileDownloads::shared().find(m_gameid);
    if (m_download)
        connect(m_download, &FileDownload::changed, this, &GameDownload::changed);
    Q_EMIT changed();
}

void GameDownload::refresh()
{
    Q_EMIT changed();
}

GameDownload::Phase GameDownload::phase() const
{
    // A download whose file has vanished counts as none, which brings back the first title and the
    // fresh-download tap.
    if (!m_download || m_download->fileGone())
        return Phase::None;
    switch (m_download->state()) {
    case FileDownload::State::Running:
        return Phase::Running;
    case FileDownload::State::Paused:
        return Phase::Paused;
    case FileDownload::State::Finished:
        return Phase::Finished;
    case FileDownload::State::Failed:
        return Phase::Failed;
    }
    // Reached only for a state outside the enum.
    return Phase::None;
}

QString GameDownload::title() const
{
    switch (phase()) {
    case Phase::None:
        return QCoreApplication::translate("GameDownload", DownloadTitle);
    case Phase::Running:
        // A total of 0 or less means the length is unknown.
        if (m_download->total() <= 0)
            return QCoreApplication::translate("GameDownload", UnknownLengthTitle);
        // Whole percent, truncated: 512 of 1024 bytes gives "50%", 1023 gives "99%".
        return QStringLiteral("%1%").arg(m_download->received() * 100 / m_download->total());
    case Phase::Paused:
        return QCoreApplication::translate("GameDownload", ResumeTitle);
    case Phase::Failed:
        return QCoreApplication::translate("GameDownload", RetryTitle);
    case Phase::Finished:
        return QCoreApplication::translate("GameDownload", OpenTitle);
    }
    return {};
}

qreal GameDownload::progress() const
{
    const Phase shown = phase();
    if (shown == Phase::None || shown == Phase::Finished)
        return -1;
    // An unknown length draws an empty ring instead of dividing by zero.
    if (m_download->total() <= 0)
        return 0;
    return qreal(m_download->received()) / qreal(m_download->total());
}

QString GameDownload::cancelTitle() const
{
    switch (phase()) {
    case Phase::None:
        return {};
    case Phase::Finished:
        return QCoreApplication::translate("GameDownload", DeleteTitle);
    default:
        return QCoreApplication::translate("GameDownload", CancelTitle);
    }
}

QString GameDownload::fileName() const
{
    return m_download ? QFileInfo(m_download->file()).fileName() : QString();
}

QString GameDownload::sizeText() const
{
    if (phase() == Phase::None)
        return {};
    // With a negative total, only the bytes received so far are shown.
    if (m_download->total() < 0)
        return dataSize(m_download->received());
    // A finished download shows its size once, for example "1.5 MB" rather than "1.5 MB / 1.5 MB".
    if (phase() == Phase::Finished)
        return dataSize(m_download->total());
    return QStringLiteral("%1 / %2").arg(dataSize(m_download->received()), dataSize(m_download->total()));
}

QString GameDownload::statusText() const
{
    switch (phase()) {
    case Phase::None:
        return {};
    case Phase::Running:
        return QCoreApplication::translate("GameDownload", SpeedStatus).arg(dataSize(m_download->speed()));
    case Phase::Paused:
        return QCoreApplication::translate("GameDownload", PausedStatus);
    case Phase::Failed:
        return m_download->reason();
    case Phase::Finished:
        return QCoreApplication::translate("GameDownload", FinishedStatus);
    }
    return {};
}

void GameDownload::tap()
{
    switch (phase()) {
    case Phase::None:
        if (m_download) // finished, and its file removed since: downloaded anew
            FileDownloads::shared().remove(m_gameid);
        requestAddress();
        return;
    case Phase::Running:
        m_download->pause();
        return;
    case Phase::Paused:
    case Phase::Failed:
        m_download->resume();
        return;
    case Phase::Finished:
        // Opens the folder holding the file, not the file itself.
        Platform::openUrl(QUrl::fromLocalFile(QFileInfo(m_download->file()).absolutePath()).toString());
        return;
    }
}

void GameDownload::cancel()
{
    if (m_download)
        FileDownloads::shared().remove(m_gameid);
}

void GameDownload::requestAddress()
{
    // No request without an id.
    if (m_gameid.isEmpty())
        return;
    // The session's downloads read the reply, so it still counts when the row has gone.
    ServerController::downGame(
        CatalogueCodes::MobilePlatform, m_gameid, CatalogueCodes::DownloadClientType, &FileDownloads::shared(),
        [gameid = m_gameid](const QJsonValue &reply) {
            // The id is captured by value and handOver is static, so the reply still works after
            // this row is destroyed.
            if (Reply::acceptOrShowMessage(reply))
                handOver(gameid, Reply::data(reply).toString());
        },
        Reply::logError);
}

void GameDownload::renewAddress(const QString &gameid, QObject *context, std::function<void(const QUrl &)> done)
{
    ServerController::downGame(
        CatalogueCodes::MobilePlatform, gameid, CatalogueCodes::DownloadClientType, context,
        [done](const QJsonValue &reply) {
            // A refused reply hands back an empty QUrl, as does a transport error below.
            done(Reply::acceptOrShowMessage(reply) ? QUrl(Reply::data(reply).toString()) : QUrl());
        },
        [done](const QString &error) {
            Reply::logError(error);
            done({});
        });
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
