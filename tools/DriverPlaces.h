#pragma once
// Where the random driver aims in the program's windows: the command line,
// and parts that a random point seldom hits (scroll bars, tab headers, the
// main window's menus), as the windows lay them out at the program's own
// fonts and 96 dpi. A coordinate counts pixels from the window's left or
// top edge or, when negative, from its right or bottom edge, as the display
// tests' do. Where a window is larger than its design, the bars follow the
// right and bottom edges; where it is smaller, a point may miss the part
// it aims at, as a user's click may.

#include <cstdint>
#include <span>
#include <string_view>

#include "tools/DriverStep.h"

inline constexpr std::string_view MainCaption = " Quantrel";
inline constexpr std::string_view EditorCaption = " Tarnscript Editor";

// Both ends included.
struct TSpan {
  int First;
  int Last;
};

// The main window's two views: the compact one, two lines high, shows only
// the command line, a menu button and a result line.
enum class TView { Any, Full, Compact };

struct TPlace {
  std::string_view Caption;
  TSpan X;
  TSpan Y;
  TView View = TView::Any;
  int Button = 1;  // the button that acts there
};

// The scroll bars and tab headers of the main window, the editor, the
// workspace and the evaluator.
std::span<const TPlace> PressPlaces();
// The main window's parts that must hand the keys back to the command line
// (or keep them there): the console's scroll bars, the compact view's
// result line.
std::span<const TPlace> ConsolePlaces();
// The presses that open a menu of the main window: the console's and the
// command line's context menus, the main menu.
std::span<const TPlace> MainMenuPlaces();

// The view a main window of the height shows.
TView ViewOf(int height);
// Whether the place lies in a window of the caption, size and view.
bool LiesIn(const TPlace& place, std::string_view caption, int width, int height);
// A point of the place in a window of the size, x and y drawn at random.
TPoint PointOf(const TPlace& place, int width, int height, uint64_t x, uint64_t y);
// The middle of the main window's command line, in either view.
TPoint CommandLinePoint(int width, int height);
// The right end of the editor's bar of program tabs: the empty bar, or
// the arrows that scroll it, or a tab where the tabs fill it.
TPoint ProgramTabBarEndPoint(int width, int height);
