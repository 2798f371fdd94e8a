// The keys every window shares and the focus mark: Tab shows the mark around the control it
// reaches, Enter and Space press it as a screen reader would, the arrow keys and Page Up /
// Page Down move in a list and turn the banner, and the focused control is scrolled into
// view. Toasts are read out by screen readers, after they have gone too; an alert reads as
// an alert, takes the keyboard and gives it back.
#include "HeardNotifications.h"
#include "QmlScene.h"
#include "TestEnvironment.h"
#include "app/kit/OverlayCenter.h"
#include "app/platform/ToolClass.h"

#include <QAccessible>
#include <QQmlEngine>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)

namespace {
// Forty rows in a list 300 high, a banner of three pictures under it, and the window's layers.
const QByteArray Scene = R"(
import QtQuick
import Ovenda.Kit
Item {
    id: root
    property int pressed: -1
    ListView {
        id: list
        objectName: "list"
        enabled: !OverlayCenter.alertVisible // as a window keeps the keyboard in its alert
        width: parent.width; height: 300
        clip: true
        model: 40
        delegate: Rectangle {
            id: row
            required property int index
            width: ListView.view.width; height: 50
            color: "white"
            MouseArea {
                objectName: "row" + row.index
                anchors.fill: parent
                onClicked: root.pressed = row.index
                activeFocusOnTab: true
                Accessible.role: Accessible.ListItem
                Accessible.name: "row " + row.index
                Accessible.onPressAction: root.pressed = row.index
            }
        }
    }
    BannerCarousel {
        objectName: "banner"
        enabled: !OverlayCenter.alertVisible
        y: 320; width: parent.width; height: 150
        interval: 3600000
        pictures: ["", "", ""]
    }
    OverlayLayer { anchors.fill: parent; z: 1000 }
    KeyboardLayer { anchors.fill: parent; z: 2000 }
}
)";

// What a screen reader is told about an item: its role, name and description.
struct Heard
{
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    bool operator==(const Heard &) const = default;
};
Heard heard(QQuickItem *item)
{
    QAccessibleInterface *element = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    if (!element)
        return {};
    return {element->role(), element->text(QAccessible::Name), element->text(QAccessible::Description)};
}
} // namespace

class KeyboardKitTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    QQmlEngine m_engine;
    std::unique_ptr<QmlScene> m_scene;

    QQuickWindow *window() const { return m_scene->window(); }
    QQuickItem *focused() const { return window()->activeFocusItem(); }
    QString focusedName() const
    {
        QAccessibleInterface *element = focused() ? QAccessible::queryAccessibleInterface(focused()) : nullptr;
        return element ? element->text(QAccessible::Name) : QString();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const { QTest::keyClick(window(), key, modifiers); }
    // The focused row lies wholly inside the list's view.
    bool focusedRowInView() const
    {
        QQuickItem *list = m_scene->find(QStringLiteral("list"));
        const QRectF box = focused()->mapRectToItem(list, QRectF(0, 0, focused()->width(), focused()->height()));
        return box.top() >= 0 && box.bottom() <= list->height();
    }

private Q_SLOTS:
    void initTestCase() { m_engine.addImportPath(QStringLiteral("qrc:/")); }

    void init()
    {
        m_scene = std::make_unique<QmlScene>(&m_engine);
        QVERIFY(m_scene->load(Scene));
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }
    void cleanup() { m_scene.reset(); }

    void tabShowsTheMarkAroundTheControlItReaches()
    {
        QQuickItem *mark = m_scene->find(QStringLiteral("focusMark"));
        QVERIFY(mark);
        QVERIFY(!mark->isVisible());
        QCOMPARE(m_scene->grab().pixelColor(1, 25), QColor(Qt::white));

        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("row 0"));
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("row 1"));
        QVERIFY(mark->isVisible());
        // Two points outside the row all round, but within the window, in the mark's own colour.
        QCOMPARE(QRectF(mark->position(), mark->size()), QRectF(0, 48, 375, 54));
        const QImage shot = m_scene->grab();
        QCOMPARE(shot.pixelColor(187, 101), QColor(QStringLiteral("#1a5fd0")));
        QCOMPARE(shot.pixelColor(187, 48), QColor(QStringLiteral("#1a5fd0")));
        QCOMPARE(shot.pixelColor(0, 75), QColor(QStringLiteral("#1a5fd0")));
        QCOMPARE(shot.pixelColor(374, 75), QColor(QStringLiteral("#1a5fd0")));
        QCOMPARE(shot.pixelColor(187, 75), QColor(Qt::white)); // the row itself is not covered

        press(Qt::Key_Backtab);
        QCOMPARE(focusedName(), QStringLiteral("row 0"));
        QCOMPARE(mark->y(), 0.0); // held inside the window
    }

    void enterAndSpacePressTheFocusedControl_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void enterAndSpacePressTheFocusedControl()
    {
        QFETCH(int, key);
        press(Qt::Key_Tab);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QCOMPARE(m_scene->root()->property("pressed").toInt(), -1);
        press(Qt::Key(key));
        QCOMPARE(m_scene->root()->property("pressed").toInt(), 2);
    }

    void tabScrollsTheFocusedRowIntoView()
    {
        QQuickItem *list = m_scene->find(QStringLiteral("list"));
        for (int i = 0; i < 8; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("row 7"));
        QCOMPARE(list->property("contentY").toReal(), 100.0); // rows 2 to 7 show
        QVERIFY(focusedRowInView());
    }

    void arrowsAndPagesMoveInTheListAndKeepTheFocusInView()
    {
        QQuickItem *list = m_scene->find(QStringLiteral("list"));
        press(Qt::Key_Tab);
        for (int i = 0; i < 8; ++i)
            press(Qt::Key_Down);
        QCOMPARE(focusedName(), QStringLiteral("row 8"));
        QVERIFY(list->property("contentY").toReal() > 0);
        QVERIFY(focusedRowInView());
        press(Qt::Key_Up);
        QCOMPARE(focusedName(), QStringLiteral("row 7"));
        QVERIFY(focusedRowInView());

        // Rows 3 to 8 show; a page is the list's height, and the focus goes to the top row.
        QCOMPARE(list->property("contentY").toReal(), 150.0);
        press(Qt::Key_PageDown);
        QCOMPARE(list->property("contentY").toReal(), 450.0);
        QCOMPARE(focusedName(), QStringLiteral("row 9"));
        press(Qt::Key_PageUp);
        QCOMPARE(list->property("contentY").toReal(), 150.0);
        QCOMPARE(focusedName(), QStringLiteral("row 3"));
        press(Qt::Key_PageUp);
        QCOMPARE(list->property("contentY").toReal(), 0.0);
        QCOMPARE(focusedName(), QStringLiteral("row 0"));
    }

    void arrowsTurnTheBannerAndTheFocusFollowsThePicture()
    {
        QQuickItem *carousel = m_scene->find(QStringLiteral("carouselPath"));
        QVERIFY(carousel);
        for (int i = 0; i < 60 && !focusedName().startsWith(QStringLiteral("横幅")); ++i)
            press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("横幅 1/3"));
        press(Qt::Key_Right);
        QCOMPARE(carousel->property("currentIndex").toInt(), 1);
        QCOMPARE(focusedName(), QStringLiteral("横幅 2/3"));
        press(Qt::Key_Left);
        press(Qt::Key_Left);
        QCOMPARE(carousel->property("currentIndex").toInt(), 2);
        QCOMPARE(focusedName(), QStringLiteral("横幅 3/3"));
        // Only the picture shown is on Tab's way.
        press(Qt::Key_Tab);
        QVERIFY(!focusedName().startsWith(QStringLiteral("横幅")));
    }

    // The banner holds still while the keyboard is on it, so Enter opens the picture the
    // mark is around, and turns again once the keyboard has gone on.
    void theBannerHoldsStillUnderTheKeyboard()
    {
        QObject *timer = m_scene->root()->findChild<QObject *>(QStringLiteral("carouselTimer"));
        QVERIFY(timer);
        QVERIFY(timer->property("running").toBool());
        for (int i = 0; i < 60 && !focusedName().startsWith(QStringLiteral("横幅")); ++i)
            press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("横幅 1/3"));
        QVERIFY(!timer->property("running").toBool());
        press(Qt::Key_Right);
        QCOMPARE(focusedName(), QStringLiteral("横幅 2/3"));
        QVERIFY(!timer->property("running").toBool());
        press(Qt::Key_Tab);
        QVERIFY(timer->property("running").toBool());
    }

    // However the banner turns (a swipe, a screen reader's scroll), the keyboard stays on the
    // picture shown, never on one gone from view.
    void theKeyboardFollowsThePictureShown()
    {
        QQuickItem *carousel = m_scene->find(QStringLiteral("carouselPath"));
        for (int i = 0; i < 60 && !focusedName().startsWith(QStringLiteral("横幅")); ++i)
            press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("横幅 1/3"));
        QMetaObject::invokeMethod(carousel, "incrementCurrentIndex");
        QCOMPARE(carousel->property("currentIndex").toInt(), 1);
        QCOMPARE(focusedName(), QStringLiteral("横幅 2/3"));
    }

    // Asked for less motion, the banner never turns by itself.
    void theBannerHoldsStillWhenLessMotionIsAsked()
    {
        qputenv("OVENDA_REDUCED_MOTION", "1");
        const auto restore = qScopeGuard([] { qunsetenv("OVENDA_REDUCED_MOTION"); });
        m_scene = std::make_unique<QmlScene>(&m_engine);
        QVERIFY(m_scene->load(Scene));
        QObject *timer = m_scene->root()->findChild<QObject *>(QStringLiteral("carouselTimer"));
        QVERIFY(timer);
        QVERIFY(!timer->property("running").toBool());
    }

    // Screen readers speak a notification as it shows (the offscreen platform has no screen
    // reader to send the event to, so what it would be told is checked).
    // A screen reader asks for a notification's text a while after it shows: the toast's
    // text is still there to read after the toast has faded and gone.
    void toastsAreReadAsNotifications()
    {
        HeardNotifications screenReader(window()->contentItem());
        ToolClass::showMessage(QStringLiteral("礼包领取成功，兑换码---A7K2-9QX3"));
        QTRY_VERIFY(m_scene->find(QStringLiteral("toast")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_scene->find(QStringLiteral("toast")), 30000);
        QCOMPARE(screenReader.heard(), QStringList{QStringLiteral("礼包领取成功，兑换码---A7K2-9QX3")});
    }

    // Lines said one right after another are each heard with their own text, however late
    // the screen reader asks; a line said again is heard again.
    void linesSaidTogetherAreEachHeard_data()
    {
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<QStringList>("pageTitles");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("two toasts") << QStringList{"网络错误", "清理缓存成功"} << QStringList()
                                    << QStringList{"网络错误", "清理缓存成功"};
        QTest::newRow("the same toast twice")
            << QStringList{"网络错误", "网络错误"} << QStringList() << QStringList{"网络错误", "网络错误"};
        QTest::newRow("a toast, then a page")
            << QStringList{"礼包领取成功"} << QStringList{"星辰幻想"} << QStringList{"礼包领取成功", "星辰幻想"};
        QTest::newRow("four at once") << QStringList{"一", "二", "三"} << QStringList{"四"}
                                      << QStringList{"一", "二", "三", "四"};
        // Once every line has been used, a new one takes the oldest one's place, showing again.
        QTest::newRow("a fifth line") << QStringList{"一", "二", "三", "四"} << QStringList{"五"}
                                      << QStringList{"五", "二", "三", "四", "五"};
        QTest::newRow("a blank title is not said")
            << QStringList{"网络错误"} << QStringList{"", "  "} << QStringList{"网络错误"};
    }
    void linesSaidTogetherAreEachHeard()
    {
        QFETCH(QStringList, toasts);
        QFETCH(QStringList, pageTitles);
        QFETCH(QStringList, heard);
        HeardNotifications screenReader(window()->contentItem());
        for (const QString &text : toasts)
            ToolClass::showMessage(text);
        auto *center = m_engine.singletonInstance<OverlayCenter *>(qmlTypeId("Ovenda.Kit", 1, 0, "OverlayCenter"));
        QVERIFY(center);
        for (const QString &title : pageTitles)
            center->announcements()->say(title);
        QCOMPARE(screenReader.heard(), heard);
    }

    void anAlertIsReadTakesTheKeyboardAndGivesItBack()
    {
        press(Qt::Key_Tab);
        press(Qt::Key_Down);
        QCOMPARE(focusedName(), QStringLiteral("row 1"));
        int chosen = -2;
        ToolClass::alert(QStringLiteral("提示"), QStringLiteral("确认退出吗？"),
                         {QStringLiteral("取消"), QStringLiteral("确认")}, [&chosen](int index) { chosen = index; });
        QTRY_COMPARE(focusedName(), QStringLiteral("确认"));
        QCOMPARE(heard(m_scene->find(QStringLiteral("alert"))),
                 (Heard{QAccessible::AlertMessage, QStringLiteral("提示"), QStringLiteral("确认退出吗？")}));
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("取消"));
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), QStringLiteral("确认"));
        press(Qt::Key_Space);
        QCOMPARE(chosen, 1);
        QTRY_COMPARE(focusedName(), QStringLiteral("row 1"));
    }
};

QTEST_MAIN(KeyboardKitTest)
#include "tst_keyboard_kit.moc"
