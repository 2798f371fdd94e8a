#pragma once

#include <QStringList>

// Collects the messages the code under test logs while it lives, instead of printing them,
// so a test can check that a failure was reported.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    [[nodiscard]] QStringList messages() const;
    [[nodiscard]] bool contains(const QString &text) const; // in any message, case-insensitive
};
