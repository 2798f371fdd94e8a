#pragma once

#include "LoginVCDelegate.h"
#include "app/kit/BaseVC.h"

#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The "我的" tab: who is logged in and whether a phone is bound, and the way to every
// account function. It is the delegate of the login screens it presents, and shows the
// registration success picture after a registration there.
class MineVC : public BaseVC, public LoginVCDelegate
{
    Q_OBJECT
    Q_INTERFACES(LoginVCDelegate)
    QML_ELEMENT
    Q_PROPERTY(QString nameLab READ nameLab NOTIFY headerChanged)
    Q_PROPERTY(QString bondLab READ bondLab NOTIFY headerChanged)
    Q_PROPERTY(QString mobileLab READ mobileLab NOTIFY headerChanged)
    Q_PROPERTY(bool exitBtnShown READ exitBtnShown NOTIFY headerChanged)
    Q_PROPERTY(bool successImgShown READ successImgShown NOTIFY successImgShownChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)

public:
    explicit MineVC(QObject *parent = nullptr);

    [[nodiscard]] QString nameLab() const { return m_nameLab; }
    [[nodiscard]] QString bondLab() const { return m_bondLab; }
    [[nodiscard]] QString mobileLab() const { return m_mobileLab; }
    [[nodiscard]] bool exitBtnShown() const { return m_exitBtnShown; }
    [[nodiscard]] bool successImgShown() const { return m_successImgShown; }
    [[nodiscard]] static QString versionText();

    // The header from the session user; the view calls it whenever the screen shows.
    Q_INVOKABLE void viewWillAppear();

    Q_INVOKABLE void to_login(); // the name in the header
    Q_INVOKABLE void to_wallet();
    Q_INVOKABLE void to_change();
    Q_INVOKABLE void to_bond();
    Q_INVOKABLE void to_myGift();
    Q_INVOKABLE void to_downloads(); // "下载管理", whoever is logged in
    Q_INVOKABLE void to_clean();
    Q_INVOKABLE void to_getGift();
    Q_INVOKABLE void to_suggest();
    Q_INVOKABLE void to_service();
    Q_INVOKABLE void exitAccount();
    Q_INVOKABLE void close(); // the closing area of the success picture

    void registerSuccess() override;

    // The toast after clearing: "清理缓存(%.2fM)" from one megabyte on, kilobytes below.
    [[nodiscard]] static QString cleanText(float megabytes);
    // The customer-service chat in QQ.
    [[nodiscard]] static QString serviceLink();
    // The tighter layout of a 320 × 480-point screen.
    [[nodiscard]] Q_INVOKABLE static bool isCompact(QSizeF screen);

Q_SIGNALS:
    void headerChanged();
    void successImgShownChanged();

    // What the menu opens; the view presents or pushes the matching screen.
    void presentLogin();
    void pushChangePsd();
    void pushBondPhone();
    void pushMyGift();
    void pushDownloadManager();
    void pushGetGift();
    void pushSuggest();

private:
    // The header's texts without a logged-in user, and without a bound phone.
    [[nodiscard]] static QString loggedOutName();
    [[nodiscard]] static QString unbound();
    void setHeader(const QString &name, const QString &bond, const QString &mobile, bool exitShown);

    QString m_nameLab;
    QString m_bondLab;
    QString m_mobileLab;
    bool m_exitBtnShown = false;
    bool m_successImgShown = false;
};
