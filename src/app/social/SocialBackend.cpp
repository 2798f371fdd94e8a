/*
 * Holds the process-wide SocialBackend that WXApi and QQApiInterface forward to. It starts as the
 * desktop backend, built on first use, and install replaces it.
 */
#include "SocialBackend.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSocial, "ovenda.social")

namespace {
std::unique_ptr<SocialBackend> &installed()
{
    // A function-local static, so it is built once, on the first call to current() or install().
    static std::unique_ptr<SocialBackend> backend = std::make_unique<DesktopSocialBackend>();
    return backend;
}
} // namespace

SocialBackend &SocialBackend::current()
{
    return *installed();
}

void SocialBackend::install(std::unique_ptr<SocialBackend> backend)
{
    // Installing null falls back to a fresh desktop backend, so current() never dereferences an
    // empty pointer.
    installed() = backend ? std::move(backend) : std::make_unique<DesktopSocialBackend>();
}

void DesktopSocialBackend::registerWeChat(const QString &appId)
{
    qCInfo(lcSocial) << "WeChat is not installed here; registration of" << appId << "ignored";
}

bool DesktopSocialBackend::sendWeChat(const SendMessageToWXReq &)
{
    return false;
}

void DesktopSocialBackend::registerQQ(const QString &appId)
{
    qCInfo(lcSocial) << "QQ is not installed here; registration of" << appId << "ignored";
}

int DesktopSocialBackend::sendQQ(const SendMessageToQQReq &)
{
    // Nothing is sent. 1 is a code that messageForResult maps to an alert.
    return QQNotInstalled;
}
