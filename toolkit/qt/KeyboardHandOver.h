#pragma once
// A top-level window of the program that goes away while it has the X
// server's keyboard hands it on first, to the window that takes the keys
// next. Going first, it would leave the keyboard to nobody until the
// window manager chose the next window, and the keys typed meanwhile (by
// a user who types on at once after the key that closes a box) would be
// lost. For the Qt backend's own files.

class QWidget;

// Leaving is about to be hidden or destroyed; taking, a visible top-level
// widget of the program's (null: none), gets the server's keyboard now,
// if leaving has it. The keys the server had sent to leaving before go to
// taking once leaving no longer shows, or, where taking went too, to the
// window it handed the keyboard on to.
void HandOnTheKeyboard(QWidget& leaving, QWidget* taking);

// The program asked the window manager to activate the top-level widget.
void ActivationRequested(QWidget& window);
// Whether the desktop's activation of the top-level widget, as Qt tells
// it, is stale news: the server gave the widget its focus before it had
// the program's latest request, for another window. The program decided
// on that one after (a box answered by Enter hands the keyboard to the
// window beneath, and F4 typed on at once brings the editor), and the keys
// typed on belong there. A request for a window that no longer shows
// makes no news stale.
bool IsStaleActivation(QWidget& window);

// From now on keys on their way to a window that handed the keyboard on
// reach the window that took it, and the news of the server's focus is
// followed (once, at the start).
void FollowTheKeyboardsHandOvers();
