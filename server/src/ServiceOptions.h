#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

// Everything the service can be told at start. Every value has a default that needs no file.
struct ServiceOptions
{
    quint16 port = 8645;
    QString dataDir; // database and generated pictures
    QString contentDir; // data/catalogue.json and h5/*.html
    bool reset = false; // start from a freshly seeded database
    int pageSize = 10; // records per page of the paged lists
    QDate today; // the day the opening schedule calls today; null: the clock's
    int idleSeconds = 30; // a connection that sends nothing for this long is closed
    QByteArray signKey; // the same keys the client signs and enciphers with
    QByteArray desKey;

    // The version reply
    QString version = QStringLiteral("1.0");
    bool forceUpdate = false;

    // Defaults, then the command line; an error text when the arguments are unusable.
    [[nodiscard]] static ServiceOptions defaults();
    [[nodiscard]] QString parse(const QStringList &arguments);
};
