#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The catalogue's texts as the views show them: in Traditional characters for Traditional
// Chinese readers, as the service gave them otherwise. Only the views call it, so what is
// sent and stored stays the service's text.
class CatalogueText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit CatalogueText(QObject *parent = nullptr);

    [[nodiscard]] Q_INVOKABLE static QString shown(const QString &text);
};
