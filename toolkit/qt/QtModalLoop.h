#pragma once
// A widget of the desktop's that waits for the user (a dialog, a widget's
// own menu) runs in the toolkit's loop, so that window messages and timers
// go on meanwhile, until it is hidden. Asked to end (an end request, or
// WM_QUIT, which then goes on to the loop outside), the program does not
// wait for the user: end hides the widget unanswered. It returns also when the widget is freed
// meanwhile (with a window a command closed).

#include <functional>

class QWidget;

void RunWhileVisible(QWidget& widget, const std::function<void()>& end);

// Whether the widget waits in the loop above: its end is that loop's to
// give, and its owner knows a widget hidden by it as unanswered.
bool RunsInToolkitLoop(const QWidget& widget);
