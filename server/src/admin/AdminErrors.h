#pragma once

#include <QString>

// What the operator typed or handed in cannot be used: the program says why and ends with 2.
struct BadInput
{
    QString message;
};

// The work could not be done (a file could not be written, the database refused): ends with 1.
struct WorkFailed
{
    QString message;
};
