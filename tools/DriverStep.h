#pragma once
// One step of the random driver: an input it sends to the program, in the
// one-line form that its failure reports print and --from-file replays.
//   key ctrl+shift+F5              keys held together, modifiers first
//   type "x1 +"                    characters typed where the keyboard is
//   line "x := 3"                  characters, then Return
//   click 3 at 412,300 in " Quantrel"
//   double-click 1 at 40,12 in " Workspace"
//   drag 1 from 10,20 to 200,150 in " 3D Graph"
//   wheel 5 x3 at 10,20 in popup
//   clipboard none | text "abc" | image | quit | big
//   wm minimize | raise | close " Tarnscript Editor"
//   wm activate-other              another X client (the driver's own small
//                                  window) takes the activation
//   wm desktop 1                   the window manager shows the desktop (0 is
//                                  the first), as a pager does
//   wm send " Quantrel" to 2       the window manager moves the window to the
//                                  desktop, as a pager's "send to" does
//   wait " Tip of the Day"         until the window shows (steps written by
//                                  hand: a window a timer opens)
//   sigterm                        the program asked to end, as at a logout;
//                                  it starts again
//   check                          typed keys land: the main window brought
//                                  up as a user would, a click on its command
//                                  line and a line typed there must run
//   check without click            the same line typed where the keys are,
//                                  as the user goes on typing at the console
//   check editor                   the editor brought up, a new program, a
//                                  click on the end of its program tabs' bar,
//                                  and a program typed after the text is
//                                  selected and deleted (Ctrl+A, BackSpace)
//                                  must show a blinking caret and run (F9)
//   check tab                      Tab in the active window must change
//                                  what it shows, but for a caret's blink:
//                                  where the window is the program's own
//                                  (its caption begins with a blank), with
//                                  two controls at least to take the keys,
//                                  all seen (no pop-up, no window over it),
//                                  and the keys not in the editor's program
//                                  text, which takes Tab itself
//   # a comment
// Points are pixels from the window's top left corner. A window is named by
// its caption ("popup" is the topmost pop-up: a menu, a list, a hint), since
// window ids differ from run to run.

#include <string>
#include <string_view>

enum class TStepKind {
  Comment, Key, Type, Line, Click, DoubleClick, Drag, Wheel, Clipboard, Minimize, Raise, Close, ActivateOther, Desktop,
  SendToDesktop, Wait, Sigterm, Check
};

// What the clipboard and the primary selection hold: no owner, text, only a
// PNG image, an owner that has gone, or 10 MB of text.
enum class TClipboardContent { None, Text, Image, Quit, Big };

struct TPoint {
  int X = 0;
  int Y = 0;
};

// A window as steps name it.
struct TWindowName {
  std::string Caption;
  bool Popup = false;
};

// Where a check types.
enum class TCheckPlace { CommandLine, WhereTheKeysAre, Editor, ActiveWindow };

struct TStep {
  TStepKind Kind = TStepKind::Comment;
  // Key: the chord ("ctrl+v"); Type, Line, Clipboard text: the characters;
  // Comment: the comment.
  std::string Text;
  int Button = 1;
  int Turns = 1;    // of the wheel
  int Desktop = 0;  // the window manager's desktop to show, or to send the window to
  TPoint At;
  TPoint To;  // where a drag ends
  TWindowName Window;
  TClipboardContent Clipboard = TClipboardContent::None;
  TCheckPlace Check = TCheckPlace::CommandLine;
};

std::string StepLine(const TStep& step);
TStep CheckStep(TCheckPlace place);
// The window as a step names it: its caption quoted, or "popup".
std::string WindowText(const TWindowName& window);
// The step a line of a steps file gives; throws std::invalid_argument
// naming what is wrong.
TStep ParseStep(std::string_view line);
