// Texts drawn where each language's words fit: in English the login screen's two links, the
// search filter's titles and the schedule's server names are shown whole and apart, and the
// profile's customer-service caption is text in the language chosen, not part of a picture.
#include "Launched.h"
#include "TestEnvironment.h"
#include "TestPeer.h"
#include "app/platform/AppLanguage.h"
#include "main/ProgramPlugins.h"
#include "store/AppSettings.h"
#include "store/MemoryCredentialStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QtTest>

using Language = AppLanguage::Language;
using Response = TestPeer::Response;

namespace {
// Where a Text item's words are painted, in the window.
QRectF painted(QQuickItem *text)
{
    const qreal width = text->property("contentWidth").toReal();
    const int alignment = text->property("horizontalAlignment").toInt();
    qreal x = 0;
    if (alignment == Qt::AlignHCenter)
        x = (text->width() - width) / 2;
    else if (alignment == Qt::AlignRight)
        x = text->width() - width;
    return text->mapRectToScene(QRectF(x, 0, width, text->height()));
}

bool wholeText(QQuickItem *text)
{
    return !text->property("truncated").toBool();
}

// One record that serves as a game in the lists and as an opening in the schedule.
QJsonArray records()
{
    const QString later = QString::number(QDateTime::currentSecsSinceEpoch() + 3600);
    return QJsonArray{QJsonObject{{"id", "1"},
                                  {"gameid", "1001"},
                                  {"gamename", QStringLiteral("三国志战略版")},
                                  {"app_discount", "3.5"},
                                  {"begintime", later},
                                  {"serverid", "122"}}};
}
} // namespace

class LanguagesDrawnTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestPeer> m_peer;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>(
            AppContext::Options{.credentials = std::make_unique<MemoryCredentialStore>()});
        AppSettings::markOpened();
        m_peer = TestPeer::startServing();
        QVERIFY(m_peer);
        m_peer->setDefault(Response::ok(records()));
    }

    void cleanup()
    {
        AppLanguage::use(Language::SimplifiedChinese);
        m_peer.reset();
        m_env.reset();
    }

    void englishWordsFitWhereTheyAreDrawn()
    {
        QVERIFY(AppLanguage::use(Language::English));
        Launched app(m_env->context());
        QVERIFY(app.launch->run());
        const QRectF window(QPointF(), app.window()->size());

        // The schedule: the server's name whole, its number included.
        app.tabs()->setProperty("currentIndex", 1);
        QQuickItem *server = nullptr;
        QTRY_VERIFY((server = QmlScene::findUnder(app.top(QStringLiteral("stack1")), QStringLiteral("server"))));
        QTRY_COMPARE(server->property("text").toString(), QStringLiteral("Server 122"));
        QVERIFY(wholeText(server));

        // The search filter: "Discount" whole and clear of its arrow.
        app.tabs()->setProperty("currentIndex", 2);
        QQuickItem *discount = QmlScene::findUnder(app.top(QStringLiteral("stack2")), QStringLiteral("zkBtn"));
        QVERIFY(discount);
        QQuickItem *title = QmlScene::findUnder(discount, QStringLiteral("title"));
        QQuickItem *arrow = QmlScene::findUnder(discount, QStringLiteral("arrow"));
        QCOMPARE(title->property("text").toString(), QStringLiteral("Discount"));
        QVERIFY(wholeText(title));
        QVERIFY2(painted(title).right() <= arrow->mapToScene({}).x(),
                 qPrintable(QStringLiteral("title ends at %1, arrow starts at %2")
                                .arg(painted(title).right())
                                .arg(arrow->mapToScene({}).x())));

        // The profile: the caption is English text under a picture that holds none.
        app.tabs()->setProperty("currentIndex", 3);
        QQuickItem *mine = app.top(QStringLiteral("stack3"));
        QQuickItem *caption = QmlScene::findUnder(mine, QStringLiteral("serviceCaption"));
        QQuickItem *picture = QmlScene::findUnder(mine, QStringLiteral("serviceButton"));
        QVERIFY(caption && picture);
        QCOMPARE(caption->property("text").toString(), QStringLiteral("Contact support"));
        QVERIFY(window.contains(painted(caption)));
        QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
        const auto grabbed = picture->grabToImage();
        QVERIFY(grabbed);
        QSignalSpy ready(grabbed.data(), &QQuickItemGrabResult::ready);
        QVERIFY(ready.wait(10000));
        const QImage image = grabbed->image().convertToFormat(QImage::Format_ARGB32);
        int brandBelowDisc = 0;
        for (int y = image.height() * 50 / 65; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                brandBelowDisc += QColor(image.pixel(x, y)).red() > 200 && qAlpha(image.pixel(x, y)) > 128;
        QCOMPARE(brandBelowDisc, 0);

        // The login screen: "Sign up" and "Forgot password?" whole, apart, on the screen.
        QVERIFY(QMetaObject::invokeMethod(Launched::vcOf(mine), "to_login"));
        QQuickItem *signUp = nullptr;
        QTRY_VERIFY((signUp = app.find(QStringLiteral("registerLink"))));
        QQuickItem *forgot = app.find(QStringLiteral("forgetLink"));
        QTRY_VERIFY(window.contains(painted(forgot)));
        QVERIFY(wholeText(signUp) && wholeText(forgot));
        QVERIFY2(painted(signUp).right() < painted(forgot).left(),
                 qPrintable(QStringLiteral("\"%1\" ends at %2, \"%3\" starts at %4")
                                .arg(signUp->property("text").toString())
                                .arg(painted(signUp).right())
                                .arg(forgot->property("text").toString())
                                .arg(painted(forgot).left())));
    }
};

QTEST_MAIN(LanguagesDrawnTest)
#include "tst_languages_drawn.moc"
