#pragma once

#include "service/AppConfig.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

// Gives a test process its own HOME and XDG directories (so no real user's data,
// settings or keychain is touched) and points the client at a peer.
class TestEnvironment
{
public:
    TestEnvironment();
    [[nodiscard]] QString home() const { return m_home.path(); }
    static void useService(const QUrl &url, int timeoutMs = 2000);
    // Points the channel marker at `channel` ("cid_<channel>" in a resource directory of
    // this home), or leaves none for a null text (channel 8999).
    void useChannel(const QString &channel) const;

    // The files below `dir` whose bytes hold `text` in UTF-8 or UTF-16.
    [[nodiscard]] static QStringList filesContaining(const QString &dir, const QString &text);

private:
    QTemporaryDir m_home;
};
