#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the system's handler of a URL scheme (QDesktopServices::setUrlHandler with
// the slot "open"): records the addresses the app hands over.
class AddressCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};
