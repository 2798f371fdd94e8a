#pragma once

#include "database/ServiceDatabase.h"

#include <QByteArray>
#include <QDate>
#include <QHostAddress>
#include <QString>
#include <QStringList>

// Everything the service can be told at start. Every value has a default that needs no file.
struct ServiceOptions
{
    quint16 port = 8645;
    QHostAddress listen = QHostAddress(QHostAddress::LocalHost); // the address it takes connections on
    QString dataDir; // database and generated pictures
    QString contentDir; // data/catalogue.json and h5/*.html
    bool reset = false; // start from a freshly seeded database
    int pageSize = 10; // records per page of the paged lists
    QDate today; // the day the opening schedule calls today; null: the clock's
    int idleSeconds = 30; // a connection that sends nothing for this long is closed
    int requestSeconds = 10; // the most a whole head, and then a whole body, may take to arrive
    int connectionsPerAddress = 256; // open connections one client address may hold; 0: no cap
    int throttleMinute = 60; // seconds in a minute of the guessing and flooding limits (tests shorten it)
    int sessionSeconds = 30 * 24 * 3600; // a login's token works this long
    QString database; // postgresql://…; empty: the SQLite file in dataDir
    QString publicUrl; // scheme, host and port the replies' addresses use; empty: http://127.0.0.1:<port>
    // Balancers whose forwarding headers name the client (ADDRESS or ADDRESS/BITS each).
    QStringList trustedProxies;
    QByteArray metricsToken; // the bearer token /metrics wants; empty: none
    bool jsonLog = false; // one JSON object a log line instead of text
    QByteArray signKey; // the same keys the client signs and enciphers with
    QByteArray desKey;

    // The version reply
    QString version = QStringLiteral("1.0");
    bool forceUpdate = false;

    // Defaults, then the file --config names, then the command line; an error text when they are unusable.
    [[nodiscard]] static ServiceOptions defaults();
    [[nodiscard]] QString parse(const QStringList &commandLine);
};
