// SPDX-License-Identifier: MIT
// Closes a window as a window manager's close button does: sends it WM_DELETE_WINDOW, which the
// window must list in its WM_PROTOCOLS (a window manager would otherwise end the client). Under
// Xvfb there is no window manager to do it; `xdotool windowclose` destroys the window instead.
// Usage: xclose WINDOW (its id, decimal or 0x hexadecimal, as xdotool prints it)
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

bool listsProtocol(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t protocols,
        xcb_atom_t protocol)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection,
            xcb_get_property(connection, 0, window, protocols, XCB_ATOM_ATOM, 0, 32), nullptr);
    bool listed = false;
    if (reply && reply->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
            listed = listed || atoms[i] == protocol;
    }
    std::free(reply);
    return listed;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: xclose WINDOW\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "xclose: cannot connect to the X display\n");
        return 2;
    }
    const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom(connection, "WM_DELETE_WINDOW");
    if (!listsProtocol(connection, window, protocols, deleteWindow)) {
        std::fprintf(stderr, "xclose: window 0x%x does not take WM_DELETE_WINDOW\n", window);
        return 1;
    }

    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = deleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_generic_error_t *error = xcb_request_check(connection,
            xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                    reinterpret_cast<const char *>(&message)));
    if (error) {
        std::fprintf(
                stderr, "xclose: X error %d sending to window 0x%x\n", error->error_code, window);
        std::free(error);
        return 1;
    }
    xcb_disconnect(connection);
    return 0;
}
