#pragma once

#include "app/shell/AppContext.h"
#include "service/AppConfig.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

// Gives a test process its own HOME and XDG directories (so no real user's data,
// settings or keychain is touched), builds the application context the code under test
// runs in, and points the client at a peer.
class TestEnvironment
{
public:
    explicit TestEnvironment(AppContext::Options options = {});
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;
    [[nodiscard]] AppContext &context() { return *m_context; }
    // A new context in place of the one running, as when the app starts again: nothing of
    // the session, the countdowns or the feedback stays; the configuration does.
    AppContext &restart(AppContext::Options options = {});
    [[nodiscard]] QString home() const { return m_home.path(); }
    static void useService(const QUrl &url, int timeoutMs = 2000);
    // Points the channel marker at `channel` ("cid_<channel>" in a resource directory of
    // this home), or leaves none for a null text (channel 8999).
    void useChannel(const QString &channel) const;

    // The files below `dir` whose bytes hold `text` in UTF-8 or UTF-16.
    [[nodiscard]] static QStringList filesContaining(const QString &dir, const QString &text);

private:
    void settle();

    QTemporaryDir m_home;
    std::unique_ptr<AppContext> m_context;
};
