#pragma once

#include <QString>
#include <QStringList>

// Reads a database file over a connection of its own, so what the client wrote is seen
// independently of its classes. Each row is its columns joined by "|"; none when the
// statement fails.
QStringList rawRows(const QString &path, const QString &sql);
