#pragma once

#include <QString>
#include <QStringList>

// What the transport needs a person to see: the network toast, the loading overlay and
// the alert of a synchronous request that brought nothing. The application context lends
// its overlay requests (Installed<UserFeedback>), the command line a printer to stderr;
// with none installed, nothing is shown.
class UserFeedback
{
public:
    virtual ~UserFeedback() = default;
    virtual void toast(const QString &text) = 0;
    // A message the service wrote (a refusal's `msg`), toasted in the reader's script; the
    // app's own texts come translated and go to toast() as they are.
    virtual void serviceToast(const QString &text) { toast(text); }
    virtual void showLoading(const QString &text) = 0;
    virtual void hideLoading() = 0;
    virtual void showAlert(const QString &title, const QString &message, const QStringList &actions) = 0;

    [[nodiscard]] static UserFeedback &current();
};
