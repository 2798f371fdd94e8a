#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "HomeVersionCheck.h"

// The "版本更新" prompt: its notes, its size and place, its buttons. The decisions stay
// with the home screen's version check, its delegate.
class UpdateView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap dic READ dic WRITE setDic NOTIFY changed)
    Q_PROPERTY(QSizeF screenSize READ screenSize WRITE setScreenSize NOTIFY changed)
    Q_PROPERTY(HomeVersionCheck *delegate READ delegate WRITE setDelegate NOTIFY changed)
    Q_PROPERTY(QStringList lines READ lines NOTIFY changed)
    Q_PROPERTY(QRectF panel READ panel NOTIFY changed)
    Q_PROPERTY(bool forced READ forced NOTIFY changed)
    Q_PROPERTY(QString secondTitle READ secondTitle NOTIFY changed)

public:
    static constexpr qreal PanelWidth = 280;

    explicit UpdateView(QObject *parent = nullptr);

    void initWithFrame(QSizeF screen, const QVariantMap &dic);

    [[nodiscard]] QVariantMap dic() const { return m_dic; }
    void setDic(const QVariantMap &dic);
    [[nodiscard]] QSizeF screenSize() const { return m_screen; }
    void setScreenSize(QSizeF size);
    [[nodiscard]] HomeVersionCheck *delegate() const { return m_delegate; }
    void setDelegate(HomeVersionCheck *delegate);

    [[nodiscard]] QStringList lines() const;
    [[nodiscard]] QRectF panel() const; // 280 × (130 + 20 n), centred
    [[nodiscard]] bool forced() const;
    [[nodiscard]] QString secondTitle() const; // "取消更新" when forced, else "下次更新"

    Q_INVOKABLE void updateNow();
    Q_INVOKABLE void nextUpdate(); // the second button, whichever it is

Q_SIGNALS:
    void changed();

private:
    QVariantMap m_dic;
    QSizeF m_screen{375, 667};
    QPointer<HomeVersionCheck> m_delegate;
};
