#pragma once

#include <QJsonObject>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The home screen's version check: the service's announcement, and the "版本更新" prompt
// while it names a newer client, with what its buttons decide.
class HomeVersionCheck : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the home screen's own")
    Q_PROPERTY(QVariantMap updateDic READ updateDicMap NOTIFY updateDicChanged)
    Q_PROPERTY(bool promptShown READ promptShown NOTIFY promptShownChanged)

public:
    explicit HomeVersionCheck(QObject *parent = nullptr);

    [[nodiscard]] QJsonObject updateDic() const { return m_updateDic; }
    [[nodiscard]] QVariantMap updateDicMap() const { return m_updateDic.toVariantMap(); }
    [[nodiscard]] bool promptShown() const { return m_promptShown; }

    // Asks for the announced version; a newer one than this client opens the prompt.
    Q_INVOKABLE void checkVersion();

    // The prompt's buttons: "立即更新" opens the download page and leaves the prompt up,
    // "下次更新" closes it, "取消更新" (a forced update) quits.
    Q_INVOKABLE void updateRightNow();
    Q_INVOKABLE void nextUpdate();
    Q_INVOKABLE void cancelUpdate();

Q_SIGNALS:
    void updateDicChanged();
    void promptShownChanged();

private:
    void setPromptShown(bool shown);

    QJsonObject m_updateDic;
    bool m_promptShown = false;
};
