#pragma once
// The X server under the Qt backend, for the backend's own files.

#include <xcb/xcb.h>

#include <optional>
#include <string_view>

class QWindow;

// The program's connection to its X server, or null on a display of none.
xcb_connection_t* XServerConnection();
// The atom of the name on the connection, none when the server gives none.
xcb_atom_t InternedAtom(xcb_connection_t* connection, std::string_view name);
// Whether the window manager shows the top-level window on the desktop it
// shows: it is on that one, or on every desktop, or it has no desktop (not
// placed yet, a window manager without desktops, a display of none).
bool OnTheShownDesktop(xcb_window_t window);
// Asks the window manager to move the top-level window to the desktop it
// shows, when the window is on another one (not on every desktop): there
// the window manager maps it. Nothing on a display of none or without
// desktops.
void MoveToTheShownDesktop(xcb_window_t window);
// Whether the window manager shows the top-level window minimized; false
// on a display of none.
bool ShownMinimized(xcb_window_t window);
// Asks the window manager to restore the top-level window it minimized,
// as a task bar does and as a client does by mapping it; false on a
// display of none.
bool AskToRestore(xcb_window_t window);
// Tells the window manager that the top-level window stays with the other
// one from now on (in front of it, on its desktop), in place of the one it
// stayed with. Nothing on a display of none.
void StayWith(xcb_window_t window, xcb_window_t other);
// The window that has the server's keyboard focus, none when no window
// has it (none, the pointer's root, or the root window itself); nothing on
// a display of none.
std::optional<xcb_window_t> KeyboardFocus();
// Gives the server's keyboard to the window now, as a client may between
// its own windows while it has the keyboard: the window must be mapped.
// Should the window go, the keyboard goes where the pointer is. Nothing on
// a display of none.
void GiveKeyboardFocus(xcb_window_t window);
// The program's top-level Qt window that the X window is, or null.
QWindow* TopLevelOfXWindow(xcb_window_t window);
// The window of the client (a window the window manager lists) that has
// the server's keyboard focus, or holds the window that has it; none when
// no client's window has it (none, or a window of the window manager's
// own). Without a list of clients, the window that has the focus; nothing
// on a display of none.
std::optional<xcb_window_t> ClientWithTheKeyboard();
