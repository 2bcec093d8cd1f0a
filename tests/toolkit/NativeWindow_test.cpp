// The mechanism under every control realised by a Qt widget: message spies
// in both slots see input before the widget acts, the widget's scroll bars
// answer GetScrollInfo and follow WM_VSCROLL, fonts and focus reach it.

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/runtime/WaitFor.h"
#include "tests/toolkit/NativeControlFixture.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/ListView.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/RichEdit.h"
#include "toolkit/controls/TreeView.h"
#include "toolkit/qt/Screenshot.h"
#include "toolkit/win/ScrollBar.h"

namespace {

// What the spy of the window's procedure chain saw, and what the widget had done by then.
struct TSighting {
  UINT Message;
  std::string TextThen;
};
// Spy is a plain function with no object behind it, so it reaches the running test's list through
// this pointer. The fixture's constructor sets it and its destructor clears it.
std::vector<TSighting>* Sightings = nullptr;
// The procedure Spy passes its messages to. There is one slot for it, so one window can be spied
// on at a time: StopSpying has to come before the next SpyOn.
WNDPROC SpiedProcedure = nullptr;

// Reads the window's text before handing the message on, so a recorded text that already holds the
// typed character means the widget acted ahead of the procedure chain.
LRESULT Spy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR || message == WM_LBUTTONDOWN || message == WM_KEYDOWN)
    Sightings->push_back({message, GetWindowText(window)});
  return CallWindowProc(SpiedProcedure, window, message, wParam, lParam);
}

class NativeWindowTest : public NativeControlTest {
protected:
  // How many pixels of two grabs of one window differ.
  static size_t PixelsChanged(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after) {
    // The index runs over the first picture and is used on the second too, so the second must be
    // at least as large; the tests that call this assert equal sizes first.
    size_t changed = 0;
    for (size_t pixel = 0; pixel < before.size(); ++pixel) changed += before[pixel] != after[pixel];
    return changed;
  }
  // Those more than the inset away from the picture's edges.
  static size_t PixelsChangedInside(const TWindowPicture& before, const TWindowPicture& after, int inset) {
    // Both pictures are read with the first one's width and height, so they must be of the same
    // window at an unchanged size. An inset of 0 compares the whole picture.
    size_t changed = 0;
    for (int y = inset; y < before.Height - inset; ++y)
      for (int x = inset; x < before.Width - inset; ++x) {
        // Pixels lie row after row from the top: in a picture 100 wide, x 5 of row 2 is pixel 205.
        const size_t pixel = static_cast<size_t>(y) * before.Width + x;
        changed += before.Pixels[pixel] != after.Pixels[pixel];
      }
    return changed;
  }
  NativeWindowTest() { Sightings = &sightings; }
  ~NativeWindowTest() override { Sightings = nullptr; }

  // Both slots: the control's WindowProc and the window's procedure.
  void SpyOn(TWinControl& control) {
    // The handler found here is captured by value and called after the recording, so the control
    // behaves as before. StopSpying puts back the window's procedure alone; this wrapper stays on
    // the control and goes on forwarding.
    TWndMethod previous = control.WindowProc;
    control.WindowProc = [this, previous](TMessage& message) {
      if (message.Msg == WM_CHAR || message.Msg == WM_LBUTTONDOWN) methodSaw.push_back(message.Msg);
      previous(message);
    };
    // SetWindowLongPtr returns the procedure it replaces. Keeping it serves twice: Spy forwards to
    // it, and StopSpying installs it again.
    SpiedProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(control.Handle(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Spy)));
  }
  void StopSpying(TWinControl& control) {
    SetWindowLongPtr(control.Handle(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SpiedProcedure));
  }

  std::vector<TSighting> sightings;
  // Messages seen in the WindowProc slot. Key presses are not recorded here, unlike in Spy, so the
  // tests look for WM_CHAR and WM_LBUTTONDOWN.
  std::vector<UINT> methodSaw;
};

TEST_F(NativeWindowTest, SpiesInBothSlotsSeeInputBeforeTheWidgetActs) {
  auto* edit = Make<TEdit>(10, 10, 150, 24);
  auto* memo = Make<TMemo>(10, 40, 150, 60);
  auto* rich = Make<TRichEdit>(10, 110, 150, 24);
  auto* combo = Make<TComboBox>(10, 140, 150, 24);
  for (TWinControl* control : std::vector<TWinControl*>{edit, memo, rich, combo}) {
    // Both records start empty for each control; otherwise a message seen by the control before it
    // would satisfy the checks for this one.
    sightings.clear();
    methodSaw.clear();
    SpyOn(*control);
    control->SetFocus();
    Type(control->Handle(), "q");
    // The procedure is put back before the first assertion, because a failing ASSERT leaves the
    // test at once and would leave Spy installed on the window.
    StopSpying(*control);
    ASSERT_FALSE(sightings.empty()) << control->ClassName();
    // A WM_KEYDOWN may be recorded ahead of the character, so the first sighting need not be the
    // one wanted.
    const auto character = std::find_if(sightings.begin(), sightings.end(), [](const TSighting& s) { return s.Message == WM_CHAR; });
    ASSERT_NE(character, sightings.end()) << control->ClassName();
    EXPECT_EQ(character->TextThen.find('q'), std::string::npos) << control->ClassName() << " typed before the spy saw it";
    // The other half of the check: once the message went through both spies, the letter did
    // arrive. Without this a widget that ignored its input would pass the line above.
    EXPECT_EQ(GetWindowText(control->Handle()).find('q') != std::string::npos, true) << control->ClassName();
    EXPECT_NE(std::find(methodSaw.begin(), methodSaw.end(), WM_CHAR), methodSaw.end()) << control->ClassName();
  }

  // These controls are tried with a mouse press instead of a key. What the widget had done by then
  // is not compared here, just that both slots saw the press.
  auto* list = Make<TListBox>(200, 10, 150, 100);
  auto* tree = Make<TTreeView>(200, 120, 150, 100);
  auto* view = Make<TListView>(200, 230, 150, 60);
  auto* button = Make<TButton>(10, 180, 80, 25);
  auto* pages = Make<TPageControl>(10, 210, 150, 80);
  auto* check = Make<TCheckBox>(355, 10, 40, 20);
  auto* checkList = Make<TCheckListBox>(355, 40, 40, 60);
  for (TWinControl* control : std::vector<TWinControl*>{list, tree, view, button, pages, check, checkList}) {
    sightings.clear();
    methodSaw.clear();
    SpyOn(*control);
    Click(control->Handle(), {5, 5});
    StopSpying(*control);
    // Exactly one: a press that went down the procedure chain twice, once from the widget and once
    // from the window, would fail here. The check of the other slot asks for at least one.
    EXPECT_EQ(std::count_if(sightings.begin(), sightings.end(), [](const TSighting& s) { return s.Message == WM_LBUTTONDOWN; }), 1)
        << control->ClassName();
    EXPECT_NE(std::find(methodSaw.begin(), methodSaw.end(), WM_LBUTTONDOWN), methodSaw.end()) << control->ClassName();
  }
}

TEST_F(NativeWindowTest, ScrollInfoIsTheWidgetsAndScrollRequestsMoveIt) {
  auto* memo = Make<TMemo>(10, 10, 150, 80);
  memo->SetScrollBars(ssVertical);
  // Forty lines are far more than 80 pixels of height can show, which gives the bar a range beyond
  // one page.
  for (int line = 0; line < 40; ++line) memo->Lines().Add("line " + std::to_string(line));
  ProcessEverything();
  SCROLLINFO info;
  // The mask names the fields to be filled in. The same structure serves all three queries below,
  // so it keeps asking for range, page and position.
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  ASSERT_TRUE(GetScrollInfo(memo->Handle(), SB_VERT, info));
  EXPECT_EQ(info.nMin, 0);
  // A largest position beyond the page size means there is something to scroll to, which the
  // page-down step below depends on.
  EXPECT_GT(info.nMax, static_cast<int>(info.nPage));
  // The position is remembered instead of taken to be 0, so the check holds wherever adding the
  // lines left the memo.
  const int before = info.nPos;
  SendMessage(memo->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
  GetScrollInfo(memo->Handle(), SB_VERT, info);
  EXPECT_GT(info.nPos, before);
  // Going to the top gives a known position, 0, the lowest of the range checked above, where the
  // page step could just be compared with the one before.
  SendMessage(memo->Handle(), WM_VSCROLL, SB_TOP, 0);
  GetScrollInfo(memo->Handle(), SB_VERT, info);
  EXPECT_EQ(info.nPos, 0);

  auto* list = Make<TListBox>(200, 10, 150, 80);
  for (int item = 0; item < 30; ++item) list->Items().Add("item " + std::to_string(item));
  ProcessEverything();
  SendMessage(list->Handle(), WM_VSCROLL, SB_BOTTOM, 0);
  // The bound leaves room for different row heights: with 30 items, a first visible index of 11 or
  // more needs no more than 19 rows to fit in the 80 pixels.
  EXPECT_GT(list->TopIndex(), 10);
}

TEST_F(NativeWindowTest, FontAndFocusReachTheWidget) {
  auto* edit = Make<TEdit>(10, 10, 150, 24);
  auto* other = Make<TEdit>(10, 50, 150, 24);
  // The font changes after the control was made, so the handle the window answers with has to be
  // that of the changed font.
  edit->Font().SetName("Liberation Mono");
  ProcessEverything();
  EXPECT_EQ(SendMessage(edit->Handle(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(edit->Font().Handle()));
  // The keys are given once by code and once by a click, and each time a letter is typed to show
  // where they went.
  other->SetFocus();
  Type(other->Handle(), "a");
  EXPECT_EQ(other->Text(), "a");
  Click(edit->Handle(), {5, 5});
  EXPECT_EQ(GetFocus(), edit->Handle());
  Type(edit->Handle(), "b");
  EXPECT_EQ(edit->Text(), "b") << "keys follow the focus";
  // The second letter must not have reached the field that lost the keys: its text would then be
  // "ab" or "ba".
  EXPECT_EQ(other->Text(), "a");
}

}  // namespace

namespace {

// Qt's scroll bars stand inside the widget, where the platform's stand on
// the frame: a press on them, or on the corner between them, scrolls and
// leaves the keys with the control that had them; a press on the text or
// an item takes them.
TEST_F(NativeWindowTest, APressOnAWidgetsScrollBarsLeavesTheKeysWhereTheyWere) {
  auto* edit = Make<TEdit>(10, 10, 150, 24);
  auto* memo = Make<TMemo>(10, 50, 150, 80);
  // Without wrapping, the long lines run past the right edge and give the horizontal bar something
  // to scroll.
  memo->SetWordWrap(false);
  memo->SetScrollBars(ssBoth);
  for (int line = 0; line < 40; ++line)
    memo->Lines().Add("a line far wider than the memo, number " + std::to_string(line));
  auto* list = Make<TListBox>(200, 50, 150, 80);
  auto* tree = Make<TTreeView>(200, 150, 150, 80);
  for (int item = 0; item < 30; ++item) {
    list->Items().Add("item " + std::to_string(item));
    tree->Items().Add(nullptr, "node " + std::to_string(item));
  }
  ProcessEverything();
  // A point 5 pixels in from the right edge and three quarters of the way down: for a client area
  // 150 by 80 that is 145, 60. With the view at its top this lies on the track below the thumb, so
  // a press there scrolls by a page.
  const auto rightEdge = [](TWinControl& control) {
    return TPoint{control.ClientWidth() - 5, control.ClientHeight() * 3 / 4};
  };
  // The points are given in client coordinates, which here take in the bars themselves; the loop
  // converts them to the window coordinates Click is given.
  const struct {
    const char* Name;
    TWinControl& Control;
    TPoint Client;
  } presses[] = {
      {"the memo's vertical bar", *memo, rightEdge(*memo)},
      {"the memo's horizontal bar", *memo, {memo->ClientWidth() / 2, memo->ClientHeight() - 5}},
      {"the corner between the memo's bars", *memo, {memo->ClientWidth() - 5, memo->ClientHeight() - 5}},
      {"the list's bar", *list, rightEdge(*list)},
      {"the tree's bar", *tree, rightEdge(*tree)},
  };
  for (const auto& press : presses) {
    // The keys go back to the edit before every press, so a press that took them cannot hide what
    // the next one does.
    edit->SetFocus();
    Click(press.Control.Handle(), ClientPointInWindow(press.Control.Handle(), press.Client));
    EXPECT_EQ(GetFocus(), edit->Handle()) << press.Name;
  }
  // Shows that the presses landed on a bar. A press that hit nothing would leave the focus alone
  // as well and prove nothing.
  EXPECT_GT(list->TopIndex(), 0) << "the press on the list's track scrolled it";
  // The opposite case: 20, 10 lies on the memo's text, away from both bars, and there the keys do
  // move.
  Click(memo->Handle(), ClientPointInWindow(memo->Handle(), {20, 10}));
  EXPECT_EQ(GetFocus(), memo->Handle()) << "a press on the text";
}

// An empty list, tree or report with the keys frames the place of its
// first item, as the platform's lists do, where Qt's views show nothing;
// the frame goes with the keys.
TEST_F(NativeWindowTest, AnEmptyViewWithTheKeysFramesItsFirstItemsPlace) {
  auto* edit = Make<TEdit>(10, 10, 150, 24);
  auto* list = Make<TListBox>(10, 50, 150, 80);
  auto* tree = Make<TTreeView>(200, 50, 150, 80);
  auto* report = Make<TListView>(200, 150, 150, 80);
  report->Columns().Add()->SetWidth(100);
  ProcessEverything();
  const struct {
    const char* Name;
    TWinControl& View;
  } views[] = {{"the list", *list}, {"the tree", *tree}, {"the report", *report}};
  for (const auto& view : views) {
    const HWND window = view.View.Handle();
    // Runs the waiting events first, so that the picture shows the repaint that the change of
    // focus asked for.
    const auto shown = [window] {
      ProcessEverything();
      return GrabWindow(window).Pixels;
    };
    // The first picture is taken with the keys in the edit, whatever the round before left, so the
    // two pictures differ by the focus alone.
    edit->SetFocus();
    const std::vector<std::uint32_t> plain = shown();
    view.View.SetFocus();
    const std::vector<std::uint32_t> framed = shown();
    // PixelsChanged uses one index for both pictures, so a difference in size has to end the test
    // before it is called.
    ASSERT_EQ(framed.size(), plain.size());
    const size_t changed = PixelsChanged(plain, framed);
    // A threshold instead of any difference at all: a few changed pixels do not make a frame round
    // an item's place.
    EXPECT_GT(changed, 100u) << view.Name << " with the keys";
    edit->SetFocus();
    // The pictures must be equal to the last pixel, so no part of the frame may stay behind.
    EXPECT_EQ(shown(), plain) << view.Name << " without them";
  }
}

// A check box, radio button, push button (the default one too) or combo
// box with the keys shows the style's focus frame, however the keys came (here by code, as after
// a click on a label or a tab); the frame goes with the keys. A push button's frame lies inside
// its outline: the style's outline alone is the default button's look too.
TEST_F(NativeWindowTest, AButtonOrComboBoxWithTheKeysShowsThem) {
  auto* edit = Make<TEdit>(10, 10, 150, 24);
  auto* check = Make<TCheckBox>(10, 50, 150, 24);
  check->SetCaption("Stay on top");
  auto* radio = Make<TRadioButton>(10, 80, 150, 24);
  radio->SetCaption("Black and white");
  auto* button = Make<TButton>(10, 110, 100, 28);
  button->SetCaption("Apply");
  auto* defaultButton = Make<TButton>(120, 110, 100, 28);
  defaultButton->SetCaption("OK");
  // The default button has its outline even while another control has the keys, so it needs a
  // check of its own that the focus adds something inside.
  defaultButton->SetDefault(true);
  auto* combo = Make<TComboBox>(200, 50, 150, 24);
  combo->SetStyle(csDropDownList);
  combo->Items().Add("Default");
  combo->SetItemIndex(0);
  ProcessEverything();
  // The width of the edge left out when push buttons are compared. On a button 100 by 28 this
  // leaves columns 3 to 96 and rows 3 to 24, so a change in the outline alone counts as 0.
  constexpr int OutlineWidth = 3;
  const struct {
    const char* Name;
    TWinControl& Control;
    int Inset;
  } controls[] = {{"the check box", *check, 0},
                  {"the radio button", *radio, 0},
                  {"the push button", *button, OutlineWidth},
                  {"the default push button", *defaultButton, OutlineWidth},
                  {"the combo box", *combo, 0}};
  for (const auto& control : controls) {
    const HWND window = control.Control.Handle();
    const auto shown = [window] {
      ProcessEverything();
      return GrabWindow(window);
    };
    edit->SetFocus();
    const TWindowPicture plain = shown();
    control.Control.SetFocus();
    // If the control refused the keys, both pictures would show it without them and the failure
    // below would blame the drawing; this stops at the real cause.
    ASSERT_EQ(GetFocus(), window) << control.Name;
    const TWindowPicture framed = shown();
    ASSERT_EQ(framed.Pixels.size(), plain.Pixels.size());
    // The inset differs by control: 0 counts every pixel, which suits the check box, radio button
    // and combo box, whose frame may lie at the edge.
    EXPECT_GT(PixelsChangedInside(plain, framed, control.Inset), 20u) << control.Name << " with the keys";
    edit->SetFocus();
    EXPECT_EQ(shown().Pixels, plain.Pixels) << control.Name << " without them";
  }
}

// A press on a child that takes no keys leaves them with the check box,
// which still shows them.
TEST_F(NativeWindowTest, APressBesideLeavesTheControlWithTheKeysShowingThem) {
  auto* check = Make<TCheckBox>(10, 50, 150, 24);
  check->SetCaption("Stay on top");
  auto* panel = Make<TPanel>(10, 100, 150, 60);
  // The edit holds the keys while the picture of the check box without them is taken.
  auto* edit = Make<TEdit>(10, 10, 150, 24);
  const auto shown = [check] {
    ProcessEverything();
    return GrabWindow(check->Handle());
  };
  edit->SetFocus();
  const TWindowPicture plain = shown();
  check->SetFocus();
  const TWindowPicture framed = shown();
  // The frame must be there to begin with. Otherwise the comparison after the press would hold
  // between two pictures that both lack it.
  ASSERT_GT(PixelsChangedInside(plain, framed, 0), 20u);
  Click(panel->Handle(), {20, 20});
  ASSERT_EQ(GetFocus(), check->Handle()) << "the panel takes no keys";
  // Keeping the focus is not enough: the check box must also look exactly as it did before the
  // press, with nothing of its frame lost.
  EXPECT_EQ(shown().Pixels, framed.Pixels) << "the check box after a press on the panel";
}

// A read-only field with the keys shows a caret, empty or not, as the
// platform's do where Qt draws none; it goes with the keys. The caret
// blinks, so it is looked for over more than one blink.
TEST_F(NativeWindowTest, AReadOnlyFieldWithTheKeysShowsACaret) {
  auto* edit = Make<TEdit>(10, 10, 150, 24);
  auto* empty = Make<TEdit>(10, 50, 300, 24);
  auto* filled = Make<TEdit>(10, 90, 300, 24);
  filled->SetText("/usr/share/quantrel/Statistics.lib");
  // One field is empty and one has text, and both refuse typing; a caret is expected in either.
  for (TEdit* field : {empty, filled}) field->SetReadOnly(true);
  ProcessEverything();
  const struct {
    const char* Name;
    TEdit& Field;
  } fields[] = {{"the empty field", *empty}, {"the field with text", *filled}};
  for (const auto& field : fields) {
    const HWND window = field.Field.Handle();
    const auto shown = [window] {
      ProcessEverything();
      return GrabWindow(window).Pixels;
    };
    edit->SetFocus();
    const std::vector<std::uint32_t> plain = shown();
    field.Field.SetFocus();
    ASSERT_EQ(GetFocus(), window) << field.Name;
    // The picture is taken again and again until it differs from the one without the keys. A
    // single grab could fall in the dark half of a blink and miss the caret.
    EXPECT_TRUE(WaitFor([&] { return shown() != plain; })) << field.Name << " with the keys";
    edit->SetFocus();
    // No waiting here: once the keys are gone, the picture must match at once.
    EXPECT_EQ(shown(), plain) << field.Name << " without them";
  }
}

TEST_F(NativeWindowTest, PrintingTheFormCapturesItsNativeControls) {
  auto* edit = Make<TEdit>(20, 30, 150, 24);
  // Wide letters in pure red give many pixels of a colour that can be told apart from the rest of
  // the form.
  edit->SetText("MMMM");
  edit->Font().SetColor(RGB(255, 0, 0));
  ProcessEverything();
  // The bitmap has the form's whole size, since the request below asks for the non-client part
  // too.
  TBitmap capture(form->Width(), form->Height(), pf32bit);
  // WM_PRINT takes the device context to draw on in wParam and what to draw in lParam.
  // PRF_CHILDREN is the flag that brings in the edit, which is a window of its own.
  SendMessage(form->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(capture.Canvas().Handle()),
              PRF_NONCLIENT | PRF_CLIENT | PRF_CHILDREN | PRF_ERASEBKGND);
  const TRect editArea = edit->BoundsRect();
  EXPECT_GT(CountPixels(*capture.Handle(), editArea, RGB(255, 0, 0)), 20);
  // The strip to the left of the edit, x from 0 to 19, must have no red: the edit has to be drawn
  // at its own place, not at the form's corner.
  EXPECT_EQ(CountPixels(*capture.Handle(), {0, 0, editArea.Left, form->ClientHeight()}, RGB(255, 0, 0)), 0);
}

}  // namespace

namespace {

// A widget outlives its control's window for a moment (Qt deletes it
// later); nothing it does meanwhile may reach the control.
TEST_F(NativeWindowTest, ControlsGoCleanlyWhileTheirWidgetsAreBusy) {
  auto* combo = Make<TComboBox>(10, 10, 150, 24);
  combo->Items().Add("one");
  combo->OnCloseUp = [](TObject*) { ADD_FAILURE() << "the closing list of a freed combo box called back"; };
  // The list is open when the combo box is deleted, so its widget still has a closing to go
  // through, the moment at which a late call to OnCloseUp could happen.
  combo->SetDroppedDown(true);
  auto* tree = Make<TTreeView>(10, 40, 150, 100);
  // The node is selected before the handler is set, so this selection cannot trip it; a call would
  // have to come from the deletion or later. The list view below is set up in the same order.
  tree->Items().Add(nullptr, "node")->SetSelected(true);
  tree->OnChange = [](TObject*, TTreeNode*) { ADD_FAILURE() << "a freed tree called back"; };
  auto* view = Make<TListView>(200, 10, 150, 100);
  view->Items().Add()->SetSelected(true);
  view->OnSelectItem = [](TObject*, TListItem*, bool) { ADD_FAILURE() << "a freed list view called back"; };
  delete combo;
  delete tree;
  delete view;
  // The widgets' deferred deletion runs here, after the controls are gone. A widget still tied to
  // its control would call back now, and the handlers above would report it.
  ProcessEverything();
}

}  // namespace

namespace {

// A window's widget is made when it first shows; before, the window
// answers its messages as the widget would, and the widget made later
// shows the state those messages left.
struct TNeverShownCase {
  const char* Name;
  std::function<TWinControl*(TComponent* owner)> Make;
  // Sends messages to the control's window; answers what it was told.
  std::function<std::vector<LRESULT>(HWND window)> Talk;
};

// Answers the window's text and its length.
std::vector<LRESULT> TextAnswers(HWND window) {
  // Zeroed, so that it is a valid empty string even if the window copies nothing into it.
  char text[64] = {};
  const LRESULT length = SendMessage(window, WM_GETTEXTLENGTH, 0, 0);
  const LRESULT copied = SendMessage(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  // The text itself does not fit in a list of LRESULTs, so its hash stands in for it. Equal texts
  // hash alike within one run, which is enough, since answers are compared just with each other.
  return {length, copied, static_cast<LRESULT>(std::hash<std::string>()(text))};
}

LRESULT SendText(HWND window, UINT message, WPARAM wParam, const char* text) {
  return SendMessage(window, message, wParam, reinterpret_cast<LPARAM>(text));
}

// Style and sorting are set before the control has a parent, so the window is made with them. The
// test gives it the parent and bounds afterwards.
template <class Combo>
TWinControl* MakeComboOfStyle(TComponent* owner, TComboBoxStyle style, bool sorted) {
  auto* combo = new Combo(owner);
  combo->SetStyle(style);
  combo->SetSorted(sorted);
  return combo;
}

std::vector<LRESULT> TalkToList(HWND window) {
  // A braced list is evaluated from left to right, so the messages go out in this order. Unsorted,
  // the items become pear, kiwi, apple, Fig; index 9 is past the end; the data 77 goes to Fig at
  // 3. Inserting lime at 2 moves Fig to 4, where the data is asked for again. Item 5 lies past the
  // five there are then.
  std::vector<LRESULT> answers{SendText(window, CB_ADDSTRING, 0, "pear"), SendText(window, CB_ADDSTRING, 0, "apple"),
                               SendText(window, CB_ADDSTRING, 0, "Fig"), SendText(window, CB_INSERTSTRING, 1, "kiwi"),
                               SendText(window, CB_INSERTSTRING, 9, "none"), SendMessage(window, CB_SETCURSEL, 2, 0),
                               SendMessage(window, CB_SETITEMDATA, 3, 77), SendMessage(window, CB_SETITEMDATA, 7, 1),
                               SendText(window, CB_INSERTSTRING, 2, "lime"), SendMessage(window, CB_GETCURSEL, 0, 0),
                               SendMessage(window, CB_GETCOUNT, 0, 0), SendMessage(window, CB_GETITEMDATA, 4, 0),
                               SendMessage(window, CB_GETITEMDATA, 0, 0), SendMessage(window, CB_GETLBTEXTLEN, 1, 0),
                               SendMessage(window, CB_GETLBTEXTLEN, 5, 0), SendMessage(window, CB_GETDROPPEDSTATE, 0, 0),
                               SendMessage(window, CB_SETMINVISIBLE, 3, 0)};
  const std::vector<LRESULT> text = TextAnswers(window);
  answers.insert(answers.end(), text.begin(), text.end());
  answers.push_back(SendText(window, WM_SETTEXT, 0, "ignored"));
  // A selection past the end, followed by the question what is selected now: both the refusal and
  // what it leaves behind are compared.
  answers.push_back(SendMessage(window, CB_SETCURSEL, 9, 0));
  answers.push_back(SendMessage(window, CB_GETCURSEL, 0, 0));
  // The list ends with one item, plum, selected. This is the state the widget made later has to
  // show, so it is set last.
  answers.push_back(SendMessage(window, CB_RESETCONTENT, 0, 0));
  answers.push_back(SendText(window, CB_ADDSTRING, 0, "plum"));
  answers.push_back(SendMessage(window, CB_SETCURSEL, 0, 0));
  return answers;
}

std::vector<LRESULT> TalkToButton(HWND window) {
  // The check state is asked for before and after it is set, and is left at checked for the widget
  // to show. A push button gets the same messages: its answers need not mean anything, they need
  // to match.
  std::vector<LRESULT> answers{SendText(window, WM_SETTEXT, 0, "&Choose"), SendMessage(window, BM_GETCHECK, 0, 0),
                               SendMessage(window, BM_SETCHECK, BST_INDETERMINATE, 0),
                               SendMessage(window, BM_GETCHECK, 0, 0), SendMessage(window, BM_SETCHECK, BST_CHECKED, 0),
                               SendMessage(window, BM_GETSTATE, 0, 0), SendMessage(window, BM_GETIMAGE, IMAGE_BITMAP, 0),
                               SendMessage(window, WM_GETDLGCODE, 0, 0)};
  const std::vector<LRESULT> text = TextAnswers(window);
  answers.insert(answers.end(), text.begin(), text.end());
  return answers;
}

std::vector<LRESULT> TalkToEdit(HWND window) {
  // Selects the characters from 1 up to 3 of "typed". By the platform's rule EM_GETSEL answers
  // with the start in the low word and the end in the high word, here 1 + 3 * 65536 = 196609.
  std::vector<LRESULT> answers{SendText(window, WM_SETTEXT, 0, "typed"), SendMessage(window, EM_SETSEL, 1, 3)};
  DWORD start = 0, end = 0;
  answers.push_back(SendMessage(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)));
  const std::vector<LRESULT> text = TextAnswers(window);
  answers.insert(answers.end(), text.begin(), text.end());
  return answers;
}

// The four combo boxes differ in style and sorting and get the same conversation; both answers and
// final looks are compared within a case, never between cases.
const TNeverShownCase NeverShownCases[] = {
    {"drop-down list", [](TComponent* owner) { return MakeComboOfStyle<TComboBox>(owner, csDropDownList, false); },
     &TalkToList},
    {"sorted drop-down list", [](TComponent* owner) { return MakeComboOfStyle<TComboBox>(owner, csDropDownList, true); },
     &TalkToList},
    {"editable combo box", [](TComponent* owner) { return MakeComboOfStyle<TComboBox>(owner, csDropDown, false); },
     &TalkToList},
    {"owner-drawn list", [](TComponent* owner) { return MakeComboOfStyle<TComboBox>(owner, csOwnerDrawFixed, false); },
     &TalkToList},
    {"check box", [](TComponent* owner) -> TWinControl* { return new TCheckBox(owner); }, &TalkToButton},
    {"radio button", [](TComponent* owner) -> TWinControl* { return new TRadioButton(owner); }, &TalkToButton},
    {"push button", [](TComponent* owner) -> TWinControl* { return new TButton(owner); }, &TalkToButton},
    {"edit", [](TComponent* owner) -> TWinControl* { return new TEdit(owner); }, &TalkToEdit},
};

TEST_F(NativeWindowTest, AControlOfAFormNeverShownAnswersAsOnceShownAndShowsTheSame) {
  for (const TNeverShownCase& c : NeverShownCases) {
    SCOPED_TRACE(c.Name);
    // The control to compare with: same kind, same bounds, but on the fixture's form.
    TWinControl* shown = c.Make(form);
    shown->SetParent(form);
    shown->SetBounds(10, 10, 150, 24);
    TForm hidden(nullptr);
    hidden.SetBorderStyle(bsNone);
    hidden.SetBounds(100, 100, 400, 300);
    // Gives the hidden form a window without showing it, so its child can have one to talk to
    // while no widget is made yet.
    hidden.HandleNeeded();
    TWinControl* unshown = c.Make(&hidden);
    unshown->SetParent(&hidden);
    unshown->SetBounds(10, 10, 150, 24);
    // Not a tab stop, it does not take the keys when the form shows: the
    // two show alike without them.
    unshown->TabStop = false;
    ProcessEverything();
    // Both windows go through the whole conversation, which changes their state as well as
    // answering, so each gets it exactly once.
    EXPECT_EQ(c.Talk(unshown->Handle()), c.Talk(shown->Handle()));
    // The first showing makes the widget, which must take over the text and state the messages
    // left in the window.
    hidden.Show();
    ProcessEverything();
    EXPECT_EQ(TextAnswers(unshown->Handle()), TextAnswers(shown->Handle()));
    EXPECT_EQ(SamePixels(*Grab(*unshown)->Handle(), *Grab(*shown)->Handle()), true) << "the widget made late shows the same";
    // The fixture's form outlives the round, so its control is removed by hand; the next one is
    // placed at the same bounds.
    delete shown;
  }
}

}  // namespace
