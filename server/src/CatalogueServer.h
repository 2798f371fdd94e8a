#pragma once

#include "AccountOperations.h"
#include "CatalogueOperations.h"
#include "GiftOperations.h"
#include "HttpMessage.h"
#include "InfoOperations.h"
#include "OperationTable.h"
#include "ServiceOptions.h"

#include <QFuture>
#include <QTcpServer>

class ServiceDatabase;

// The HTTP side of the service: the operation endpoint, the pictures, the H5 games and the
// download pages. Every request is answered on the event-loop thread, except for the
// password derivations, and logged in one line once answered.
class CatalogueServer : public QObject
{
    Q_OBJECT

public:
    // Larger bodies are refused; no envelope comes near this size.
    static constexpr qsizetype MaxBodyBytes = 1024 * 1024;
    // Connections the system holds for us before we take them, so a burst of clients is not turned away.
    static constexpr int ListenBacklog = 1024;

    CatalogueServer(const ServiceOptions &options, ServiceDatabase &db, QObject *parent = nullptr);

    // Listens on 127.0.0.1 only; the port taken, or 0 when it could not listen.
    quint16 start();

private:
    void acceptConnections();
    QFuture<HttpReply> answer(const HttpRequest &request);
    HttpReply route(const HttpRequest &request);
    // The operation's reply and the outcome the log line names.
    QFuture<QPair<HttpReply, QString>> operation(const HttpRequest &request);
    HttpReply file(const QString &path, const QByteArray &mimeType, bool cacheable) const;
    HttpReply installPage(const HttpRequest &request);
    [[nodiscard]] QString baseUrl(const HttpRequest &request) const;

    const ServiceOptions &m_options;
    ServiceDatabase &m_db;
    QTcpServer m_listener;
    CatalogueOperations m_catalogue;
    GiftOperations m_gifts;
    AccountOperations m_account;
    InfoOperations m_info;
    OperationTable m_operations;
    quint16 m_port = 0;
};
