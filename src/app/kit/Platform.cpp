/*
 * Static device services for the views: opening an address with the system handler, reading and
 * writing the clipboard, quitting with status 0, the application version, and an environment
 * switch for reduced motion.
 */
#include "Platform.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcPlatform, "ovenda.platform")

Platform::Platform(QObject *parent)
    : QObject(parent)
{
}

bool Platform::openUrl(const QString &address)
{
    const QUrl url(address);
    // Text without a scheme, such as a bare host name, is refused with a warning rather than
    // opened.
    if (!url.isValid() || url.scheme().isEmpty()) {
        qCWarning(lcPlatform) << "not an address to open:" << address;
        return false;
    }
    return QDesktopServices::openUrl(url);
}

void Platform::copyToPasteboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString Platform::pasteboardText()
{
    return QGuiApplication::clipboard()->text();
}

void Platform::exitApp()
{
    QCoreApplication::exit(0);
}

QString Platform::shortVersion()
{
    return QCoreApplication::applicationVersion();
}

bool Platform::reducedMotion()
{
    return qEnvironmentVariableIntValue("OVENDA_REDUCED_MOTION") != 0;
}
