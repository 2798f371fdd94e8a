#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The common base of every content screen: holds the title its navigation bar shows.
// Screens keep their state and logic in subclasses; their views only draw.
class BaseVC : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)

public:
    explicit BaseVC(QObject *parent = nullptr);

    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString &title);

Q_SIGNALS:
    void titleChanged();

private:
    QString m_title;
};
