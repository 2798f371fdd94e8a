/*
 * Connects once, at construction, to the X server that DISPLAY names, and keeps the connection,
 * the root window of the first screen in the setup, and whether XTEST answered. Each query then
 * sends its request and blocks on the reply. xcb hands back malloc'd replies, so each one is
 * wrapped and freed with std::free when it leaves scope. windowOf finds a viewable top-level
 * window by _NET_WM_PID. share reads that window's pixels back and counts the ones near a colour.
 * focus and press raise the window, give it the keyboard and inject key events through XTEST.
 */
#include "XDisplay.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {
// Held down around the key when press is asked for Shift.
constexpr uint32_t ShiftLeft = 0xffe1; // XK_Shift_L

// Owned ties an xcb reply to std::free. A null reply gives an empty pointer, so the `!reply`
// checks below still work.
template<typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template<typename Reply>
Owned<Reply> owned(Reply *reply)
{
    return Owned<Reply>(reply, &std::free);
}
} // namespace

XDisplay::XDisplay()
{
    // xcb_connect returns a connection object even when it fails, and that object must still be
    // disconnected. Nulling it afterwards makes every method return early.
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // A null reply means XTEST is absent. m_hasXTest then stays false, so usable() is false and
    // press refuses.
    const auto version
        = owned(xcb_test_get_version_reply(m_connection, xcb_test_get_version(m_connection, 2, 1), nullptr));
    m_hasXTest = version != nullptr;
}

XDisplay::~XDisplay()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

uint32_t XDisplay::windowOf(long long pid) const
{
    if (!m_connection)
        return 0;
    // With only_if_exists set to 1, the server returns NONE instead of creating the atom when no
    // client has used it. No window can carry the atom then, so the result is 0.
    static constexpr char Name[] = "_NET_WM_PID";
    const auto atom
        = owned(xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 1, strlen(Name), Name), nullptr));
    // Only direct children of the root are searched, that is, top-level windows.
    const auto tree = owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE || !tree)
        return 0;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const auto attributes = owned(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, children[i]), nullptr));
        // Unmapped windows are skipped, so a hidden window of the same process is never returned.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        // Asks for one 32-bit CARDINAL. The value length is in bytes, so a match needs exactly 4
        // bytes equal to the pid cut to 32 bits.
        const auto property = owned(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, children[i], atom->atom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr));
        if (property && xcb_get_property_value_length(property.get()) == 4
            && *static_cast<const uint32_t *>(xcb_get_property_value(property.get())) == uint32_t(pid))
            return children[i];
    }
    return 0;
}

double XDisplay::share(uint32_t window, QColor colour, int tolerance) const
{
    if (!m_connection || window == 0)
        return 0;
    const auto geometry = owned(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    if (!geometry || geometry->width == 0 || geometry->height == 0)
        return 0;
    // The whole window is read from (0,0) at its geometry size, with every plane in the mask.
    const auto image = owned(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0U),
        nullptr));
    // A depth-24 window comes as 32 bits a pixel, blue first, on the usual little-endian server.
    const int pixels = geometry->width * geometry->height;
    // A window of another depth, or a short buffer, gives 0. For a 375×667 window, 250125 pixels
    // need 1000500 bytes.
    if (!image || image->depth != 24 || xcb_get_image_data_length(image.get()) < pixels * 4)
        return 0;
    const uint8_t *data = xcb_get_image_data(image.get());
    int matching = 0;
    for (int i = 0; i < pixels; ++i) {
        const uint8_t *pixel = data + 4 * i;
        // The bytes come as blue, green, red. With colour (223,243,255) and tolerance 6, a pixel
        // with blue 250, green 240 and red 229 differs by 5, 3 and 6, so it counts.
        if (std::abs(pixel[2] - colour.red()) <= tolerance && std::abs(pixel[1] - colour.green()) <= tolerance
            && std::abs(pixel[0] - colour.blue()) <= tolerance)
            ++matching;
    }
    return double(matching) / pixels;
}

void XDisplay::focus(uint32_t window) const
{
    if (!m_connection)
        return;
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    // The window is raised first, then given focus. If it goes away, focus reverts to the pointer
    // root.
    xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    // This reply flushes the requests above. The server handles requests in order, so once it
    // answers, the raise and the focus have taken effect.
    owned(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); // done when answered
}

uint8_t XDisplay::keycodeOf(uint32_t keysym) const
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    // With keycodes 8 to 255 the count is 248.
    const uint8_t count = setup->max_keycode - setup->min_keycode + 1;
    const auto mapping = owned(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr));
    if (!mapping)
        return 0;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    // The keysyms are laid out keysyms_per_keycode per keycode, and only the first column is
    // compared. With 7 per keycode, keycode min+3 is read at index 21. A keysym that is not found
    // gives 0.
    for (int code = 0; code < count; ++code)
        if (keysyms[code * mapping->keysyms_per_keycode] == keysym)
            return uint8_t(setup->min_keycode + code);
    return 0;
}

void XDisplay::fakeKey(uint8_t type, uint8_t keycode) const
{
    // Zero delay, with no root window or position, as a key event needs none.
    xcb_test_fake_input(m_connection, type, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

bool XDisplay::press(uint32_t keysym, bool shift) const
{
    if (!usable())
        return false;
    const uint8_t key = keycodeOf(keysym);
    const uint8_t shiftKey = shift ? keycodeOf(ShiftLeft) : 0;
    if (key == 0 || (shift && shiftKey == 0))
        return false;
    // Shift down, key down, key up, Shift up, so that the window sees the shifted key.
    if (shift)
        fakeKey(XCB_KEY_PRESS, shiftKey);
    fakeKey(XCB_KEY_PRESS, key);
    fakeKey(XCB_KEY_RELEASE, key);
    if (shift)
        fakeKey(XCB_KEY_RELEASE, shiftKey);
    owned(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); // done when answered
    return true;
}
