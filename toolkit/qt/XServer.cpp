#include "toolkit/qt/XServer.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// Qt's offscreen platform answers as an X application too, but with no
// connection when no X server is at hand.
xcb_connection_t* XServerConnection() {
  const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t InternedAtom(xcb_connection_t* connection, std::string_view name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

namespace {

// A desktop's number as the window manager gives it in a property: the
// window's, or the root window's shown one; none when it gives none.
std::optional<uint32_t> DesktopProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_CARDINAL, 0, 1), nullptr);
  std::optional<uint32_t> desktop;
  if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
    desktop = *static_cast<const uint32_t*>(xcb_get_property_value(reply));
  std::free(reply);
  return desktop;
}

}  // namespace

void MoveToTheShownDesktop(xcb_window_t window) {
  constexpr uint32_t EveryDesktop = 0xFFFFFFFF;
  // The source indication of a request from an application.
  constexpr uint32_t FromApplication = 1;
  // The offscreen platform's windows are none of the server's.
  xcb_connection_t* connection = QGuiApplication::platformName() == "xcb" ? XServerConnection() : nullptr;
  if (!connection) return;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_atom_t windowDesktop = InternedAtom(connection, "_NET_WM_DESKTOP");
  const xcb_atom_t shownDesktop = InternedAtom(connection, "_NET_CURRENT_DESKTOP");
  const std::optional<uint32_t> shown = DesktopProperty(connection, root, shownDesktop);
  const std::optional<uint32_t> on = DesktopProperty(connection, window, windowDesktop);
  if (!shown || !on || *on == *shown || *on == EveryDesktop) return;
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = windowDesktop;
  request.data.data32[0] = *shown;
  request.data.data32[1] = FromApplication;
  xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(connection);
}

std::optional<xcb_window_t> KeyboardFocus() {
  constexpr xcb_window_t PointerRoot = 1;
  xcb_connection_t* connection = QGuiApplication::platformName() == "xcb" ? XServerConnection() : nullptr;
  if (!connection) return std::nullopt;
  xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
  const xcb_window_t focus = reply && reply->focus != PointerRoot ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
  std::free(reply);
  return focus;
}
