#include "UserFeedback.h"

namespace {
class NoFeedback final : public UserFeedback
{
public:
    void toast(const QString &) override { }
    void showLoading(const QString &) override { }
    void hideLoading() override { }
    void showAlert(const QString &, const QString &, const QStringList &) override { }
};

UserFeedback *installed = nullptr;
} // namespace

void UserFeedback::install(UserFeedback *feedback)
{
    installed = feedback;
}

UserFeedback &UserFeedback::current()
{
    static NoFeedback none;
    return installed ? *installed : none;
}
