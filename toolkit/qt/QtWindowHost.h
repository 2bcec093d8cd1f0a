#pragma once
// Windows realised as Qt widgets, for the Qt backend's own files. Every
// window is one widget (a top-level window a Qt window) that shows the
// window's surface and turns Qt's input into the window core's input.

#include <memory>

#include "toolkit/win/WindowBackend.h"

class QDialog;
class QWidget;

std::unique_ptr<IWindowHost> CreateQtWindowHost(HWND window, HWND parent);
// The widget that realises a window, or null.
QWidget* WidgetOfWindow(HWND window);
// The widget of the window that a modal window or a dialog of the owner
// (null: none) comes up with, so that the window manager places it where
// the user is, and moves no other window of the program between desktops:
// the program's window that has the keyboard (any of its windows: the
// help too); while another program has it, the owner or the nearest window
// owning it that shows unminimized, on any desktop, else the main window;
// while nobody has it, the owner or the nearest window owning it that
// shows on the desktop shown, else the main window if it does or is
// minimized. Null when it comes up alone, on the desktop shown (nobody has
// the keyboard and the main window shows on another desktop); the owner
// when there is no main window.
QWidget* WidgetToComeUpWith(HWND owner);
// A window of another program's has the server's keyboard: the user types
// there (the window manager's own window, which has it while no window
// has, is none). A modal window (the program's own, or a dialog of the desktop's)
// that comes up meanwhile (a script asks, the end asks) shows and asks for
// the user's attention, but leaves the keyboard there, where the keys
// typed are no answers; it takes the keyboard when the user comes to the
// program. Off a display, no program but this one is known.
bool AnotherProgramHasTheKeyboard();
// Shows a dialog of the desktop's, modal, in front of the program's
// windows, with the keyboard; while another program has the keyboard, it
// shows without, asking for the user's attention, and becomes modal and
// takes the keyboard once the user comes to another of the program's
// windows (in the dialog itself the user has it).
void ShowModalDialog(QDialog& dialog);
// A modal window (the program's own, or a dialog of the desktop's) that
// the desktop minimized comes back at once while the user works in the
// program (it has the keyboard, or had it until the window manager
// minimized one of its windows): the program waits on it. Minimized while
// another program has the keyboard (the user put the program away), it
// stays so until the user brings the program back, and false: restored at
// once, it would take the keyboard from the program the user works in.
bool RestoredAtOnce(QWidget& modal);
// The top-level window whose widget holds the widget, or null.
HWND TopLevelWindowOf(const QWidget& widget);
// From now on the window core follows the desktop's activation: it hears
// which of its windows takes it (DesktopActivated) and when it leaves every
// window of its own (DesktopDeactivated).
void ReportTheDesktopsActivation();
// Closes every pop-up of Qt's own (a field's edit menu, a drop-down list),
// innermost first.
void CloseDesktopPopups();
// Raises a shown top-level widget in front of the program's windows and
// activates it, now and once the desktop maps it: raised before, it may be
// mapped behind the active window all the same.
void BringToFront(QWidget& window);
