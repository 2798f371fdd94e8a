#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The thin bar's state for the views: shown while stored replies stand in for ones that
// could not come, with the text that says from when they are.
class OfflineNotice : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    explicit OfflineNotice(QObject *parent = nullptr);

    [[nodiscard]] bool shown() const { return !m_text.isEmpty(); }
    [[nodiscard]] QString text() const { return m_text; }

Q_SIGNALS:
    void changed();

private:
    QString m_text;
};
