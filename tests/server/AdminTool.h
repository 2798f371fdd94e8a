#pragma once

#include <QString>
#include <QStringList>

class ServiceProcess;

// What one run of ovenda-admin did.
struct AdminResult
{
    int exitCode = -1; // -1: it crashed or never ended
    QString out;
    QString err;
};

// Runs the real ovenda-admin to its end, on the database and data folder of a service.
class AdminTool
{
public:
    explicit AdminTool(const ServiceProcess &service);

    // With the service's --data and, on PostgreSQL, its --database before the arguments.
    [[nodiscard]] AdminResult run(const QStringList &arguments) const;
    // Exactly the arguments given.
    [[nodiscard]] static AdminResult runBare(const QStringList &arguments);

private:
    QStringList m_where;
};
