/*
 * Talks to the X server and the window manager over one xcb connection. Questions about windows
 * are round trips: the request is sent, its reply awaited and copied into plain values, and a
 * missing reply becomes an empty result, as a window may vanish between two requests. Wishes for
 * the window manager go the other way, as client messages that get no reply, so their effect shows
 * only in later properties or events. Property names pass through a cache of atoms shared by these
 * paths. Events that arrive while a reply is awaited stay in xcb's queue until NextEvent takes
 * them.
 */
#include "tools/DriverDisplay.h"

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// The wait for poll, kept between 0 and 1000. A deadline already passed must give 0, since poll
// takes a negative timeout as no limit at all. With 2500 ms left it gives 1000, and the loop in
// NextEvent comes round again for the rest.
int MillisecondsUntil(TClock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
  return int(std::clamp<long long>(left, 0, 1000));
}

}  // namespace

TDisplay::TDisplay() : Link(xcb_connect(nullptr, nullptr)) {
  // xcb_connect reports a failure through the connection's error state, not through a null
  // pointer. A failed connection must still be disconnected to free it, and here by hand, as the
  // destructor does not run after the throw.
  if (xcb_connection_has_error(Link)) {
    xcb_disconnect(Link);
    throw std::runtime_error("cannot open the display");
  }
  RootWindow = xcb_setup_roots_iterator(xcb_get_setup(Link)).data->root;
  // The programs the driver starts do not inherit the connection.
  fcntl(xcb_get_file_descriptor(Link), F_SETFD, FD_CLOEXEC);
}

TDisplay::~TDisplay() { xcb_disconnect(Link); }

xcb_atom_t TDisplay::Atom(const std::string& name) {
  const auto known = Atoms.find(name);
  if (known != Atoms.end()) return known->second;
  // The 0 lets the server create an atom it does not know yet. Only the first use of a name costs
  // a round trip.
  const auto reply = Owned(xcb_intern_atom_reply(Link, xcb_intern_atom(Link, 0, name.size(), name.c_str()), nullptr));
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  Atoms.emplace(name, atom);
  return atom;
}

// Reads at most 1024 values of a 32-bit property. A property that is absent or of another type
// gives an empty list, so callers test the size before they use a value.
std::vector<uint32_t> TDisplay::Cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
  const auto reply =
      Owned(xcb_get_property_reply(Link, xcb_get_property(Link, 0, window, property, type, 0, 1024), nullptr));
  // The server answers for an absent property too, with format 0.
  if (!reply || reply->format != 32) return {};
  const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes: 8 bytes are 2 values. They are copied, as the reply is freed on
  // return.
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// The data may hold five values at most, the room in data32; those not given stay zero. The flush
// is needed because no reply is awaited that would push the message out.
void TDisplay::SendMessage(xcb_window_t destination, uint32_t mask, xcb_window_t window, xcb_atom_t type,
                           std::initializer_list<uint32_t> data) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  std::copy(data.begin(), data.end(), message.data.data32);
  xcb_send_event(Link, 0, destination, mask, reinterpret_cast<const char*>(&message));
  xcb_flush(Link);
}

void TDisplay::AskWindowManager(xcb_window_t window, const std::string& type, std::initializer_list<uint32_t> data) {
  // The window manager is the client that has asked for these events of the root window, so this
  // mask makes the server pass the message to it.
  SendMessage(RootWindow, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, window, Atom(type),
              data);
}

// The window manager activates no window on a desktop it does not show: a
// task bar shows the window's desktop first.
void TDisplay::AskToActivate(xcb_window_t window) {
  if (const std::optional<uint32_t> desktop = DesktopElsewhere(window)) ShowDesktop(*desktop);
  AskWindowManager(window, "_NET_ACTIVE_WINDOW", {UserSource, XCB_CURRENT_TIME, XCB_WINDOW_NONE});
}

void TDisplay::AskToClose(xcb_window_t window) {
  // Here the time comes before the source, the other way round than in _NET_ACTIVE_WINDOW.
  AskWindowManager(window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, UserSource});
}

void TDisplay::ShowDesktop(uint32_t desktop) {
  AskWindowManager(RootWindow, "_NET_CURRENT_DESKTOP", {desktop, XCB_CURRENT_TIME});
}

void TDisplay::SendToDesktop(xcb_window_t window, uint32_t desktop) {
  AskWindowManager(window, "_NET_WM_DESKTOP", {desktop, UserSource});
}

// The server handles a connection's requests in order, so the reply to this cheap one proves that
// those before it are done.
void TDisplay::Sync() { std::free(xcb_get_input_focus_reply(Link, xcb_get_input_focus(Link), nullptr)); }

// With an empty event mask the server delivers the message to the client that created the window.
void TDisplay::Ping(xcb_window_t window, uint32_t token) {
  SendMessage(window, XCB_EVENT_MASK_NO_EVENT, window, Atom("WM_PROTOCOLS"), {Atom("_NET_WM_PING"), token, window});
}

// The window is not compared, so only a token that differs from ping to ping tells one answer from
// another. The mask 0x7F removes the bit that marks events sent by a client, as the answer is: 161
// becomes 33, the client message.
bool TDisplay::AnswersPing(const xcb_generic_event_t& event, uint32_t token) {
  if ((event.response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
  const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
  return message.type == Atom("WM_PROTOCOLS") && message.data.data32[0] == Atom("_NET_WM_PING") &&
         message.data.data32[1] == token;
}

bool TDisplay::TellsGone(const xcb_generic_event_t& event, xcb_window_t window) {
  switch (event.response_type & 0x7F) {
    case XCB_DESTROY_NOTIFY: return reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == window;
    // Type 0 is an error, not an event. Requests whose result is not checked report their errors
    // among the events.
    case 0: return reinterpret_cast<const xcb_generic_error_t&>(event).resource_id == window;
    default: return false;
  }
}

// The window takes input only and is never mapped. Nothing is flushed here: the request leaves
// with the next flush or awaited reply.
xcb_window_t TDisplay::CreateHiddenWindow(uint32_t events) {
  const xcb_window_t window = xcb_generate_id(Link);
  xcb_create_window(Link, XCB_COPY_FROM_PARENT, window, RootWindow, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  return window;
}

// In the screen's top right corner, where the program's windows seldom are
// (the window manager places a window asked for by the user where asked).
xcb_window_t TDisplay::CreateClientWindow(const std::string& name) {
  constexpr uint16_t Side = 64;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(Link)).data;
  const xcb_window_t window = xcb_generate_id(Link);
  const uint32_t background = screen->white_pixel;
  // One width of the window stays free at its right: on a screen 1920 wide, x is 1792 and the
  // window ends at 1856.
  const int16_t x = int16_t(screen->width_in_pixels - 2 * Side);
  xcb_create_window(Link, XCB_COPY_FROM_PARENT, window, RootWindow, x, 0, Side, Side, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &background);
  // WM_NORMAL_HINTS: the position is the user's (USPosition).
  constexpr uint32_t UserPosition = 1;
  const uint32_t sizeHints[18] = {UserPosition, uint32_t(x), 0};
  xcb_change_property(Link, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18,
                      sizeHints);
  for (const xcb_atom_t property : {xcb_atom_t(XCB_ATOM_WM_NAME), Atom("_NET_WM_NAME")})
    xcb_change_property(Link, XCB_PROP_MODE_REPLACE, window, property, Atom("UTF8_STRING"), 8, name.size(),
                        name.data());
  // WM_HINTS: it takes the keyboard's focus (the input hint).
  constexpr uint32_t InputHint = 1;
  const uint32_t hints[9] = {InputHint, 1};
  xcb_change_property(Link, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
  // Mapping comes last, because the window manager reads the name and the hints when it is asked
  // to show the window.
  xcb_map_window(Link, window);
  xcb_flush(Link);
  return window;
}

// The size comes from the data the server sent at connecting, without a round trip.
int TDisplay::ScreenWidth() const { return xcb_setup_roots_iterator(xcb_get_setup(Link)).data->width_in_pixels; }

int TDisplay::ScreenHeight() const { return xcb_setup_roots_iterator(xcb_get_setup(Link)).data->height_in_pixels; }

xcb_window_t TDisplay::ActiveWindow() {
  const std::vector<uint32_t> active = Cardinals(RootWindow, Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
  return active.empty() ? xcb_window_t(XCB_WINDOW_NONE) : active.front();
}

std::vector<xcb_window_t> TDisplay::StackingOrder() {
  return Cardinals(RootWindow, Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
}

std::array<int, 4> TDisplay::FrameExtents(xcb_window_t window) {
  const std::vector<uint32_t> extents = Cardinals(window, Atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
  if (extents.size() != 4) return {};
  return {int(extents[0]), int(extents[1]), int(extents[2]), int(extents[3])};
}

std::string TDisplay::Caption(xcb_window_t window) {
  // Reads up to 256 units of four bytes, so 1024 bytes of caption. The value has no closing zero,
  // hence the explicit length.
  const auto reply = Owned(xcb_get_property_reply(
      Link, xcb_get_property(Link, 0, window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 0, 256), nullptr));
  if (!reply) return {};
  return {static_cast<const char*>(xcb_get_property_value(reply.get())),
          std::size_t(xcb_get_property_value_length(reply.get()))};
}

// Z format at depth 24 gives four bytes a pixel and unpadded rows.
TPicture TDisplay::Picture(xcb_window_t window, int x, int y, int width, int height) {
  const auto reply = Owned(xcb_get_image_reply(
      Link,
      xcb_get_image(Link, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(x), int16_t(y), uint16_t(width),
                    uint16_t(height), ~0u),
      nullptr));
  if (!reply) return {};
  // A picture of 10 by 5 must have 200 bytes. Any other length means another pixel layout, which
  // the copy below would misread.
  if (xcb_get_image_data_length(reply.get()) != width * height * 4)
    throw std::runtime_error("the display's pixels are not 32 bits");
  TPicture picture{width, height, std::vector<uint32_t>(std::size_t(width) * std::size_t(height))};
  std::memcpy(picture.Pixels.data(), xcb_get_image_data(reply.get()), picture.Pixels.size() * 4);
  // The fourth byte carries no colour at depth 24 and may hold anything; cleared, equal colours
  // compare equal.
  for (uint32_t& pixel : picture.Pixels) pixel &= 0xFFFFFF;
  return picture;
}

TPicture TDisplay::PictureOnScreen(xcb_window_t window) {
  const auto geometry = Owned(xcb_get_geometry_reply(Link, xcb_get_geometry(Link, window), nullptr));
  const auto origin =
      Owned(xcb_translate_coordinates_reply(Link, xcb_translate_coordinates(Link, window, RootWindow, 0, 0), nullptr));
  if (!geometry || !origin) return {};
  // Cuts the window to the screen, in window coordinates, as the server refuses to read pixels
  // beyond it. A window 300 wide at x = -50 gives left 50 and right 300; at x = 1800 on a screen
  // 1920 wide it gives 0 and 120.
  const int left = std::max(0, -origin->dst_x), top = std::max(0, -origin->dst_y);
  const int right = std::min(int(geometry->width), ScreenWidth() - origin->dst_x);
  const int bottom = std::min(int(geometry->height), ScreenHeight() - origin->dst_y);
  if (right <= left || bottom <= top) return {};
  return Picture(window, left, top, right - left, bottom - top);
}

std::optional<uint32_t> TDisplay::DesktopElsewhere(xcb_window_t window) {
  constexpr uint32_t EveryDesktop = 0xFFFFFFFF;
  const std::vector<uint32_t> on = Cardinals(window, Atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
  const std::vector<uint32_t> shown = Cardinals(RootWindow, Atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
  // Window on {1} and screen showing {0} gives 1. A window without the property counts as not
  // elsewhere.
  if (on.size() != 1 || on == shown || on[0] == EveryDesktop) return std::nullopt;
  return on[0];
}

bool TDisplay::InState(xcb_window_t window, const char* state) {
  const std::vector<uint32_t> states = Cardinals(window, Atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
  return std::find(states.begin(), states.end(), Atom(state)) != states.end();
}

void TDisplay::AddWindow(xcb_window_t window, bool managed, std::vector<TProgramWindow>& windows) {
  const auto attributes =
      Owned(xcb_get_window_attributes_reply(Link, xcb_get_window_attributes(Link, window), nullptr));
  const auto geometry = Owned(xcb_get_geometry_reply(Link, xcb_get_geometry(Link, window), nullptr));
  const auto origin =
      Owned(xcb_translate_coordinates_reply(Link, xcb_translate_coordinates(Link, window, RootWindow, 0, 0), nullptr));
  if (!attributes || !geometry || !origin) return;  // gone meanwhile
  TProgramWindow added;
  added.Id = window;
  added.Caption = Caption(window);
  added.Popup = attributes->override_redirect;
  // Viewable means that the window and its ancestors are mapped. The state is asked as well, since
  // a window manager may mark a window hidden and leave it mapped.
  added.Visible = attributes->map_state == XCB_MAP_STATE_VIEWABLE && !Minimized(window);
  added.Managed = managed;
  added.Elsewhere = DesktopElsewhere(window).has_value();
  // The position is translated to the root, because the geometry's own is relative to the parent,
  // which may be the window manager's frame.
  added.X = origin->dst_x;
  added.Y = origin->dst_y;
  added.Width = geometry->width;
  added.Height = geometry->height;
  windows.push_back(added);
}

std::vector<TProgramWindow> TDisplay::ProgramWindows(pid_t program) {
  std::vector<TProgramWindow> windows;
  for (const uint32_t client : Cardinals(RootWindow, Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
    const std::vector<uint32_t> pid = Cardinals(client, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
    if (pid.size() == 1 && pid_t(pid[0]) == program) AddWindow(client, true, windows);
  }
  // Without a managed window there is no id to take the connection's range from, so pop-ups alone
  // are not found.
  if (windows.empty()) return windows;

  // Pop-ups name no process; their ids come from the same connection's
  // range as the program's other windows.
  const uint32_t connectionBits = ~xcb_get_setup(Link)->resource_id_mask;
  // The bits outside the mask name the connection: with a mask of 0x001FFFFF, the id 0x03A00007
  // gives 0x03A00000.
  const uint32_t connection = windows.front().Id & connectionBits;
  const auto tree = Owned(xcb_query_tree_reply(Link, xcb_query_tree(Link, RootWindow), nullptr));
  if (!tree) return windows;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    if ((children[i] & connectionBits) != connection) continue;
    const auto attributes =
        Owned(xcb_get_window_attributes_reply(Link, xcb_get_window_attributes(Link, children[i]), nullptr));
    // Override-redirect leaves out the windows the window manager handles, which the first loop
    // lists, and viewable leaves out pop-ups that are closed but kept.
    if (attributes && attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
      AddWindow(children[i], false, windows);
  }
  return windows;
}

TEvent TDisplay::NextEvent(TClock::time_point deadline, std::initializer_list<int> descriptors) {
  std::vector<pollfd> watched{{xcb_get_file_descriptor(Link), POLLIN, 0}};
  for (const int descriptor : descriptors) watched.push_back({descriptor, POLLIN, 0});
  while (true) {
    // The queue is emptied before any wait: xcb may have read events from the socket along with a
    // reply, and poll would not wake for those. As this also precedes the deadline's check, a
    // waiting event is returned even when the deadline has passed.
    if (xcb_generic_event_t* event = xcb_poll_for_event(Link)) return Owned(event);
    if (xcb_connection_has_error(Link)) throw std::runtime_error("the display has gone");
    if (TClock::now() >= deadline) return Owned<xcb_generic_event_t>(nullptr);
    poll(watched.data(), watched.size(), MillisecondsUntil(deadline));
    // Starts at 1, as entry 0 is the display itself, whose input the next round reads. Any
    // condition counts, so the closed far end of a pipe ends the wait too.
    for (std::size_t i = 1; i < watched.size(); ++i)
      if (watched[i].revents) return Owned<xcb_generic_event_t>(nullptr);
  }
}
