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
    restore();
}

WindowPlacement::~WindowPlacement() = default;

void WindowPlacement::zoomIn()
{
    const auto next = std::upper_bound(ZoomSteps.cbegin(), ZoomSteps.cend(), m_zoom);
    applyZoom(next == ZoomSteps.cend() ? ZoomSteps.constLast() : *next);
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
    bool ok = false;
    const int stored = AppSettings::value(QLatin1String(ZoomKey)).toInt(&ok);
    // A hand-edited value out of range is brought back into it rather than ignored.
    showZoom(ok ? std::clamp(stored, ZoomSteps.constFirst(), ZoomSteps.constLast()) : ZoomSteps.constFirst());
    const QVariant position = AppSettings::value(QLatin1String(PositionKey));
    if (m_window && position.canConvert<QPoint>() && someScreenShows(position.toPoint()))
        m_window->setPosition(position.toPoint());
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
