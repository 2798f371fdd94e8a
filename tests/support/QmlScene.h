#pragma once

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantMap>
#include <memory>

// A window that shows one piece of QML, for view tests run offscreen.
class QmlScene
{
public:
    explicit QmlScene(QQmlEngine *engine, QSize size = {375, 667});
    // Makes the running test function fail on any warning our QML prints.
    static void failOnOurQmlWarnings();

    // Loads QML text as the window's content, created with `initialProperties`; false (with
    // a warning) on errors.
    bool load(const QByteArray &qml, const QVariantMap &initialProperties = {});

    [[nodiscard]] QQuickWindow *window() const { return m_window.get(); }
    [[nodiscard]] QQuickItem *root() const { return m_root; }
    [[nodiscard]] QQuickItem *find(const QString &objectName) const;
    [[nodiscard]] QList<QQuickItem *> findAll(const QString &objectName) const;

    // Items by objectName in the visual tree under root (views' delegates included).
    [[nodiscard]] static QList<QQuickItem *> findAllUnder(QQuickItem *root, const QString &objectName);
    [[nodiscard]] static QQuickItem *findUnder(QQuickItem *root, const QString &objectName);

    // Clicks the centre of an item.
    void click(QQuickItem *item) const;
    // Drags with the mouse from one point of the window to another, in steps.
    void drag(QPointF from, QPointF to) const;
    static void drag(QWindow *window, QPointF from, QPointF to);

    // What the window shows now, one colour per point of the scene (device pixels scaled
    // back), so that pixels are read at the same coordinates items are placed at.
    [[nodiscard]] QImage grab() const;

private:
    QQmlEngine *m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_root = nullptr;
};
