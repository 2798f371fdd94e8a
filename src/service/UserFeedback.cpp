/*
 * Returns the installed feedback when there is one, otherwise a single static instance whose every
 * method does nothing, so callers never check for null.
 */
#include "UserFeedback.h"

#include "Installed.h"

namespace {
class NoFeedback final : public UserFeedback
{
public:
    void toast(const QString &) override { }
    void showLoading(const QString &) override { }
    void hideLoading() override { }
    void showAlert(const QString &, const QString &, const QStringList &) override { }
};

} // namespace

UserFeedback &UserFeedback::current()
{
    static NoFeedback none;
    UserFeedback *installed = Installed<UserFeedback>::get();
    return installed ? *installed : none;
}
