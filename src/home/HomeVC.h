#pragma once

#include "HomeShare.h"
#include "HomeVersionCheck.h"
#include "app/kit/BaseVC.h"
#include "app/kit/PagedList.h"
#include "app/kit/RecordListModel.h"
#include "store/GameModel.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The home tab: both catalogues page by page, the banners and the played strip. Sharing the
// app and the version check are its own parts (`sharing`, `versionCheck`).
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
    // Whether the catalogue shown is a stored copy, for its offline bar.
    Q_PROPERTY(ShownFrom *shownFrom READ shownFrom NOTIFY segmentIndexChanged)
    Q_PROPERTY(bool playedViewShown READ playedViewShown NOTIFY playedViewShownChanged)
    Q_PROPERTY(HomeShare *sharing READ sharing CONSTANT)
    Q_PROPERTY(HomeVersionCheck *versionCheck READ versionCheck CONSTANT)

public:
    enum Segment { MobileGames = 0, H5Games = 1 };
    Q_ENUM(Segment)

    explicit HomeVC(QObject *parent = nullptr);

    [[nodiscard]] RecordListModel *gameAry() const { return m_games->rows(); }
    [[nodiscard]] RecordListModel *h5Ary() const { return m_h5Games->rows(); }
    [[nodiscard]] RecordListModel *playedAry() const { return m_playedAry; }
    [[nodiscard]] QVariantList imgAry() const { return m_imgAry; }
    [[nodiscard]] QStringList bannerPictures() const;
    // The page of the catalogue shown; a switch starts either from page 1.
    [[nodiscard]] int page() const { return shownList()->page(); }
    [[nodiscard]] int segment() const { return m_segment; }
    [[nodiscard]] ShownFrom *shownFrom() const { return shownList()->shown(); }
    [[nodiscard]] bool playedViewShown() const { return m_playedViewShown; }
    [[nodiscard]] HomeShare *sharing() const { return m_sharing; }
    [[nodiscard]] HomeVersionCheck *versionCheck() const { return m_versionCheck; }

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
    // Reads the played strip again, as a catalogue switch does: a game has ended, or the
    // list shows again, and a game played meanwhile belongs in it.
    Q_INVOKABLE void refreshPlayed();
    Q_INVOKABLE void playGame(const GameModel &game);

Q_SIGNALS:
    void imgAryChanged();
    void pageChanged();
    void segmentIndexChanged();
    void playedViewShownChanged();

    void switchTab(int index);
    void pushGameDetail(const QString &gid, const QString &gameid, const QString &gamename);
    void pushH5GameDetail(const QString &gamename, const QString &gid, const QString &gameid);
    void presentPlayer(const GameModel &game);

private:
    [[nodiscard]] PagedList *shownList() const { return m_segment == MobileGames ? m_games : m_h5Games; }
    void requestBanners();
    void readPlayed(Segment shown);
    void setPlayedViewShown(bool shown);

    PagedList *m_games;
    PagedList *m_h5Games;
    RecordListModel *m_playedAry;
    QVariantList m_imgAry;
    int m_segment = MobileGames;
    bool m_playedViewShown = false;
    HomeShare *m_sharing;
    HomeVersionCheck *m_versionCheck;
};
