#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One running app per user and data directory, so two never share the database. The first
// start holds a lock on a file in the data directory and listens on a local socket named
// after the user and that directory; a later start finds the lock taken, asks the running
// one to come forward through the socket and should then exit.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString &dataDirectory, QObject *parent = nullptr);
    ~SingleInstance() override;

    // False when another running app holds the data directory; true otherwise, also when the
    // directory cannot be locked or listened on (the reason is then in errorString()).
    bool claim();

    // From a later start: asks the running app to raise its window. False when no running
    // app answered within timeoutMs (it may still be starting, or be stuck).
    bool askRunningToRaise(int timeoutMs = 5000);

    [[nodiscard]] QString socketName() const { return m_socketName; }
    [[nodiscard]] QString errorString() const { return m_error; }

Q_SIGNALS:
    // Another start asked for the window.
    void raiseRequested();

private:
    void answer();
    void writeOwner();

    QString m_dataDirectory;
    QString m_socketName;
    QString m_lockPath;
    int m_lockFd = -1;
    QLocalServer m_server;
    QString m_error;
};
