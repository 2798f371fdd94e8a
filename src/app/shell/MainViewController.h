#pragma once

#include "app/kit/Navigator.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The four tabs: what each shows in the bar, and which one is selected.
class MainViewController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE selectTab NOTIFY currentIndexChanged)

public:
    explicit MainViewController(QObject *parent = nullptr);

    // Each entry, in Navigator::Tab order: title, image and selectedImage (the image name
    // followed by "_color").
    [[nodiscard]] static QVariantList tabs();
    [[nodiscard]] int currentIndex() const { return m_currentIndex; }
    Q_INVOKABLE void selectTab(int index);

Q_SIGNALS:
    void currentIndexChanged();

private:
    int m_currentIndex = Navigator::HomeTab;
};
