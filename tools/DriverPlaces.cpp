#include "tools/DriverPlaces.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view WorkspaceCaption = " Workspace";
constexpr std::string_view EvaluatorCaption = " Evaluator";

// The compact view is two lines high; the full view at least 200 pixels.
constexpr int CompactHeightBelow = 100;

// The command line along the full view's bottom edge, and along the compact
// view's top edge left of its menu button.
constexpr TPlace FullCommandLine{MainCaption, {30, -30}, {-12, -12}, TView::Full};
constexpr TPlace CompactCommandLine{MainCaption, {30, -54}, {10, 10}, TView::Compact};

constexpr std::array<TPlace, 4> ConsoleParts{{
    {MainCaption, {-15, -15}, {40, -50}, TView::Full},   // the vertical bar: arrows, track, thumb
    {MainCaption, {8, -26}, {-39, -39}, TView::Full},    // the horizontal bar
    {MainCaption, {-15, -15}, {-39, -39}, TView::Full},  // the corner between them
    {MainCaption, {4, -4}, {-11, -11}, TView::Compact},  // the result line
}};

constexpr std::array<TPlace, 5> MainMenus{{
    {MainCaption, {20, -40}, {45, -60}, TView::Full, 3},  // the console's context menu
    {FullCommandLine.Caption, FullCommandLine.X, FullCommandLine.Y, TView::Full, 3},
    {CompactCommandLine.Caption, CompactCommandLine.X, CompactCommandLine.Y, TView::Compact, 3},
    {MainCaption, {22, 22}, {12, 12}, TView::Full},       // the tool bar's main menu button
    {MainCaption, {-12, -12}, {11, 11}, TView::Compact},  // the compact view's menu button
}};

// The editor's tab bar; its programs' tabs begin right of the Folders pane.
constexpr TSpan EditorTabBar{65, 65};
constexpr int ProgramTabsLeft = 172;
// Inside the window's edge, less than the programs' pane keeps.
constexpr int ProgramTabBarEndMargin = 10;

constexpr std::array<TPlace, 14> Presses{{
    ConsoleParts[0],
    ConsoleParts[1],
    {EditorCaption, {ProgramTabsLeft, 560}, EditorTabBar},  // the programs' tabs, and the empty bar after them
    {EditorCaption, {4, 60}, EditorTabBar},                 // the Folders tab
    {EditorCaption, {-11, -11}, {80, -195}},                // the program's vertical bar
    {EditorCaption, {176, -22}, {-182, -182}},              // its horizontal bar
    {EditorCaption, {-11, -11}, {-165, -25}},               // the editor's console's vertical bar
    {EditorCaption, {160, 160}, {100, -25}},                // the folders' tree's vertical bar
    {WorkspaceCaption, {4, 300}, {12, 12}},                 // the variables', libraries' and matrices' tabs
    {WorkspaceCaption, {391, 391}, {80, -35}},              // the variables' tree's vertical bar
    {WorkspaceCaption, {5, 380}, {-32, -32}},               // its horizontal bar
    {EvaluatorCaption, {178, 178}, {5, -45}},               // the routines' tree's vertical bar
    {EvaluatorCaption, {5, 175}, {-42, -42}},               // its horizontal bar
    ConsoleParts[3],
}};

int Resolve(int coordinate, int size) { return coordinate < 0 ? size + coordinate : coordinate; }

int Within(TSpan span, int size, uint64_t drawn) {
  const int first = std::clamp(Resolve(span.First, size), 0, std::max(size - 1, 0));
  const int last = std::clamp(Resolve(span.Last, size), first, std::max(size - 1, 0));
  return first + int(drawn % uint64_t(last - first + 1));
}

}  // namespace

TView ViewOf(int height) { return height < CompactHeightBelow ? TView::Compact : TView::Full; }

std::span<const TPlace> PressPlaces() { return Presses; }

std::span<const TPlace> ConsolePlaces() { return ConsoleParts; }

std::span<const TPlace> MainMenuPlaces() { return MainMenus; }

bool LiesIn(const TPlace& place, std::string_view caption, int width, int height) {
  if (place.Caption != caption || width <= 0 || height <= 0) return false;
  return place.View == TView::Any || place.View == ViewOf(height);
}

TPoint PointOf(const TPlace& place, int width, int height, uint64_t x, uint64_t y) {
  return {Within(place.X, width, x), Within(place.Y, height, y)};
}

TPoint CommandLinePoint(int width, int height) {
  const TPlace& line = ViewOf(height) == TView::Compact ? CompactCommandLine : FullCommandLine;
  const auto middle = [](TSpan span, int size) { return (Resolve(span.First, size) + Resolve(span.Last, size)) / 2; };
  return {middle(line.X, width), middle(line.Y, height)};
}

// The user may have widened the folders' pane up to the programs' least
// room: their bar's right end lies on their side all the same.
TPoint ProgramTabBarEndPoint(int width, int height) {
  return {std::max(width - ProgramTabBarEndMargin, 0), std::min(EditorTabBar.First, height - 1)};
}
