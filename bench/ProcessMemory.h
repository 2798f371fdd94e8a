#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QString>
#include <cstdio>

// Resident memory as the kernel counts it (/proc), for one process or a process and every
// process under it (a web engine's helpers).
namespace ProcessMemory {
// A "Name:  N kB" line of /proc/PID/status, in KiB; 0 where the process or line is missing.
inline qint64 statusKb(long long pid, const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

inline qint64 rssKb(long long pid)
{
    return statusKb(pid, "VmRSS");
}
inline qint64 peakKb(long long pid)
{
    return statusKb(pid, "VmHWM");
}

// The program's file name (not cut to 15 characters as /proc/PID/comm has it).
inline QString name(long long pid)
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid))).fileName();
}

inline QList<long long> children(long long pid)
{
    QList<long long> found;
    QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray &child : file.readAll().split(' '))
            if (!child.trimmed().isEmpty())
                found.append(child.trimmed().toLongLong());
    return found;
}

// A process and its descendants: their RSS added up, how many they are, and the RSS of each
// program among them (the web engine's helpers all run one program).
struct Tree
{
    qint64 kb = 0;
    int processes = 0;
    QMap<QString, qint64> kbByProgram;

    // "WHAT, RSS = N KiB", "WHAT, processes = N" and "WHAT, PROGRAM = N KiB" lines.
    void print(const char *what) const
    {
        std::printf("%s, RSS = %lld KiB\n%s, processes = %d\n", what, static_cast<long long>(kb), what, processes);
        for (auto it = kbByProgram.cbegin(); it != kbByProgram.cend(); ++it)
            std::printf("%s, %s = %lld KiB\n", what, qPrintable(it.key()), static_cast<long long>(it.value()));
        std::fflush(stdout);
    }
};

inline void addTree(long long pid, Tree *tree)
{
    const qint64 own = rssKb(pid);
    tree->kb += own;
    ++tree->processes;
    tree->kbByProgram[name(pid)] += own;
    for (const long long child : children(pid))
        addTree(child, tree);
}

inline Tree tree(long long pid)
{
    Tree result;
    addTree(pid, &result);
    return result;
}
} // namespace ProcessMemory
