#pragma once

#include "HomeShare.h"
#include "HomeVersionCheck.h"
#include "app/kit/BaseVC.h"
#include "app/kit/RecordListModel.h"
#include "store/GameModel.h"

#include <QJsonObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The home tab: both catalogues with one shared page counter, the banners and the played
// strip. Sharing the app and the version check are its own parts (`sharing`,
// `versionCheck`); their names here pass through to them.
class HomeVC : public BaseVC
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecordListModel *gameAry READ gameAry CONSTANT)
    Q_PROPERTY(RecordListModel *h5Ary READ h5Ary CONSTANT)
    Q_PROPERTY(RecordListModel *playedAry READ playedAry CONSTANT)
    Q_PROPERTY(QVariantList imgAry READ imgAry NOTIFY imgAryChanged)
    Q_PROPERTY(QStringList bannerPictures READ bannerPictures NOTIFY imgAryChanged)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(int segment READ segment NOTIFY segmentIndexChanged)
    Q_PROPERTY(bool playedViewShown READ playedViewShown NOTIFY playedViewShownChanged)
    Q_PROPERTY(QVariantMap shareDic READ shareDicMap NOTIFY shareDicChanged)
    Q_PROPERTY(QVariantMap updateDic READ updateDicMap NOTIFY updateDicChanged)
    Q_PROPERTY(bool sharePanelShown READ sharePanelShown NOTIFY sharePanelShownChanged)
    Q_PROPERTY(bool updatePromptShown READ updatePromptShown NOTIFY updatePromptShownChanged)
    Q_PROPERTY(HomeShare *sharing READ sharing CONSTANT)
    Q_PROPERTY(HomeVersionCheck *versionCheck READ versionCheck CONSTANT)

public:
    enum Segment { MobileGames = 0, H5Games = 1 };
    Q_ENUM(Segment)

    explicit HomeVC(QObject *parent = nullptr);

    [[nodiscard]] RecordListModel *gameAry() const { return m_gameAry; }
    [[nodiscard]] RecordListModel *h5Ary() const { return m_h5Ary; }
    [[nodiscard]] RecordListModel *playedAry() const { return m_playedAry; }
    [[nodiscard]] QVariantList imgAry() const { return m_imgAry; }
    [[nodiscard]] QStringList bannerPictures() const;
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] int segment() const { return m_segment; }
    [[nodiscard]] bool playedViewShown() const { return m_playedViewShown; }
    [[nodiscard]] HomeShare *sharing() const { return m_sharing; }
    [[nodiscard]] HomeVersionCheck *versionCheck() const { return m_versionCheck; }
    [[nodiscard]] QJsonObject shareDic() const { return m_sharing->shareDic(); }
    [[nodiscard]] QJsonObject updateDic() const { return m_versionCheck->updateDic(); }
    [[nodiscard]] QVariantMap shareDicMap() const { return m_sharing->shareDicMap(); }
    [[nodiscard]] QVariantMap updateDicMap() const { return m_versionCheck->updateDicMap(); }
    [[nodiscard]] bool sharePanelShown() const { return m_sharing->panelShown(); }
    [[nodiscard]] bool updatePromptShown() const { return m_versionCheck->promptShown(); }
    [[nodiscard]] TencentOAuth *tencentOAuth() const { return m_sharing->tencentOAuth(); }

    // Loading: QQ registration, the mobile list (then the banners), the version check.
    Q_INVOKABLE void viewDidLoad();

    // The lists' pull controls, for the catalogue shown.
    Q_INVOKABLE void headerRefresh(); // page 1, replacing
    Q_INVOKABLE void footerRefresh(); // the next page, appended
    Q_INVOKABLE void changeSegment(int index); // "手游" 0, "H5dov" 1

    Q_INVOKABLE void searchTapped();
    Q_INVOKABLE void rowTapped(int index);
    Q_INVOKABLE void bannerTapped(int index);
    Q_INVOKABLE void playedTapped(int index);
    Q_INVOKABLE void clearPlayed(); // "点我清空"
    Q_INVOKABLE void playGame(const GameModel &game);

    // Sharing
    Q_INVOKABLE void share() { m_sharing->share(); }
    Q_INVOKABLE void shareClick(int tag) { m_sharing->shareClick(tag); }
    Q_INVOKABLE void removeMask() { m_sharing->removeMask(); }

    // The update prompt's buttons
    Q_INVOKABLE void updateRightNow() { m_versionCheck->updateRightNow(); }
    Q_INVOKABLE void nextUpdate() { m_versionCheck->nextUpdate(); }
    Q_INVOKABLE void cancelUpdate() { m_versionCheck->cancelUpdate(); }

Q_SIGNALS:
    void imgAryChanged();
    void pageChanged();
    void segmentIndexChanged();
    void playedViewShownChanged();
    void shareDicChanged();
    void updateDicChanged();
    void sharePanelShownChanged();
    void updatePromptShownChanged();

    void switchTab(int index);
    void pushGameDetail(const QString &gid, const QString &gameid, const QString &gamename);
    void pushH5GameDetail(const QString &gamename, const QString &gid, const QString &gameid);
    void presentPlayer(const GameModel &game);

private:
    void requestList(Segment list, bool replace, bool thenBanners);
    void requestBanners();
    void checkVersion() { m_versionCheck->checkVersion(); }
    void setPage(int page);
    void setPlayedViewShown(bool shown);

    RecordListModel *m_gameAry;
    RecordListModel *m_h5Ary;
    RecordListModel *m_playedAry;
    QVariantList m_imgAry;
    int m_page = 1;
    int m_segment = MobileGames;
    bool m_playedViewShown = false;
    HomeShare *m_sharing;
    HomeVersionCheck *m_versionCheck;
};
