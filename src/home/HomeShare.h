#pragma once

#include <QJsonObject>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class TencentOAuth;

// Sharing the app from the home screen: the share texts the service gives, the panel with
// the four targets (ShareTargets' tags 101–104), and the sends to WeChat and QQ.
class HomeShare : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the home screen's own")
    Q_PROPERTY(QVariantMap shareDic READ shareDicMap NOTIFY shareDicChanged)
    Q_PROPERTY(bool panelShown READ panelShown NOTIFY panelShownChanged)

public:
    explicit HomeShare(QObject *parent = nullptr);

    [[nodiscard]] QJsonObject shareDic() const { return m_shareDic; }
    [[nodiscard]] QVariantMap shareDicMap() const { return m_shareDic.toVariantMap(); }
    [[nodiscard]] bool panelShown() const { return m_panelShown; }
    [[nodiscard]] TencentOAuth *tencentOAuth() const { return m_tencentOAuth; }

    // Registers with QQ once, so later QQ sends are accepted.
    void registerWithQQ();

    // "分享": asks for the share texts and opens the panel once they are accepted.
    Q_INVOKABLE void share();
    // A target's button; the panel stays open.
    Q_INVOKABLE void shareClick(int tag);
    // A tap on the dimmed layer closes the panel.
    Q_INVOKABLE void removeMask();

Q_SIGNALS:
    void shareDicChanged();
    void panelShownChanged();

private:
    void shareToWeChat(int tag);
    void setPanelShown(bool shown);

    QJsonObject m_shareDic;
    bool m_panelShown = false;
    TencentOAuth *m_tencentOAuth = nullptr;
};
