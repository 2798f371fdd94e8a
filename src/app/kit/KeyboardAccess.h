#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// Drives one window by keyboard: Enter and Space press the focused control the way a screen
// reader presses it, the arrow keys step the focus through lists and turn carousels, Page Up
// and Page Down page lists; the focused control is kept scrolled into view, and the focus
// mark is told where it lies. A text field keeps the keys it types or moves with, a web page
// every key.
class KeyboardAccess : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    // Where the focused control lies, in the window's coordinates; shown only for controls
    // that Tab reaches (not for the window's own items).
    Q_PROPERTY(QRectF markRect READ markRect NOTIFY markChanged)
    Q_PROPERTY(bool markShown READ markShown NOTIFY markChanged)

public:
    explicit KeyboardAccess(QObject *parent = nullptr);

    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);
    [[nodiscard]] QRectF markRect() const { return m_markRect; }
    [[nodiscard]] bool markShown() const { return m_markShown; }

    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    void windowChanged();
    void markChanged();

private:
    // True when the key was used.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    // The focused item, or the web page that holds it (the page's own items are the engine's).
    [[nodiscard]] QQuickItem *focused() const;
    // The item, or the web page that holds it.
    [[nodiscard]] QQuickItem *ownItem(QQuickItem *item) const;
    // Performs the focused control's press action; false when it has none.
    bool activate();
    // Moves the focus to the next (or previous) control, as Tab (Shift+Tab) does.
    void step(bool forward);
    // Turns the carousel the focus is in by one picture; elsewhere steps the focus.
    void turn(bool forward);
    // Scrolls the list the focus is in by a page, and focuses the first control then wholly
    // in view.
    void page(bool forward);
    void onFocusChanged();
    // Takes the focus off a control that has been hidden, to the next control shown.
    void leaveHidden();
    void updateMark();

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_focused;
    QRectF m_markRect;
    bool m_markShown = false;
};
