#pragma once

#include "http/HttpMessage.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

class ServiceDatabase;

// The package file offered for each mobile game, so that "下载" fetches something real on one
// machine: a few megabytes made from the game id alone, the same bytes and the same ETag on
// every run and every instance, served whole or in the one byte range a client asks for.
// Each is written once into a folder and sent from there piece by piece, never held whole.
// A game the operator gave a package file of its own is sent that file instead.
class GamePackages
{
public:
    static constexpr qint64 MinBytes = 2 * 1024 * 1024;
    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;

    // One package on disk, with what its replies say of it.
    struct Package
    {
        QString path;
        qint64 size = 0;
        QByteArray etag;
        QByteArray digest; // SHA-256 of the whole file
    };

    explicit GamePackages(QString folder);

    [[nodiscard]] static qint64 size(const QString &gameid);
    [[nodiscard]] static QByteArray etag(const QString &gameid);

    // The game's package, written into the folder the first time it is asked for; no value
    // when it cannot be written or read.
    [[nodiscard]] std::optional<Package> package(const QString &gameid);

    // The package a game's download sends: the operator's, when it has one (looked up on every
    // call, so a new one is sent at once), or else the made one.
    [[nodiscard]] std::optional<Package> served(ServiceDatabase &db, const QString &gameid);
    // Copies an operator's package file into the folder, under a name of its own digest so that
    // a newer one never overwrites what a client is still downloading. No value (with the reason
    // in `problem`) when it cannot be read or written.
    [[nodiscard]] std::optional<Package> adopt(const QString &source, const QString &gameid, QString *problem);
    // The ETag of a package file with this SHA-256 digest.
    [[nodiscard]] static QByteArray etagOf(const QByteArray &digest);

    // The reply to a GET of the package: 200 with everything, 206 with the range the Range
    // header names (unless If-Range names another version), or 416 when that range starts
    // past the end. The body is read from the file as the client takes it.
    [[nodiscard]] static HttpReply reply(const Package &package, const QString &gameid, const HttpRequest &request);

private:
    // Writes the file (under another name first, so no one reads half of it) and digests it.
    [[nodiscard]] std::optional<Package> make(const QString &gameid, const QString &path);

    QString m_folder;
    QHash<QString, Package> m_known;
};
