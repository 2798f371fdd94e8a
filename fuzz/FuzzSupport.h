#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

// What every fuzz target shares: Qt's warnings about refused input are expected by the
// thousand and would drown libFuzzer's output, and a broken property ends the run with
// its reason, which libFuzzer then saves as a crash with the input that caused it.
namespace FuzzSupport {
inline void quietQt()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
            std::abort();
        }
    });
}

inline void require(bool property, const char *what)
{
    if (!property) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}
} // namespace FuzzSupport
