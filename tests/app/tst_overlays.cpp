// Toast geometry and lifetime, the shared status overlay, alerts, and the QQ result alerts.
#include "RecordingSocialBackend.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "app/kit/OverlayCenter.h"
#include "app/kit/ToastList.h"
#include "app/platform/ToolClass.h"
#include "app/social/QQApiInterface.h"
#include "app/social/WXApi.h"
#include "service/ServerController.h"

#include <QFont>
#include <QFontMetricsF>
#include <QtTest>

// Every test function shares this one TestEnvironment, made with the test object. Each test that
// needs overlays builds its own OverlayCenter, so what the static ToolClass, ServerController and
// QQApiInterface calls raise is read back from the OverlayCenter made just before them.
class OverlaysTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;

private Q_SLOTS:
    void toastGeometry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("centred");
        QTest::newRow("short, bottom") << QStringLiteral("领取成功") << false;
        QTest::newRow("short, centred") << QStringLiteral("领取成功") << true;
        // Three copies of the long text are far wider than 300 points at the toast font, so this
        // row has to wrap onto several lines.
        QTest::newRow("wraps past 300 points")
            << QStringLiteral("获取网络数据失败，请检查您的网络").repeated(3) << false;
    }

    void toastGeometry()
    {
        QFETCH(QString, text);
        QFETCH(bool, centred);
        const QSizeF screen(375, 667);
        const auto toast = ToastList::layout(text, screen, centred);
        const QSizeF measured = ToastList::measure(text);

        // The box is the measured text plus 10 points on each side and 5 above and below. For
        // example, text measured at 68×20 gives an 88×30 box, with the text at (10, 5).
        QCOMPARE(toast.box.size(), QSizeF(measured.width() + 20, measured.height() + 10));
        QCOMPARE(toast.textRect, QRectF(10, 5, measured.width(), measured.height()));
        // The box is centred across the width. For example, with that 88-point box, x = (375 − 68
        // − 20) / 2 = 143.5.
        QCOMPARE(toast.box.x(), (screen.width() - measured.width() - 20) / 2);
        if (centred)
            QCOMPARE(toast.box.center().y(), screen.height() / 2);
        else
            QCOMPARE(toast.box.y(), screen.height() - 100);

        // This font is measured on its own, apart from ToastList::measure. It checks that the
        // measured width never passes 300 and that the height grows when the unwrapped text would
        // pass 300. The two-line check allows one pixel of slack.
        QFont font(QStringLiteral("HelveticaNeue"));
        font.setPixelSize(17);
        const qreal lineHeight = QFontMetricsF(font).height();
        QVERIFY(measured.width() <= 300);
        if (QFontMetricsF(font).horizontalAdvance(text) > 300)
            QVERIFY2(measured.height() >= 2 * lineHeight - 1, "a long text wraps and the box grows");
        else
            QVERIFY(measured.height() < 2 * lineHeight);
    }

    void toastsOverlapEachOnItsOwnClock()
    {
        ToastList toasts;
        // About the fade's own duration: the pause is a fifth of it, the waits five times it.
        constexpr int Margin = 5;
        // The second toast comes a fifth of a fade later. The first must then leave within five
        // fades while the second stays, so each toast's own timer ends it, not the time of the
        // latest show.
        toasts.show(QStringLiteral("一"), false);
        QTest::qWait(ToastList::FadeMs / Margin);
        toasts.show(QStringLiteral("二"), false);
        QCOMPARE(toasts.rowCount(), 2);
        QCOMPARE(toasts.toasts().at(0).box.y(), toasts.toasts().at(1).box.y()); // drawn over each other
        QTRY_COMPARE_WITH_TIMEOUT(toasts.rowCount(), 1, Margin * ToastList::FadeMs);
        QCOMPARE(toasts.toasts().constFirst().text, QStringLiteral("二"));
        QTRY_COMPARE_WITH_TIMEOUT(toasts.rowCount(), 0, Margin * ToastList::FadeMs);
    }

    void messageRequestsReachTheToastList()
    {
        OverlayCenter overlays;
        // showMessage puts its toast at the bottom, y 567. showMessage1 puts its toast higher,
        // since it is centred.
        ToolClass::showMessage(QStringLiteral("底部"));
        ToolClass::showMessage1(QStringLiteral("居中"));
        QCOMPARE(overlays.toasts()->rowCount(), 2);
        QCOMPARE(overlays.toasts()->toasts().at(0).box.y(), 667.0 - 100);
        QVERIFY(overlays.toasts()->toasts().at(1).box.y() < 667.0 - 100);
    }

    void overlappingRequestsShareOneOverlay()
    {
        TestPeer peer;
        QVERIFY(peer.listen());
        TestEnvironment::useService(peer.url(), 5000);
        peer.respond(QStringLiteral("getversion"), TestPeer::Response::ok(QJsonObject{}));
        // getversion is answered at once, but sharejson is held until release(), so two requests
        // are in flight together.
        peer.respond(QStringLiteral("sharejson"), TestPeer::Response::ok(QJsonObject{}).heldBack());
        OverlayCenter overlays;
        int done = 0;
        const auto count = [&done](const QJsonValue &) { ++done; };
        ServerController::getVersion(nullptr, count, [](const QString &) {});
        ServerController::getShare(nullptr, count, [](const QString &) {});
        // Both requests raise the same status overlay, so it is visible once with the loading
        // text.
        QVERIFY(overlays.statusVisible());
        QCOMPARE(overlays.statusText(), QStringLiteral("加载中..."));
        QTRY_COMPARE(done, 1);
        QVERIFY2(!overlays.statusVisible(), "the first completion hides the one overlay");
        // Release only after the held request has reached the peer, or release() would find
        // nothing to let go.
        QTRY_COMPARE(peer.requests.size(), 2);
        peer.release();
        QTRY_COMPARE(done, 2);
        QVERIFY(!overlays.statusVisible());
    }

    void alertsComeOneAtATimeWithActionsInOrder()
    {
        OverlayCenter overlays;
        QList<int> chosen;
        // Alerts queue: the second waits until the first is answered. Each callback gets the index
        // chosen, and the second adds 10, so the expected list {1, 10} shows both the order and
        // the index.
        ToolClass::alert(QStringLiteral("提示"), QStringLiteral("第一"),
                         {QStringLiteral("取消"), QStringLiteral("确定")},
                         [&chosen](int index) { chosen.append(index); });
        ToolClass::alert(QString(), QStringLiteral("第二"), {QStringLiteral("确定")},
                         [&chosen](int index) { chosen.append(10 + index); });
        QVERIFY(overlays.alertVisible());
        QCOMPARE(overlays.alertMessage(), QStringLiteral("第一"));
        QCOMPARE(overlays.alertActions(), QStringList({QStringLiteral("取消"), QStringLiteral("确定")}));
        overlays.chooseAlertAction(1);
        QCOMPARE(overlays.alertMessage(), QStringLiteral("第二"));
        overlays.chooseAlertAction(0);
        QVERIFY(!overlays.alertVisible());
        QCOMPARE(chosen, QList<int>({1, 10}));
    }

    void qqResultCodesBecomeAlerts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message"); // empty: no alert
        // Codes −1 through 6 each have a message, and 3, 4 and 5 share one. Code 0, meaning sent,
        // and codes outside that range raise no alert.
        QTest::newRow("-1") << -1 << QStringLiteral("发送失败");
        QTest::newRow("0 sent") << 0 << QString();
        QTest::newRow("1") << 1 << QStringLiteral("未安装手Q");
        QTest::newRow("2") << 2 << QStringLiteral("API接口不支持");
        QTest::newRow("3") << 3 << QStringLiteral("发送参数错误");
        QTest::newRow("4") << 4 << QStringLiteral("发送参数错误");
        QTest::newRow("5") << 5 << QStringLiteral("发送参数错误");
        QTest::newRow("6") << 6 << QStringLiteral("App未注册");
        QTest::newRow("7 unknown") << 7 << QString();
        QTest::newRow("-2 unknown") << -2 << QString();
    }

    void qqResultCodesBecomeAlerts()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        auto backend = std::make_unique<RecordingSocialBackend>();
        backend->qqResult = code;
        RecordingSocialBackend *recorder = backend.get();
        SocialBackend::install(std::move(backend));
        OverlayCenter overlays;

        const auto news = QQApiNewsObject::objectWithURL(QStringLiteral("http://h/d"), QStringLiteral("t"),
                                                         QStringLiteral("d"), QStringLiteral("http://h/i.png"));
        // The recording backend returns the code set on it. sendReqAndReport must hand that code
        // back unchanged, after exactly one send.
        QCOMPARE(QQApiInterface::sendReqAndReport(SendMessageToQQReq::reqWithContent(news)), code);
        QCOMPARE(recorder->qqSends.size(), 1);
        QCOMPARE(overlays.alertVisible(), !message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(overlays.alertTitle(), QStringLiteral("Error"));
            QCOMPARE(overlays.alertMessage(), message);
            QCOMPARE(overlays.alertActions(), QStringList{QStringLiteral("取消")});
            // The alert is dismissed here so no alert carries over to the next row.
            overlays.chooseAlertAction(0);
        }
        // The backend is removed so later tests start with none installed.
        SocialBackend::install(nullptr);
    }

    void desktopHasNeitherApp()
    {
        SocialBackend::install(nullptr);
        QVERIFY(!WXApi::isWXAppInstalled());
        QVERIFY(!WXApi::isWXAppSupportApi());
        // With no backend, sendReq returns 1, the same code the table maps to "未安装手Q".
        QCOMPARE(QQApiInterface::sendReq({}), 1);
    }
};

QTEST_MAIN(OverlaysTest)
#include "tst_overlays.moc"
