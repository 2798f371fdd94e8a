#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QString>
#include <QStringList>

// What download tests serve and look for on disk.

// Bytes that differ at every position and from one seed to another.
inline QByteArray packageBytes(int size, quint32 seed = 1)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = seed * 2654435761U + 1;
    for (int i = 0; i < size; ++i) {
        state = state * 1664525U + 1013904223U;
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

// Every file below `dir`, relative to it, sorted.
inline QStringList filesUnder(const QString &dir)
{
    QStringList found;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(dir).relativeFilePath(it.next());
    found.sort();
    return found;
}
