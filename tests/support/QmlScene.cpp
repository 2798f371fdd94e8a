/*
 * Shows one piece of QML in its own QQuickWindow for offscreen view tests. The constructor sizes
 * the window and arms the warning check for the running test. load compiles the text under a
 * qrc:/test URL, makes its root item a child of the window's content, and waits for the window to
 * be exposed. find, click, drag and grab then work on that content in scene coordinates. The
 * engine is borrowed, while the window is owned here and the root is handed to it.
 */
#include "QmlScene.h"

#include "app/kit/ItemSearch.h"

#include <QQmlComponent>
#include <QRegularExpression>
#include <QTest>

QmlScene::QmlScene(QQmlEngine *engine, QSize size)
    : m_engine(engine)
    , m_window(std::make_unique<QQuickWindow>())
{
    failOnOurQmlWarnings();
    m_window->resize(size);
}

void QmlScene::failOnOurQmlWarnings()
{
    // A TypeError, a binding loop or an unknown property in our QML is a fault of the test
    // that caused it, also while its scene is torn down. A picture that cannot be fetched is
    // not: its placeholder stays, as drawn.
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("^qrc:/(Ovenda|test)/[^ ]*:\\d+(:\\d+)?: (?!QML (QQuick)?Image: )")));
}

bool QmlScene::load(const QByteArray &qml, const QVariantMap &initialProperties)
{
    QQmlComponent component(m_engine);
    // Loading the scene under qrc:/test makes its own warnings match the failOnWarning pattern.
    component.setData(qml, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
    QObject *object = component.createWithInitialProperties(initialProperties);
    if (!object) {
        qWarning().noquote() << component.errorString();
        return false;
    }
    m_root = qobject_cast<QQuickItem *>(object);
    // A root that is not a QQuickItem cannot be placed in the window, so it is deleted and load
    // reports failure.
    if (!m_root) {
        delete object;
        return false;
    }
    // The QObject parent makes the window own the root and destroy it. The parent item is what
    // puts the root into the scene and makes it visible.
    m_root->setParent(m_window.get());
    m_root->setParentItem(m_window->contentItem());
    m_root->setSize(m_window->size());
    m_window->show();
    // Returns true only once the window has been shown and exposed, so later clicks and grabs
    // reach a drawn scene.
    return QTest::qWaitForWindowExposed(m_window.get());
}

QList<QQuickItem *> QmlScene::findAllUnder(QQuickItem *root, const QString &objectName)
{
    return ItemSearch::all(root, objectName);
}

QQuickItem *QmlScene::findUnder(QQuickItem *root, const QString &objectName)
{
    return ItemSearch::first(root, objectName);
}

QQuickItem *QmlScene::find(const QString &objectName) const
{
    return findUnder(m_window->contentItem(), objectName);
}

QList<QQuickItem *> QmlScene::findAll(const QString &objectName) const
{
    return findAllUnder(m_window->contentItem(), objectName);
}

void QmlScene::click(QQuickItem *item) const
{
    // The centre is mapped to scene coordinates, which are the window coordinates QTest's mouse
    // events expect.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centre.toPoint());
}

void QmlScene::drag(QPointF from, QPointF to) const
{
    drag(m_window.get(), from, to);
}

void QmlScene::drag(QWindow *window, QPointF from, QPointF to)
{
    constexpr int Steps = 12;
    QTest::mousePress(window, Qt::LeftButton, {}, from.toPoint());
    for (int i = 1; i <= Steps; ++i) {
        // Interpolates in 12 equal steps with a 16 ms delay each. For example, a drag from (0,0)
        // to (120,0) moves through x = 10, 20, … 120 before the release.
        const QPointF at = from + (to - from) * i / Steps;
        QTest::mouseMove(window, at.toPoint(), 16);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, to.toPoint(), 16);
}

QImage QmlScene::grab() const
{
    QImage shot = m_window->grabWindow();
    // Under a device pixel ratio above 1, grabWindow returns more pixels than the window has
    // points. Scaling back to the window size keeps pixel coordinates equal to item coordinates.
    if (shot.size() != m_window->size())
        shot = shot.scaled(m_window->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return shot.convertToFormat(QImage::Format_RGB32);
}
