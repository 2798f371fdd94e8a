#include "WindowPlacement.h"

#include "store/AppSettings.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

namespace {
constexpr auto PositionKey = "window/position";
constexpr auto ZoomKey = "window/zoom";

bool someScreenShows(QPoint point)
{
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.cbegin(), screens.cend(),
                       [point](const QScreen *screen) { return screen->availableGeometry().contains(point); });
}
} // namespace

WindowPlacement::WindowPlacement(QQuickWindow *window, QSize screen, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_screen(screen)
{
    const auto bind = [this](const QList<QKeySequence> &keys, void (WindowPlacement::*action)()) {
        for (const QKeySequence &key : keys) {
            auto *shortcut = new QShortcut(key, m_window, this, action);
            shortcut->setContext(Qt::WindowShortcut);
        }
    };
    // Ctrl+= is Ctrl++ without Shift, as browsers take it.
    bind({QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)}, &WindowPlacement::zoomIn);
    bind({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &WindowPlacement::zoomOut);
    bind({QKeySequence(Qt::CTRL | Qt::Key_0)}, &WindowPlacement::resetZoom);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &WindowPlacement::save);
    // On a smaller screen the zoom comes down to what that screen holds, so the tab bar stays in reach.
    connect(m_window, &QWindow::screenChanged, this, [this] {
        if (m_zoom > largestZoom())
            showZoom(largestZoom());
    });
    restore();
}

WindowPlacement::~WindowPlacement() = default;

void WindowPlacement::zoomIn()
{
    const auto next = std::upper_bound(ZoomSteps.cbegin(), ZoomSteps.cend(), m_zoom);
    applyZoom(std::min(next == ZoomSteps.cend() ? ZoomSteps.constLast() : *next, largestZoom()));
}

void WindowPlacement::zoomOut()
{
    const auto below = std::lower_bound(ZoomSteps.cbegin(), ZoomSteps.cend(), m_zoom);
    applyZoom(below == ZoomSteps.cbegin() ? ZoomSteps.constFirst() : *(below - 1));
}

void WindowPlacement::resetZoom()
{
    applyZoom(ZoomSteps.constFirst());
}

void WindowPlacement::save() const
{
    if (!m_window)
        return;
    AppSettings::setValue(QLatin1String(PositionKey), m_window->position());
    AppSettings::setValue(QLatin1String(ZoomKey), m_zoom);
}

void WindowPlacement::restore()
{
    // The position first: the zoom the window may take depends on the screen it lands on.
    const QVariant position = AppSettings::value(QLatin1String(PositionKey));
    if (m_window && position.canConvert<QPoint>() && someScreenShows(position.toPoint())) {
        if (QScreen *screen = QGuiApplication::screenAt(position.toPoint()))
            m_window->setScreen(screen);
        m_window->setPosition(position.toPoint());
    }
    bool ok = false;
    const int stored = AppSettings::value(QLatin1String(ZoomKey)).toInt(&ok);
    // A hand-edited value out of range is brought back into it rather than ignored.
    showZoom(ok ? std::clamp(stored, ZoomSteps.constFirst(), largestZoom()) : ZoomSteps.constFirst());
}

int WindowPlacement::largestZoom() const
{
    const QScreen *screen = m_window ? m_window->screen() : nullptr;
    if (!screen)
        return ZoomSteps.constLast();
    const QMargins frame = m_window->frameMargins();
    const QSize room
        = screen->availableGeometry().size() - QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    // The phone at 100 % is always allowed, even on a screen smaller than it.
    for (auto step = ZoomSteps.crbegin(); step != ZoomSteps.crend(); ++step) {
        const QSize window = m_screen * (*step / 100.0);
        if (window.width() <= room.width() && window.height() <= room.height())
            return *step;
    }
    return ZoomSteps.constFirst();
}

void WindowPlacement::applyZoom(int percent)
{
    showZoom(percent);
    if (m_window)
        AppSettings::setValue(QLatin1String(ZoomKey), m_zoom);
}

// Start-up only shows what is stored: writing it back would cost the start a settings file write.
void WindowPlacement::showZoom(int percent)
{
    m_zoom = percent;
    if (!m_window)
        return;
    m_window->setProperty("zoom", percent / 100.0);
    m_window->resize(m_screen * (percent / 100.0));
}
