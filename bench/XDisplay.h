#pragma once

#include <QColor>
#include <cstdint>

struct xcb_connection_t;

// What the benchmarks need of the X display they run on (a virtual one, under Xvfb), from
// outside the programs they measure: a program's top-level window, what share of it shows a
// colour, and keys pressed into it through the XTEST extension as a keyboard would.
class XDisplay
{
public:
    // The keysyms pressed here (X11's XK_ names).
    static constexpr uint32_t Escape = 0xff1b;
    static constexpr uint32_t Tab = 0xff09;
    static constexpr uint32_t Return = 0xff0d;

    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    // False without a display or without XTEST.
    [[nodiscard]] bool usable() const { return m_connection != nullptr && m_root != 0 && m_hasXTest; }

    // The viewable top-level window of process `pid` (_NET_WM_PID), or 0.
    [[nodiscard]] uint32_t windowOf(long long pid) const;
    // Of the window's pixels, the share (0 to 1) within `tolerance` of `colour` on each
    // channel; 0 when the window cannot be read.
    [[nodiscard]] double share(uint32_t window, QColor colour, int tolerance = 6) const;

    // Gives `window` the keyboard, as clicking into it under a window manager would.
    void focus(uint32_t window) const;
    // Presses and releases the key of `keysym`, with Shift held when `shift`.
    bool press(uint32_t keysym, bool shift = false) const;

private:
    [[nodiscard]] uint8_t keycodeOf(uint32_t keysym) const;
    void fakeKey(uint8_t type, uint8_t keycode) const;

    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
    bool m_hasXTest = false;
};
