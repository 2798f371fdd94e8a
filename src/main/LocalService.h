#pragma once

#include <QProcess>

class QUrl;

// The app's default service runs on this machine, and the app launched from the menu starts
// only itself. When the service's address is on this machine and nothing answers there, the
// service installed beside the app is started on that port, as this user and with the
// service's own data folder, and stopped when the app ends (or dies: it is asked to end then too).
class LocalService
{
public:
    explicit LocalService(const QUrl &serviceUrl);
    ~LocalService();
    LocalService(const LocalService &) = delete;
    LocalService &operator=(const LocalService &) = delete;

private:
    void start(quint16 port);

    QProcess m_process;
};
