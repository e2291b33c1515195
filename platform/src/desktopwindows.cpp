// What the window manager knows of the desktop's windows, other programs' included: read
// from the X server's root window, as every window manager following the desktop
// conventions (EWMH) publishes it.
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "afxdesktop.h"
#include "screen.h"

namespace platform {

namespace {

struct FreeReply {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, (uint16_t)std::strlen(name), name), nullptr));
    return r ? r->atom : (xcb_atom_t)XCB_ATOM_NONE;
}

// A property of 32-bit items: its items, none when the window has no such property.
std::vector<uint32_t> Items(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type)
{
    Reply<xcb_get_property_reply_t> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 4096), nullptr));
    if (!r || r->format != 32 || r->type != type)
        return {};
    const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    return std::vector<uint32_t>(v, v + xcb_get_property_value_length(r.get()) / 4);
}

} // namespace

} // namespace platform

std::vector<RECT> GetOpenModalBoxRects()
{
    using namespace platform;
    std::vector<RECT> boxes;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return boxes;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t modal = Atom(c, "_NET_WM_STATE_MODAL");
    const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    for (uint32_t w : Items(c, root, Atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
        std::vector<uint32_t> states = Items(c, w, state, XCB_ATOM_ATOM);
        bool isModal = false;
        for (uint32_t s : states)
            isModal = isModal || s == modal;
        if (!isModal)
            continue;
        Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
        Reply<xcb_translate_coordinates_reply_t> t(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr));
        if (!a || !g || !t || a->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        // The frame the window manager draws around it: left, right, top, bottom.
        std::vector<uint32_t> f = Items(c, w, extents, XCB_ATOM_CARDINAL);
        if (f.size() != 4)
            f = {0, 0, 0, 0};
        QPoint topLeft = DesktopToScreen(QPoint(t->dst_x - (int)f[0], t->dst_y - (int)f[2]));
        boxes.push_back(RECT{topLeft.x(), topLeft.y(), topLeft.x() + g->width + (int)(f[0] + f[1]),
                             topLeft.y() + g->height + (int)(f[2] + f[3])});
    }
    return boxes;
}
