#pragma once

#include "app/platform/OfflineCatalogue.h"

// A kept reply, and `show()` recalling it as a page does when the service cannot be reached:
// the app then counts as showing stored pages (pictures from the cache, one network toast)
// until this goes, which stands for a reply coming through again. No list's bar follows it.
class StoredPagesShown
{
public:
    explicit StoredPagesShown(OfflineCatalogue &offline)
        : m_offline(offline)
    {
        m_offline.keep(QStringLiteral("api=test"), R"({"state":"ok"})");
    }
    ~StoredPagesShown() { m_offline.replyArrived(); }
    StoredPagesShown(const StoredPagesShown &) = delete;
    StoredPagesShown &operator=(const StoredPagesShown &) = delete;

    [[nodiscard]] bool show() { return m_offline.recall(QStringLiteral("api=test")).has_value(); }

private:
    OfflineCatalogue &m_offline;
};
