#pragma once

#include "AccountOperations.h"
#include "CatalogueOperations.h"
#include "GiftOperations.h"
#include "InfoOperations.h"
#include "OperationTable.h"
#include "ServiceOptions.h"

#include <QAbstractHttpServer>
#include <QHttpServerResponse>

class ServiceDatabase;

// The HTTP side of the service: the operation endpoint, the pictures, the H5 games and the
// download pages. Every request is answered at once on the event-loop thread and logged
// in one line.
class CatalogueServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    // Larger bodies are refused; no envelope comes near this size.
    static constexpr qsizetype MaxBodyBytes = 1024 * 1024;

    CatalogueServer(const ServiceOptions &options, ServiceDatabase &db, QObject *parent = nullptr);

    // Listens on 127.0.0.1 only; the port taken, or 0 when it could not listen.
    quint16 start();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    QHttpServerResponse route(const QHttpServerRequest &request, QString *outcome);
    QHttpServerResponse operation(const QHttpServerRequest &request, QString *outcome);
    QHttpServerResponse file(const QString &path, const QByteArray &mimeType, bool cacheable) const;
    QHttpServerResponse installPage(const QHttpServerRequest &request);
    [[nodiscard]] QString baseUrl(const QHttpServerRequest &request) const;

    const ServiceOptions &m_options;
    ServiceDatabase &m_db;
    CatalogueOperations m_catalogue;
    GiftOperations m_gifts;
    AccountOperations m_account;
    InfoOperations m_info;
    OperationTable m_operations;
    quint16 m_port = 0;
};
