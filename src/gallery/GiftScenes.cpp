/*
 * Builds the gallery scenes for the gift packs, my gift packs, feedback and download manager
 * screens. Each prepare lambda runs on a launched app. It pushes an account module view on the
 * profile tab through pushOnMineTab, then fills fields or calls the page's view controller. Some
 * scenes first log in the demo account or claim codes through the service. settleMs sets how long
 * the picture waits after preparing, and several scenes are appended again through onSmallPhone
 * with a 320 × 480 caption.
 */
#include "GalleryScenes.h"
#include "StalledFileServer.h"

#include "app/kit/FileDownloads.h"
#include "app/kit/Navigator.h"
#include "service/AppConfig.h"
#include "service/HTTP.h"
#include "service/ServerController.h"
#include "store/TempData.h"
#include "store/UserModel.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantMap>

namespace {
// Pushes `view` of the account module on the profile tab, as its entries do.
QQuickItem *pushOnMineTab(const GalleryStage &stage, const char *view)
{
    // Tab 3 and the item named stack3 go together: the page is pushed on that tab's own stack.
    stage.selectTab(3);
    QQuickItem *stack = stage.find(QStringLiteral("stack3"));
    QQmlEngine *engine = qmlEngine(stage.mainView);
    if (!stack || !engine)
        return nullptr;
    // The component is parented to the stack, so it lives as long as the stack. Its source is
    // built in memory, for example "import Ovenda.Account\nGetGiftView {}".
    auto *component = new QQmlComponent(engine, stack);
    component->setData(QByteArray("import Ovenda.Account\n") + view + " {}", QUrl());
    const QVariantMap properties{{QStringLiteral("navigator"), QVariant::fromValue(stage.navigator())}};
    QVariant page;
    // Calls the stack's QML push with the component and the initial properties. The returned page
    // comes back in a QVariant, and it converts to null when push gave no item.
    QMetaObject::invokeMethod(stack, "push", Q_RETURN_ARG(QVariant, page),
                              Q_ARG(QVariant, QVariant::fromValue(component)), Q_ARG(QVariant, properties));
    GalleryStage::wait(400); // the push transition
    return page.value<QQuickItem *>();
}

QObject *vcOf(QQuickItem *page)
{
    return page ? page->property("vc").value<QObject *>() : nullptr;
}

// The service's demo account as the session user, as after logging in.
void logInDemo()
{
    // Blocks until the login reply arrives. On an empty reply the session user is left as it was.
    const auto reply = ServerController::synchronousLogin(QStringLiteral("demo"), QStringLiteral("demo1234"));
    if (reply)
        TempData::setuserdata(UserModel::modelWithDict(reply->value(QLatin1String("data")).toObject()));
}

void claim(const QString &cardid, const QString &gameid)
{
    // Without a session user nothing is sent, but the 300 ms wait still happens. No context or
    // handlers are passed, so the wait is what gives the claim time to finish before the next
    // step.
    const auto user = TempData::getuserdata();
    if (user)
        ServerController::getGift(QStringLiteral("2"), user->username, user->token, cardid, gameid, nullptr, {}, {});
    GalleryStage::wait(300);
}

void typeInto(QQuickItem *page, const QString &field, const QString &text)
{
    // Sets the text on every child with that object name, so a field drawn in more than one place
    // gets the same text.
    for (QQuickItem *item : page->findChildren<QQuickItem *>(field))
        item->setProperty("text", text);
}

QString longFeedback()
{
    // The sentence is 22 characters, so five repeats (110) are too few and six give 132
    // characters.
    QString text;
    while (text.size() < 130)
        text += QStringLiteral("游戏礼包领取后兑换码无法使用，希望尽快处理。");
    return text;
}
} // namespace

QList<GalleryScene> giftScenes()
{
    QList<GalleryScene> scenes;
    GalleryScene list{QStringLiteral("gifts"), QStringLiteral("游戏礼包: every game's gift packs")};
    list.prepare = [](const GalleryStage &stage) { pushOnMineTab(stage, "GetGiftView"); };
    list.settleMs = 1500;
    scenes.append(list);
    scenes.append(list.onSmallPhone(QStringLiteral("游戏礼包 on a 320 × 480 phone")));

    GalleryScene search{QStringLiteral("gifts-search"), QStringLiteral("游戏礼包: a search by game name")};
    search.prepare = [](const GalleryStage &stage) {
        QQuickItem *page = pushOnMineTab(stage, "GetGiftView");
        GalleryStage::wait(800);
        // The field gets the query only so the picture shows it; searchClick is what runs the
        // search.
        typeInto(page, QStringLiteral("searchField"), QStringLiteral("星"));
        QMetaObject::invokeMethod(vcOf(page), "searchClick", Q_ARG(QString, QStringLiteral("星")));
    };
    search.settleMs = 1500;
    scenes.append(search);

    GalleryScene claimed{QStringLiteral("gifts-claimed"), QStringLiteral("游戏礼包: a claim shows its code")};
    claimed.prepare = [](const GalleryStage &stage) {
        logInDemo();
        QQuickItem *page = pushOnMineTab(stage, "GetGiftView");
        GalleryStage::wait(1000);
        // Claims the first gift in the list. The login before the push makes the demo account the
        // page's session user.
        QMetaObject::invokeMethod(vcOf(page), "get", Q_ARG(int, 0));
    };
    claimed.settleMs = 600;
    scenes.append(claimed);

    GalleryScene mine{QStringLiteral("my-gifts"),
                      QStringLiteral("我的礼包: two codes, one past its date (the phone's date 2027-04-15)")};
    mine.prepare = [](const GalleryStage &stage) {
        logInDemo();
        // Both codes are claimed by card id with an empty game id before the page opens, so
        // MyGiftView lists them. Pinning today keeps which code is past its date the same in every
        // run.
        claim(QStringLiteral("5001"), QString());
        claim(QStringLiteral("5002"), QString());
        QQuickItem *page = pushOnMineTab(stage, "MyGiftView");
        if (QObject *vc = vcOf(page))
            vc->setProperty("today", QDate(2027, 4, 15));
    };
    mine.settleMs = 1500;
    scenes.append(mine);

    GalleryScene feedback{QStringLiteral("feedback"), QStringLiteral("意见反馈: empty, with its placeholder")};
    feedback.prepare = [](const GalleryStage &stage) { pushOnMineTab(stage, "SuggestView"); };
    scenes.append(feedback);
    scenes.append(feedback.onSmallPhone(QStringLiteral("意见反馈 on a 320 × 480 phone")));

    GalleryScene filled{QStringLiteral("feedback-filled"), QStringLiteral("意见反馈: filled in, with the room left")};
    filled.prepare = [](const GalleryStage &stage) {
        QQuickItem *page = pushOnMineTab(stage, "SuggestView");
        typeInto(page, QStringLiteral("qqText"), QStringLiteral("10001"));
        typeInto(page, QStringLiteral("phoneText"), QStringLiteral("13800138000"));
        typeInto(page, QStringLiteral("contentText"), QStringLiteral("希望增加更多H5小游戏，\n礼包也请多一些。"));
    };
    scenes.append(filled);

    GalleryScene tooLong{QStringLiteral("feedback-too-long"),
                         QStringLiteral("意见反馈: a text too long to send, after 提交")};
    tooLong.prepare = [](const GalleryStage &stage) {
        QQuickItem *page = pushOnMineTab(stage, "SuggestView");
        typeInto(page, QStringLiteral("qqText"), QStringLiteral("10001"));
        // Typing into the field does not submit, so the same 132-character text is also passed
        // straight to submitSuggest.
        typeInto(page, QStringLiteral("contentText"), longFeedback());
        QMetaObject::invokeMethod(vcOf(page), "submitSuggest", Q_ARG(QString, QStringLiteral("10001")),
                                  Q_ARG(QString, QString()), Q_ARG(QString, longFeedback()));
    };
    tooLong.settleMs = 500;
    scenes.append(tooLong);

    GalleryScene downloads{QStringLiteral("download-manager"),
                           QStringLiteral("下载管理: one download running at 40 %, one paused, one finished")};
    downloads.prepare = [](const GalleryStage &stage) {
        // The server is made once per process and parented to the application, so every run of
        // this scene reuses it. Its file is 2,500,000 bytes, of which 0.4 (1,000,000 bytes) are
        // sent, which holds each download at 40 %.
        static auto *stalled = [] {
            auto *made = new StalledFileServer(2500 * 1000, 0.4);
            made->setParent(QCoreApplication::instance());
            return made;
        }();
        FileDownloads &files = FileDownloads::shared();
        files.start(QStringLiteral("1001"), stalled->url(QStringLiteral("xingchen-huanxiang.apk")));
        files.start(QStringLiteral("1002"), stalled->url(QStringLiteral("longyuan-baye.apk")));
        // The service's own package, which arrives whole.
        files.start(QStringLiteral("1003"),
                    AppConfig::current().serviceUrl.resolved(QUrl(QStringLiteral("/packages/1003.apk"))));
        // Both stalled downloads have been started before 1002 is paused. If find does not know
        // the id, nothing is paused.
        GalleryStage::wait(1200);
        if (FileDownload *paused = files.find(QStringLiteral("1002")))
            paused->pause();
        pushOnMineTab(stage, "DownloadManagerView");
    };
    downloads.settleMs = 1200;
    scenes.append(downloads);
    scenes.append(downloads.onSmallPhone(QStringLiteral("下载管理 on a 320 × 480 phone")));
    return scenes;
}
