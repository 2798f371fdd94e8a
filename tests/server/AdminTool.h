#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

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

// What the admin tests share: a folder for the files they hand the tool, and one service for
// their tables of refusals, started by the first row that needs it. No refusal may change
// anything, and each row checks that nothing changed.
class AdminWorkbench
{
public:
    AdminWorkbench();
    ~AdminWorkbench();

    [[nodiscard]] QString path(const QString &name) const;
    // Writes the file (failing the test when it cannot) and names it.
    QString write(const QString &name, const QByteArray &content);
    [[nodiscard]] ServiceProcess &untouched();
    // Starts the service (failing the test when it cannot) and points the client's calls at it.
    static void serve(ServiceProcess &service);

private:
    QTemporaryDir m_files;
    std::unique_ptr<ServiceProcess> m_untouched;
};
