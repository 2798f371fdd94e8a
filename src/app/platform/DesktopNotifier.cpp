/*
 * Sends a freedesktop Notify call on the session bus without waiting for it, and only logs when
 * the bus or the service is missing.
 */
#include "DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QVariantMap>

Q_LOGGING_CATEGORY(lcNotifier, "ovenda.notifier")

namespace DesktopNotifier {
void notify(const QString &summary, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcNotifier) << "no session bus; the toast alone tells of it";
        return;
    }
    // Besides summary and body, the call sends replaces_id 0 for a new notification rather than
    // replacing one, an empty action list and no hints.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the server's)
    call << QStringLiteral("Ovenda") << 0u << QString() << summary << body << QStringList() << QVariantMap() << -1;
    // Asked without waiting: a missing or slow service must never hold the app up.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    // The watcher has no parent; this handler deletes it, and its uint reply, the notification id,
    // is only checked for an error.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [](QDBusPendingCallWatcher *finished) {
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError())
            qCInfo(lcNotifier) << "no desktop notification:" << reply.error().message();
        finished->deleteLater();
    });
}
} // namespace DesktopNotifier
