#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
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

public:
    explicit ShownFrom(QObject *parent = nullptr);

    // A stored copy shown because the request failed; the only kind that shows the bar.
    [[nodiscard]] bool stored() const { return m_storedAt.has_value(); }
    [[nodiscard]] std::optional<qint64> storedAt() const { return m_storedAt; }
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

Q_SIGNALS:
    void changed();
    // The service answered again while a stored copy is shown: the owner asks again.
    void askAgain();

private:
    void set(std::optional<qint64> storedAt);

    std::optional<qint64> m_storedAt;
};
