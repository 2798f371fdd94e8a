/*
 * Turns SIGTERM, SIGINT and SIGHUP into a byte on a socket pair that a QSocketNotifier reads in
 * the event loop, which then exits with 0.
 */
#include "QuitOnTerminate.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

QuitOnTerminate::QuitOnTerminate(QObject *parent)
    : QObject(parent)
{
    // If the pair cannot be made, no handlers are installed and the signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(s_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [] {
        char byte = 0;
        if (::read(s_pipe[1], &byte, 1) == 1)
            QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = &QuitOnTerminate::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

QuitOnTerminate::~QuitOnTerminate()
{
    // Handlers revert before the descriptors close, so a later signal takes the default action
    // instead of writing to a closed end.
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
    for (int &end : s_pipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void QuitOnTerminate::onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[0], &byte, 1);
}
