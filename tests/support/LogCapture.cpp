/*
 * Swaps Qt's message handler for one that appends each message's text to a single file-wide list
 * while a LogCapture lives. The constructor empties the list and keeps the handler it replaced.
 * The destructor reinstalls that handler. Message type and context are dropped.
 */
#include "LogCapture.h"

#include <QtGlobal>
#include <algorithm>

namespace {
QStringList captured;
QtMessageHandler previous = nullptr;

void collect(QtMsgType, const QMessageLogContext &, const QString &message)
{
    captured.append(message);
}
} // namespace

LogCapture::LogCapture()
{
    captured.clear();
    previous = qInstallMessageHandler(collect);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previous);
}

QStringList LogCapture::messages() const
{
    return captured;
}

bool LogCapture::contains(const QString &text) const
{
    // Matches a substring of any captured message, ignoring case, so "File is not a database"
    // satisfies contains("file is not a database").
    return std::any_of(captured.cbegin(), captured.cend(),
                       [&](const QString &message) { return message.contains(text, Qt::CaseInsensitive); });
}
