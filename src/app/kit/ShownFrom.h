#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// What one list (or one page) shows: rows from the service, or a stored copy, with the time
// it was stored, standing in because the list's own request failed. The list's offline bar
// follows it alone, so another screen's fresh reply never takes it away. (A stored copy
// shown while the request is still on its way would be one more state here, without a bar.)
class ShownFrom : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("each list has its own")
    Q_PROPERTY(bool stored READ stored NOTIFY changed)
    Q_PROPERTY(QString notice READ notice NOTIFY changed)
    Q_PROPERTY(bool unreachable READ unreachable NOTIFY changed)

public:
    explicit ShownFrom(QObject *parent = nullptr);

    // A stored copy shown because the request failed; the only kind that shows the bar.
    [[nodiscard]] bool stored() const { return m_storedAt.has_value(); }
    [[nodiscard]] std::optional<qint64> storedAt() const { return m_storedAt; }
    // Nothing is shown because the service could not be reached and nothing stored stood in:
    // the list says so, lastingly, in place of a white page.
    [[nodiscard]] bool unreachable() const { return m_unreachable; }
    // The bar's text; empty while nothing stored is shown.
    [[nodiscard]] QString notice() const;

    // The reply the owner has just read replaced what it shows: the service's rows, or the
    // stored copy the offline catalogue handed over for it.
    void showReplyBeingRead();
    // A further part of the same page was read (a detail page's gift packs): the page is a
    // stored copy if any part is, and as old as its oldest part.
    void addReplyBeingRead();
    // Nothing is shown yet for a new choice (another day, filter or catalogue).
    void showNothing();

    // A request for what this shows has left. A broken transfer or another status runs none
    // of its callbacks; should every exchange end without the owner reading a reply (or
    // after a reply that did not parse) and `showsNothing` then hold, nothing could stand in
    // and the service could not be reached.
    void awaitReply(std::function<bool()> showsNothing);
    // A reply for it was read, whatever it said; or the owner no longer asks.
    void stopAwaiting();

Q_SIGNALS:
    void changed();
    // The service answered again while a stored copy, or nothing, is shown, or the user asked
    // to try again: the owner asks again.
    void askAgain();

private:
    void set(std::optional<qint64> storedAt, bool unreachable = false);
    void exchangesEnded();

    std::optional<qint64> m_storedAt;
    bool m_unreachable = false;
    std::function<bool()> m_awaited; // set while a request is on its way
};
