#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The few things the app asks of the device: open an address with the system, the
// pasteboard, leaving the process, and the short version text.
class Platform : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString shortVersion READ shortVersion CONSTANT)
    // Whether the user asks for less motion: Qt 6.4 reads no such setting from the desktop,
    // so it is OVENDA_REDUCED_MOTION=1 in the environment. Read when a view binds to it.
    Q_PROPERTY(bool reducedMotion READ reducedMotion CONSTANT)

public:
    explicit Platform(QObject *parent = nullptr);

    Q_INVOKABLE static bool openUrl(const QString &address);
    Q_INVOKABLE static void copyToPasteboard(const QString &text);
    [[nodiscard]] Q_INVOKABLE static QString pasteboardText();
    Q_INVOKABLE static void exitApp(); // status 0
    [[nodiscard]] static QString shortVersion();
    [[nodiscard]] static bool reducedMotion();
};
