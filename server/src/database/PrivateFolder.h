#pragma once

#include <QString>

// The service's data folder holds password digests: only its owner may read it. The folder
// and its subfolders are made 0700 and its files 0600, those already there included, and
// everything the process creates from then on is created that way.
class PrivateFolder
{
public:
    // An error text when the folder could not be made or closed to others.
    [[nodiscard]] static QString prepare(const QString &path);
};
