/*
 * Mirrors the offline catalogue's notice text and emits changed only when it differs; the first
 * call to follow fills the text at construction.
 */
#include "OfflineNotice.h"

#include "app/platform/OfflineCatalogue.h"

OfflineNotice::OfflineNotice(QObject *parent)
    : QObject(parent)
{
    OfflineCatalogue *catalogue = OfflineCatalogue::shared();
    const auto follow = [this, catalogue] {
        const QString text = catalogue->notice();
        if (text == m_text)
            return;
        m_text = text;
        Q_EMIT changed();
    };
    connect(catalogue, &OfflineCatalogue::noticeChanged, this, follow);
    follow();
}
