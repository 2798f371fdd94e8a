#pragma once

#include <QObject>
#include <memory>

// Lets one request of a kind be under way at a time, so a second tap on a submit button
// sends nothing while the first is unanswered. The request counts as ended when the
// transport lets go of its callbacks, whatever the outcome: a failed exchange drops them
// without calling either.
class RequestGate : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using Pass = std::shared_ptr<void>;

    using QObject::QObject;

    [[nodiscard]] bool busy() const { return m_busy; }

    // A pass for a new request, to be held by its callbacks; null while one is under way.
    [[nodiscard]] Pass enter();

Q_SIGNALS:
    void busyChanged();

private:
    void setBusy(bool busy);

    bool m_busy = false;
};
