#include "RequestGate.h"

#include <QPointer>

RequestGate::Pass RequestGate::enter()
{
    if (m_busy)
        return nullptr;
    setBusy(true);
    // The last copy goes with the transport's callbacks; the gate may be gone by then.
    static char token; // a pass points somewhere, so that it tests true
    const QPointer<RequestGate> gate(this);
    return Pass(&token, [gate](void *) {
        if (gate)
            gate->setBusy(false);
    });
}

void RequestGate::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}
