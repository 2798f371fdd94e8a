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

public:
    explicit Platform(QObject *parent = nullptr);

    Q_INVOKABLE static bool openUrl(const QString &address);
    Q_INVOKABLE static void copyToPasteboard(const QString &text);
    [[nodiscard]] Q_INVOKABLE static QString pasteboardText();
    Q_INVOKABLE static void exitApp(); // status 0
    [[nodiscard]] static QString shortVersion();
};
