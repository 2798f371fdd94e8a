#pragma once

#include "ServiceProcess.h"

#include <QFile>

// Takes the service's database away for as long as it lives. PostgreSQL: the test's own
// database stops taking connections and ends the service's. SQLite: the file's header is
// overwritten in place (which stops root as well as anyone), and written back at the end.
class DatabaseOutage
{
public:
    explicit DatabaseOutage(ServiceProcess &service)
        : m_service(service)
        , m_file(service.dataDir() + QStringLiteral("/catalogue.db"))
    {
        if (service.usesPostgres()) {
            m_taken = service.database()->cutOff(true);
            return;
        }
        if (!m_file.open(QIODevice::ReadWrite))
            return;
        m_header = m_file.read(HeaderBytes);
        m_taken = m_header.size() == HeaderBytes && m_file.seek(0)
                  && m_file.write(QByteArray(HeaderBytes, '\xa5')) == HeaderBytes && m_file.flush();
    }
    ~DatabaseOutage()
    {
        if (m_service.usesPostgres()) {
            if (!m_service.database()->cutOff(false))
                qWarning("the test database could not be given back");
        } else if (m_file.isOpen() && !(m_file.seek(0) && m_file.write(m_header) == HeaderBytes && m_file.flush())) {
            qWarning("the SQLite header could not be written back");
        }
    }
    DatabaseOutage(const DatabaseOutage &) = delete;
    DatabaseOutage &operator=(const DatabaseOutage &) = delete;

    [[nodiscard]] bool taken() const { return m_taken; }

private:
    // The magic string and the change counter: SQLite reads them again at every transaction.
    static constexpr qsizetype HeaderBytes = 100;
    ServiceProcess &m_service;
    QFile m_file;
    QByteArray m_header;
    bool m_taken = false;
};
