#pragma once
// The random driver's connection to the X display (DISPLAY): atoms,
// properties, the program's windows, and events awaited with a deadline.

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <xcb/xcb.h>

using TClock = std::chrono::steady_clock;

template <class T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;
using TEvent = TReply<xcb_generic_event_t>;

// A reply or an event of xcb's, freed with it.
template <class T>
TReply<T> Owned(T* reply) {
  return TReply<T>(reply, &std::free);
}

// What a rectangle of a window shows: its pixels row by row, 0x00RRGGBB.
struct TPicture {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;
};

// A top-level window of the program, where it is on the screen.
struct TProgramWindow {
  xcb_window_t Id = XCB_WINDOW_NONE;
  std::string Caption;
  bool Popup = false;    // override-redirect: a menu, a list, a hint, the splash
  bool Visible = false;  // mapped, and not minimized
  bool Managed = false;  // listed by the window manager
  bool Elsewhere = false;  // on a desktop other than the one shown
  int X = 0;             // of the top left corner on the screen
  int Y = 0;
  int Width = 0;
  int Height = 0;
};

class TDisplay {
 public:
  // Connects to DISPLAY; throws std::runtime_error when it cannot.
  TDisplay();
  ~TDisplay();
  TDisplay(const TDisplay&) = delete;
  TDisplay& operator=(const TDisplay&) = delete;

  xcb_connection_t* Connection() const { return Link; }
  xcb_window_t Root() const { return RootWindow; }
  xcb_atom_t Atom(const std::string& name);
  std::vector<uint32_t> Cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
  // Sends a 32-bit client message about the window to the destination,
  // with the event mask given.
  void SendMessage(xcb_window_t destination, uint32_t mask, xcb_window_t window, xcb_atom_t type,
                   std::initializer_list<uint32_t> data);
  // The source indication of a request to the window manager from a pager
  // or a task bar: the user's own.
  static constexpr uint32_t UserSource = 2;
  // Sends the window manager a request about the window (a client message
  // of the type to the root window).
  void AskWindowManager(xcb_window_t window, const std::string& type, std::initializer_list<uint32_t> data);
  // Asks the window manager, as a user's task bar does, to activate the
  // window, or to close it.
  void AskToActivate(xcb_window_t window);
  void AskToClose(xcb_window_t window);
  // Asks the window manager, as a user's pager does, to show the desktop
  // (0 is the first), or to move the window to it.
  void ShowDesktop(uint32_t desktop);
  void SendToDesktop(xcb_window_t window, uint32_t desktop);
  // Waits until the server has done every request sent so far.
  void Sync();
  // Pings the window's client (_NET_WM_PING) with the token: the client
  // answers once it has handled every event the server sent it before. The
  // answer goes to the root window, as a structure notification (Qt's) or
  // a substructure one (other toolkits'): a caller that waits for it takes
  // these events of the root (PingAnswerEvents).
  static constexpr uint32_t PingAnswerEvents = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  void Ping(xcb_window_t window, uint32_t token);
  // Whether the event is the answer to the ping of the token.
  bool AnswersPing(const xcb_generic_event_t& event, uint32_t token);
  // Whether the event tells that the window has gone (to a client that
  // takes its structure's events): its end, or an error about it, as it
  // went before a request reached it.
  static bool TellsGone(const xcb_generic_event_t& event, xcb_window_t window);
  // A window of the driver's own that is never shown, reporting the events
  // of the mask.
  xcb_window_t CreateHiddenWindow(uint32_t events = 0);
  // A small window of the driver's own that the window manager manages and
  // may activate, as another program's: the name is its caption.
  xcb_window_t CreateClientWindow(const std::string& name);
  int ScreenWidth() const;
  int ScreenHeight() const;
  // The window manager's active window (XCB_WINDOW_NONE without one).
  xcb_window_t ActiveWindow();
  // Whether the window manager shows the window minimized.
  bool Minimized(xcb_window_t window) { return InState(window, "_NET_WM_STATE_HIDDEN"); }
  // Whether the window is a modal dialog, which keeps the keys from the
  // program's other windows.
  bool Modal(xcb_window_t window) { return InState(window, "_NET_WM_STATE_MODAL"); }
  // The window manager's clients from the bottom of the stack to the top.
  std::vector<xcb_window_t> StackingOrder();
  // The window's frame around the window: left, right, top and bottom
  // widths (none for a window without a frame).
  std::array<int, 4> FrameExtents(xcb_window_t window);

  // What the window shows in its rectangle (window coordinates, which must
  // lie on the screen), with what lies over it; empty when the window has
  // gone.
  TPicture Picture(xcb_window_t window, int x, int y, int width, int height);
  // What the part of the window on the screen shows, at the size and place
  // the window has now (a window listed a moment ago may have changed
  // them since); empty when the window has gone or lies off the screen.
  TPicture PictureOnScreen(xcb_window_t window);

  // The program's top-level windows: the window manager's clients in the
  // order it lists them, then its pop-ups from the bottom up.
  std::vector<TProgramWindow> ProgramWindows(pid_t program);

  // The next event; null once the deadline has passed or one of the
  // descriptors is readable.
  TEvent NextEvent(TClock::time_point deadline, std::initializer_list<int> descriptors = {});

 private:
  // Whether the window's _NET_WM_STATE lists the state.
  bool InState(xcb_window_t window, const char* state);
  // The desktop the window manager has put the window on, when that is not
  // the one it shows (nor every desktop).
  std::optional<uint32_t> DesktopElsewhere(xcb_window_t window);
  xcb_connection_t* Link;
  xcb_window_t RootWindow;
  std::map<std::string, xcb_atom_t> Atoms;

  std::string Caption(xcb_window_t window);
  void AddWindow(xcb_window_t window, bool managed, std::vector<TProgramWindow>& windows);
};
