#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

class QQuickWindow;

// Keeps the window where the user left it and at the zoom they chose. Ctrl+= (or Ctrl++),
// Ctrl+- and Ctrl+0 zoom the whole phone screen between 100 % and 200 %, or as far as the
// window's screen holds it: the window grows and its content is drawn larger, laid out as before. Position and zoom are
// kept in the settings ("window/position", "window/zoom") and restored on the next start; a position no screen shows
// any more is not restored.
class WindowPlacement : public QObject
{
    Q_OBJECT

public:
    // `screen` is the phone's size in points, the window's size at 100 %.
    WindowPlacement(QQuickWindow *window, QSize screen, QObject *parent = nullptr);
    ~WindowPlacement() override;

    // The steps Ctrl+= and Ctrl+- move along, in percent.
    static inline const QList<int> ZoomSteps{100, 110, 125, 150, 175, 200};

    [[nodiscard]] int zoomPercent() const { return m_zoom; }
    // The largest step at which the whole window, frame included, fits its screen.
    [[nodiscard]] int largestZoom() const;
    void zoomIn();
    void zoomOut();
    void resetZoom();

    // Writes the window's position and zoom to the settings (also done when the app quits).
    void save() const;

private:
    void restore();
    void applyZoom(int percent); // shown and stored
    void showZoom(int percent);

    QPointer<QQuickWindow> m_window;
    QSize m_screen;
    int m_zoom = 100;
};
