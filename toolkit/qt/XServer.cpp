#include "toolkit/qt/XServer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <vector>

#include <QGuiApplication>
#include <QWindow>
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

// The values of the window's property of the type, 32 bits each (cardinals,
// atoms, windows), at most count of them; nothing when it has none such.
std::optional<std::vector<uint32_t>> PropertyValues(xcb_connection_t* connection, xcb_window_t window,
                                                    xcb_atom_t property, xcb_atom_t type, uint32_t count) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, type, 0, count), nullptr);
  std::optional<std::vector<uint32_t>> values;
  if (reply && reply->format == 32) {
    const auto* first = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    values.emplace(first, first + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return values;
}

// A desktop's number as the window manager gives it in a property: the
// window's, or the root window's shown one; none when it gives none.
std::optional<uint32_t> DesktopProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  const auto values = PropertyValues(connection, window, property, XCB_ATOM_CARDINAL, 1);
  return values && values->size() == 1 ? std::optional<uint32_t>(values->front()) : std::nullopt;
}

// The offscreen platform's windows are none of the server's.
xcb_connection_t* ServerOfTheWindows() {
  return QGuiApplication::platformName() == "xcb" ? XServerConnection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The desktop the window is on and the one shown, as the window manager
// gives them.
struct TDesktops {
  std::optional<uint32_t> On;
  std::optional<uint32_t> Shown;

  bool Elsewhere() const {
    constexpr uint32_t EveryDesktop = 0xFFFFFFFF;
    return On && Shown && *On != *Shown && *On != EveryDesktop;
  }
};

// Asked at each key typed while a modal window holds the keys: the atoms
// are asked for once.
TDesktops DesktopsOf(xcb_connection_t* connection, xcb_window_t window) {
  static const xcb_atom_t on = InternedAtom(connection, "_NET_WM_DESKTOP");
  static const xcb_atom_t shown = InternedAtom(connection, "_NET_CURRENT_DESKTOP");
  return {DesktopProperty(connection, window, on), DesktopProperty(connection, RootWindow(connection), shown)};
}

// A request about the window to the window manager, which takes client
// messages of the type sent to the root window.
void AskWindowManager(xcb_connection_t* connection, xcb_window_t window, std::string_view type,
                      std::initializer_list<uint32_t> data) {
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = InternedAtom(connection, type);
  std::copy(data.begin(), data.end(), request.data.data32);
  xcb_send_event(connection, 0, RootWindow(connection),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
}

// The source indication of a request from an application.
constexpr uint32_t FromApplication = 1;

// The windows the window manager lists as its clients; nothing when it
// lists none (there is no window manager, or one that does not tell).
std::optional<std::vector<xcb_window_t>> ClientList(xcb_connection_t* connection) {
  static const xcb_atom_t clients = InternedAtom(connection, "_NET_CLIENT_LIST");
  return PropertyValues(connection, RootWindow(connection), clients, XCB_ATOM_WINDOW, 4096);
}

xcb_window_t ParentOf(xcb_connection_t* connection, xcb_window_t window) {
  xcb_query_tree_reply_t* reply = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
  const xcb_window_t parent = reply ? reply->parent : xcb_window_t(XCB_WINDOW_NONE);
  std::free(reply);
  return parent;
}

}  // namespace

bool OnTheShownDesktop(xcb_window_t window) {
  xcb_connection_t* connection = ServerOfTheWindows();
  return !connection || !DesktopsOf(connection, window).Elsewhere();
}

void MoveToTheShownDesktop(xcb_window_t window) {
  xcb_connection_t* connection = ServerOfTheWindows();
  if (!connection) return;
  const TDesktops desktops = DesktopsOf(connection, window);
  if (!desktops.Elsewhere()) return;
  AskWindowManager(connection, window, "_NET_WM_DESKTOP", {*desktops.Shown, FromApplication});
  xcb_flush(connection);
}

bool ShownMinimized(xcb_window_t window) {
  xcb_connection_t* connection = ServerOfTheWindows();
  if (!connection) return false;
  static const xcb_atom_t state = InternedAtom(connection, "_NET_WM_STATE");
  static const xcb_atom_t hidden = InternedAtom(connection, "_NET_WM_STATE_HIDDEN");
  const std::optional<std::vector<xcb_atom_t>> states = PropertyValues(connection, window, state, XCB_ATOM_ATOM, 32);
  return states && std::find(states->begin(), states->end(), hidden) != states->end();
}

// A window manager may leave a window minimized when it is mapped, unless
// the window may take the focus there and then (one on another desktop
// may not); asked to end its hidden state, it restores it. Others ignore
// that request, and restore the window mapped.
bool AskToRestore(xcb_window_t window) {
  constexpr uint32_t Remove = 0;
  xcb_connection_t* connection = ServerOfTheWindows();
  if (!connection) return false;
  AskWindowManager(connection, window, "_NET_WM_STATE",
                   {Remove, InternedAtom(connection, "_NET_WM_STATE_HIDDEN"), XCB_ATOM_NONE, FromApplication});
  xcb_map_window(connection, window);
  xcb_flush(connection);
  return true;
}

void StayWith(xcb_window_t window, xcb_window_t other) {
  xcb_connection_t* connection = ServerOfTheWindows();
  if (!connection) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                      &other);
  xcb_flush(connection);
}

std::optional<xcb_window_t> KeyboardFocus() {
  constexpr xcb_window_t PointerRoot = 1;
  xcb_connection_t* connection = ServerOfTheWindows();
  if (!connection) return std::nullopt;
  xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
  const bool someWindow = reply && reply->focus != PointerRoot && reply->focus != RootWindow(connection);
  const xcb_window_t focus = someWindow ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
  std::free(reply);
  return focus;
}

void GiveKeyboardFocus(xcb_window_t window) {
  xcb_connection_t* connection = ServerOfTheWindows();
  if (!connection) return;
  xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
  xcb_flush(connection);
}

QWindow* TopLevelOfXWindow(xcb_window_t window) {
  for (QWindow* topLevel : QGuiApplication::topLevelWindows())
    if (topLevel->handle() && topLevel->winId() == window) return topLevel;
  return nullptr;
}

std::optional<xcb_window_t> ClientWithTheKeyboard() {
  const std::optional<xcb_window_t> focus = KeyboardFocus();
  xcb_connection_t* connection = ServerOfTheWindows();
  if (!focus || !connection) return focus;
  const std::optional<std::vector<xcb_window_t>> clients = ClientList(connection);
  if (!clients) return focus;
  const xcb_window_t root = RootWindow(connection);
  for (xcb_window_t window = *focus; window != XCB_WINDOW_NONE && window != root;
       window = ParentOf(connection, window))
    if (std::find(clients->begin(), clients->end(), window) != clients->end()) return window;
  return xcb_window_t(XCB_WINDOW_NONE);
}
