// The profile screen: the header for each session state, where each menu entry leads, the
// logout alert, the cache clearing text, the customer-service link and the registration
// success picture.
#include "AccountRecords.h"
#include "AddressCatcher.h"
#include "StoredRows.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "ToastLog.h"
#include "account/LoginVCDelegate.h"
#include "account/MineVC.h"
#include "app/kit/CachedNetworkFactory.h"
#include "app/kit/OverlayCenter.h"
#include "service/AppConfig.h"
#include "store/MemoryCredentialStore.h"
#include "store/TempData.h"
#include "store/UserHelper.h"

#include <QBuffer>
#include <QFile>
#include <QNetworkDiskCache>
#include <QRegularExpression>
#include <QtTest>
#include <memory>
#include <vector>

namespace {
// Puts a picture of `bytes` bytes into the app's picture cache, as a download would.
void cachePicture(const QString &address, qsizetype bytes)
{
    // A separate cache object on the same directory as the app's factory, so the stored entry
    // counts in CachedNetworkFactory().size().
    QNetworkDiskCache cache;
    cache.setCacheDirectory(CachedNetworkFactory::directory());
    QNetworkCacheMetaData meta;
    meta.setUrl(QUrl(address));
    meta.setSaveToDisk(true);
    // Expires a day from now, so the entry is still current when the test reads the sizes.
    meta.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
    QIODevice *device = cache.prepare(meta);
    // On failure QVERIFY returns from this helper only. QTest still records the failure for the
    // calling test.
    QVERIFY(device);
    // The filler bytes are the picture. The cache also stores the entry's metadata on disk, so the
    // size it reports is somewhat larger.
    device->write(QByteArray(bytes, 'x'));
    cache.insert(device);
}

// The three header states that the profile screen shows.
enum class Session { LoggedOut, NoPhone, Phone };

void enter(Session session)
{
    if (session == Session::LoggedOut)
        return;
    // NoPhone starts the same user with an empty mobile.
    const QString mob = session == Session::Phone ? QStringLiteral("13812345678") : QString();
    UserHelper::startSession("xiaoming", userReply("xiaoming", "tok-3", mob), "pw-1");
}
} // namespace

// Lets Session be a QTest data column.
Q_DECLARE_METATYPE(Session)

class MineTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    std::unique_ptr<TestPeer> m_peer;

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("ovenda"));
        // versionText is built from this version.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    }

    void init()
    {
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
        startFreshInstall(m_env);
    }

    void headerShowsTheSession_data()
    {
        QTest::addColumn<Session>("session");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("bond");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<bool>("exitShown");
        QTest::newRow("logged out") << Session::LoggedOut << "未登录"
                                    << "未绑定"
                                    << "" << false;
        QTest::newRow("no phone") << Session::NoPhone << "xiaoming"
                                  << "未绑定"
                                  << "" << true;
        // 13812345678 is shown with its first three and last four digits, and the middle four
        // masked.
        QTest::newRow("phone") << Session::Phone << "xiaoming"
                               << "已绑定"
                               << "138****5678" << true;
    }

    void headerShowsTheSession()
    {
        QFETCH(Session, session);
        QFETCH(QString, name);
        QFETCH(QString, bond);
        QFETCH(QString, mobile);
        QFETCH(bool, exitShown);
        enter(session);
        MineVC vc;
        vc.viewWillAppear();
        QCOMPARE(vc.nameLab(), name);
        QCOMPARE(vc.bondLab(), bond);
        QCOMPARE(vc.mobileLab(), mobile);
        QCOMPARE(vc.exitBtnShown(), exitShown);
        QCOMPARE(vc.versionText(), QString("当前版本：1.0"));
    }

    void headerFollowsALoginAndABinding()
    {
        MineVC vc;
        // The screen shows logged out first. The session starts afterwards with no second
        // viewWillAppear, so the header has to follow session changes on its own.
        vc.viewWillAppear();
        enter(Session::NoPhone);
        QCOMPARE(vc.nameLab(), QString("xiaoming"));
        QVERIFY(vc.exitBtnShown());
        auto bound = *TempData::getuserdata();
        bound.mob = "13900001111";
        // Storing the session with a new mobile is enough to flip the binding line to bound.
        TempData::setuserdata(bound);
        QCOMPARE(vc.bondLab(), QString("已绑定"));
        QCOMPARE(vc.mobileLab(), QString("139****1111"));
    }

    void menuEntries_data()
    {
        QTest::addColumn<Session>("session");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QStringList>("toasts");
        const QString none;
        const QStringList quiet;
        // These five entries behave the same in every session state.
        for (Session session : {Session::LoggedOut, Session::NoPhone, Session::Phone}) {
            const char *tag = session == Session::LoggedOut ? "logged out"
                              : session == Session::NoPhone ? "no phone"
                                                            : "phone";
            // The wallet entry only shows a toast, whatever the session.
            QTest::addRow("wallet, %s", tag)
                << session << "to_wallet" << none << QStringList{"钱包功能即将推出，请耐心等待"};
            QTest::addRow("my gift packs, %s", tag) << session << "to_myGift"
                                                    << "pushMyGift" << quiet;
            QTest::addRow("download manager, %s", tag) << session << "to_downloads"
                                                       << "pushDownloadManager" << quiet;
            QTest::addRow("gift claiming, %s", tag) << session << "to_getGift"
                                                    << "pushGetGift" << quiet;
            QTest::addRow("feedback, %s", tag) << session << "to_suggest"
                                               << "pushSuggest" << quiet;
        }
        QTest::newRow("change, logged out")
            << Session::LoggedOut << "to_change" << none << QStringList{"您还未登录账号，请先登录在修改密码！"};
        QTest::newRow("change, logged in") << Session::Phone << "to_change"
                                           << "pushChangePsd" << quiet;
        QTest::newRow("bind, logged out")
            << Session::LoggedOut << "to_bond" << none << QStringList{"您还未登录账号，请先登录在绑定手机号！"};
        QTest::newRow("bind, no phone") << Session::NoPhone << "to_bond"
                                        << "pushBondPhone" << quiet;
        QTest::newRow("bind, phone") << Session::Phone << "to_bond" << none
                                     << QStringList{"您已绑定手机号！无需重新绑定"};
        QTest::newRow("name, logged out") << Session::LoggedOut << "to_login"
                                          << "presentLogin" << quiet;
        // Tapping the name while logged in does nothing at all.
        QTest::newRow("name, logged in") << Session::NoPhone << "to_login" << none << quiet;
    }

    void menuEntries()
    {
        QFETCH(Session, session);
        QFETCH(QString, entry);
        QFETCH(QString, signal);
        QFETCH(QStringList, toasts);
        enter(session);
        MineVC vc;
        const QStringList signalNames{"presentLogin", "pushChangePsd", "pushBondPhone",      "pushMyGift",
                                      "pushGetGift",  "pushSuggest",   "pushDownloadManager"};
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const QString &name : signalNames)
            spies.push_back(std::make_unique<QSignalSpy>(&vc, QByteArray("2" + name.toLatin1() + "()").constData()));
        ToastLog shown;
        // Entries are called by name, so each one must be invokable on MineVC.
        QVERIFY(QMetaObject::invokeMethod(&vc, entry.toLatin1().constData()));
        for (qsizetype i = 0; i < signalNames.size(); ++i)
            QCOMPARE(spies.at(i)->size(), signalNames.at(i) == signal ? 1 : 0);
        QCOMPARE(shown.texts, toasts);
        // No menu entry talks to the service.
        QVERIFY(m_peer->nothingMoreArrives());
        QVERIFY(m_peer->requests.isEmpty());
    }

    void logoutAsksThenResetsTheHeaderInOneStep_data()
    {
        QTest::addColumn<int>("action");
        // Action 0 is the first alert button and 1 the second, in the order alertActions lists
        // them.
        QTest::newRow("取消") << 0;
        QTest::newRow("确认") << 1;
    }

    void logoutAsksThenResetsTheHeaderInOneStep()
    {
        QFETCH(int, action);
        OverlayCenter overlays;
        enter(Session::Phone);
        MineVC vc;
        vc.viewWillAppear();
        // Snapshot used to show that a cancelled logout leaves the row untouched.
        const QStringList row = userRows();
        // This only opens the alert. Nothing changes until an action is chosen.
        vc.exitAccount();
        QVERIFY(overlays.alertVisible());
        QCOMPARE(overlays.alertTitle(), QString("提示"));
        QCOMPARE(overlays.alertMessage(), QString("确认退出吗？"));
        QCOMPARE(overlays.alertActions(), (QStringList{"取消", "确认"}));
        QSignalSpy header(&vc, &MineVC::headerChanged);

        overlays.chooseAlertAction(action);

        QVERIFY(!overlays.alertVisible());
        if (action == 0) {
            // Cancelling emits no header change at all.
            QCOMPARE(header.size(), 0);
            QCOMPARE(vc.nameLab(), QString("xiaoming"));
            QVERIFY(TempData::getuserdata());
            QCOMPARE(userRows(), row);
            QVERIFY(CredentialStore::shared().readAndWait("xiaoming").ok);
        } else {
            QCOMPARE(vc.nameLab(), QString("未登录"));
            QCOMPARE(vc.bondLab(), QString("未绑定"));
            QCOMPARE(vc.mobileLab(), QString());
            QVERIFY(!vc.exitBtnShown());
            QVERIFY(!TempData::getuserdata());
            // The name stays for the login screen; the automatic login and the secrets go.
            QCOMPARE(userRows(), QStringList{"xiaoming|13812345678|8999||7|0|"});
            QVERIFY(!CredentialStore::shared().readAndWait("xiaoming").ok);
        }
        QVERIFY(m_peer->nothingMoreArrives());
        QVERIFY(m_peer->requests.isEmpty());
    }

    void cleanText_data()
    {
        QTest::addColumn<float>("megabytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("2.5 MB") << 2.5f << "清理缓存(2.50M)";
        // Below 1 MB the size is shown in K: 0.5 × 1024 = 512.00K.
        QTest::newRow("half a megabyte") << 0.5f << "清理缓存(512.00K)";
        QTest::newRow("empty") << 0.0f << "清理缓存(0.00K)";
        // At exactly 1 MB the unit switches to M.
        QTest::newRow("exactly 1 MB") << 1.0f << "清理缓存(1.00M)";
        // 1023.5 / 1024 MB is 1023.5 K, still below the switch, so it is shown in K with two
        // decimals.
        QTest::newRow("just under 1 MB") << 1023.5f / 1024 << "清理缓存(1023.50K)";
    }

    void cleanText()
    {
        QFETCH(float, megabytes);
        QFETCH(QString, text);
        QCOMPARE(MineVC::cleanText(megabytes), text);
    }

    void cleaningEmptiesThePictureCacheAndTellsWhatWasFreed()
    {
        enter(Session::Phone);
        DBHelper db;
        // A played-game row that cleaning must leave in place.
        PlayedH5Games(db).insertH5Game("气泡射手", "http://h/b.html", "http://h/b.png");
        db.close();
        // 3 × 512 × 1024 = 1,572,864 bytes, i.e. 1.5 MB, split into 524,288 and 1,048,576 bytes.
        const qsizetype payload = 3 * 512 * 1024;
        cachePicture("http://127.0.0.1:1/a.png", payload / 3);
        cachePicture("http://127.0.0.1:1/b.png", payload - payload / 3);
        // At least the payload, since each entry also carries its metadata.
        QVERIFY(CachedNetworkFactory().size() >= payload);
        MineVC vc;
        ToastLog shown;

        vc.to_clean();

        QCOMPARE(shown.texts.size(), 1);
        const auto match = QRegularExpression("^清理缓存\\((\\d+\\.\\d\\d)M\\)$").match(shown.texts.first());
        QVERIFY2(match.hasMatch(), qPrintable(shown.texts.first()));
        const double freed = match.captured(1).toDouble();
        // The freed amount is read from the toast. It is the 1.5 MB of pictures plus their stored
        // metadata, which keeps it below 1.6.
        QVERIFY2(freed >= 1.5 && freed < 1.6, qPrintable(shown.texts.first())); // the pictures and their headers
        QCOMPARE(CachedNetworkFactory().size(), 0);
        // Nothing else is cleared.
        QVERIFY(TempData::getuserdata());
        QCOMPARE(playedGames().size(), 1);

        // A second clean finds nothing left and reports 0.00K.
        vc.to_clean();
        QCOMPARE(shown.texts.last(), QString("清理缓存(0.00K)"));
    }

    void customerServiceOpensTheQQChat()
    {
        AppConfig config = AppConfig::current();
        // This number goes into the uin parameter of the mqq address.
        config.serviceQQ = "123456789";
        AppConfig::setCurrent(config);
        // Catches addresses with the mqq scheme, so opening one succeeds and is recorded.
        AddressCatcher catcher({"mqq"});
        ToastLog shown;
        MineVC vc;
        vc.to_service();
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl("mqq://im/chat?chat_type=wpa&uin=123456789&version=1&src_type=web")});
        // A successful open shows no toast.
        QCOMPARE(shown.texts, QStringList());
    }

    void customerServiceSaysSoWhenNothingOpensTheChat()
    {
        // Nothing here handles the QQ address: the offscreen platform opens no address.
        ToastLog shown;
        MineVC vc;
        vc.to_service();
        QCOMPARE(shown.texts, QStringList{"无法打开QQ，请安装QQ后再联系客服"});
    }

    void registrationSuccessPictureUntilItsClosingArea()
    {
        MineVC vc;
        QSignalSpy shownChanges(&vc, &MineVC::successImgShownChanged);
        LoginVCDelegate &asDelegate = vc;
        // MineVC is used through its delegate interface, the way a login screen calls it.
        asDelegate.registerSuccess();
        QVERIFY(vc.successImgShown());
        asDelegate.registerFailed(); // nothing to show for that
        QVERIFY(vc.successImgShown());
        vc.close();
        QVERIFY(!vc.successImgShown());
        // Exactly two changes: shown on registerSuccess and hidden on close.
        QCOMPARE(shownChanges.size(), 2);
        // qobject_cast to an interface type works only when the class declares that interface with
        // Q_INTERFACES.
        QCOMPARE(qobject_cast<LoginVCDelegate *>(static_cast<QObject *>(&vc)), &asDelegate);
    }

    void compactLayoutOnlyOnA320By480Screen_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<bool>("compact");
        // Only the exact 320×480 size is compact. A taller screen, or the same size turned
        // sideways, is not.
        QTest::newRow("320 × 480") << QSizeF(320, 480) << true;
        QTest::newRow("320 × 568") << QSizeF(320, 568) << false;
        QTest::newRow("375 × 667") << QSizeF(375, 667) << false;
        QTest::newRow("480 × 320") << QSizeF(480, 320) << false;
    }

    void compactLayoutOnlyOnA320By480Screen()
    {
        QFETCH(QSizeF, screen);
        QFETCH(bool, compact);
        QCOMPARE(MineVC::isCompact(screen), compact);
    }
};

QTEST_MAIN(MineTest)
#include "tst_mine.moc"
