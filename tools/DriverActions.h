#pragma once
// The random actions of one seed. Each action becomes the steps that send
// it, aimed at the program's windows as they are when it is drawn. What an
// action draws from the generator never depends on the windows, so a seed
// gives the same actions on every run in which the program does the same.
// After some actions the program is asked to end (SIGTERM): a generator of
// its own picks them, so that they do not change the seed's actions and
// fall on the same actions however many a run has.

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "tools/DriverPlaces.h"
#include "tools/DriverStep.h"

// The window manager's desktops, which a pager switches between; the
// program starts on the one shown, the first at the driver's start.
inline constexpr int Desktops = 3;

// A window of the program that steps may aim at.
struct TTargetWindow {
  TWindowName Name;
  int Width = 0;
  int Height = 0;
  bool Visible = false;  // on the screen, where a click may land
  bool Managed = false;  // a client of the window manager, which may minimize, raise or close it
};

// What the actions may include: runs that step round known faults leave
// some out.
struct TActionSet {
  bool MiddleButton = true;    // button 2 presses
  bool RightButton = true;     // button 3 presses
  bool EmptyClipboard = true;  // pastes with no owner of the clipboard, or one that has quit
  bool BigClipboard = true;    // pastes of 10 MB
  bool Sigterm = true;         // ends asked for at random moments
  bool Checks = true;          // checks that typed keys land
  bool TabCheck = true;        // the periodic check's Tab in the active window
};

class TActionSource {
 public:
  TActionSource(uint64_t seed, TActionSet set);
  std::vector<TStep> Next(const std::vector<TTargetWindow>& windows);

 private:
  using TMaker = std::vector<TStep> (TActionSource::*)(const std::vector<TTargetWindow>&);
  struct TWeightedAction {
    TMaker Make;
    int Weight;
  };
  static const TWeightedAction Actions[];

  std::mt19937_64 Random;
  std::mt19937_64 Ending;  // picks the actions after which the program is asked to end
  TActionSet Set;

  // A number in [0, count): the generator's raw number modulo count, the
  // same on every machine (the standard's distributions are not).
  uint64_t Below(uint64_t count) { return Random() % count; }
  std::vector<TStep> Action(const std::vector<TTargetWindow>& windows);
  int Button();
  // A window the filter admits, or null; draws one number either way.
  const TTargetWindow* Window(const std::vector<TTargetWindow>& windows, bool TTargetWindow::*filter);

  std::vector<TStep> FunctionKey(const std::vector<TTargetWindow>&);
  std::vector<TStep> Chord(const std::vector<TTargetWindow>&);
  std::vector<TStep> NavigationKey(const std::vector<TTargetWindow>&);
  std::vector<TStep> Text(const std::vector<TTargetWindow>&);
  std::vector<TStep> ConsoleLine(const std::vector<TTargetWindow>&);
  std::vector<TStep> Click(const std::vector<TTargetWindow>&);
  std::vector<TStep> DoubleClick(const std::vector<TTargetWindow>&);
  std::vector<TStep> Drag(const std::vector<TTargetWindow>&);
  std::vector<TStep> Wheel(const std::vector<TTargetWindow>&);
  std::vector<TStep> Paste(const std::vector<TTargetWindow>&);
  std::vector<TStep> Minimize(const std::vector<TTargetWindow>&);
  std::vector<TStep> Raise(const std::vector<TTargetWindow>&);
  std::vector<TStep> Close(const std::vector<TTargetWindow>&);
  std::vector<TStep> ActivateOther(const std::vector<TTargetWindow>&);
  std::vector<TStep> SwitchDesktop(const std::vector<TTargetWindow>&);
  std::vector<TStep> SendToDesktop(const std::vector<TTargetWindow>&);
  std::vector<TStep> ClosedFromAnotherDesktop(const std::vector<TTargetWindow>&);
  std::vector<TStep> Press(const std::vector<TTargetWindow>&);
  std::vector<TStep> ScrollBack(const std::vector<TTargetWindow>&);
  std::vector<TStep> MenuMeanwhile(const std::vector<TTargetWindow>&);
  std::vector<TStep> SwitchProgram(const std::vector<TTargetWindow>&);
  std::vector<TStep> MinimizedMeanwhile(const std::vector<TTargetWindow>&);
  // The steps between a check that leaves the keys at the command line and
  // one that types on without a click (the steps alone without checks).
  std::vector<TStep> TypedOnAfter(std::vector<TStep> steps) const;

  std::vector<TStep> PointerStep(TStepKind kind, int button, const std::vector<TTargetWindow>& windows);
  std::vector<TStep> WindowManagerStep(TStepKind kind, const std::vector<TTargetWindow>& windows);
  // A click on one of the places that lies in a visible window; draws three
  // numbers either way.
  std::vector<TStep> PlaceClick(std::span<const TPlace> places, const std::vector<TTargetWindow>& windows);
};
