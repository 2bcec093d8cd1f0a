#include "shell/MainForm.h"

#include "engine/Var.h"
#include "engine/VarText.h"
#include "engine/XBuilder.h"
#include "shell/LibMan.h"
#include "shell/XButton.h"
#include "skin/SkinPanel.h"
#include "tests/engine/KindsFixture.h"
#include "tests/shell/MainFormFixture.h"
#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/CoolBar.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/qt/Screenshot.h"
#include "toolkit/win/Menu.h"
#include "toolkit/win/Window.h"
#include "treeview/DataDrawTree.h"
#include "skin/SkinToolBar.h"

namespace {

TMenuItem* FormatItem(TMainForm& form, const std::string& caption) { return form.mnuOutputFormat->Find(caption); }

// What the splash window would show while the window is made.
class TRecordedProgress : public ILoadProgress {
public:
  void AddMessage(const std::string& message) override { Steps.push_back(message); }
  void SetProgress(int percent) override { Steps.push_back(std::to_string(percent)); }
  std::vector<std::string> Steps;
};

TEST_F(MainFormTest, CreationTellsTheSplashItsSteps) {
  TRecordedProgress progress;
  LoadProgress = &progress;
  Start();
  LoadProgress = nullptr;
  progress.Steps.resize(5);  // the library manager's loading follows
  EXPECT_EQ(progress.Steps, (std::vector<std::string>{"Initializing engine", "5", "Initializing sounds", "10",
                                                      "Initializing library manager"}));
}

TEST_F(MainFormTest, ALineTypedInTheFullViewShowsItsInputAndResult) {
  Start();
  Enter("1+2");
  EXPECT_EQ(Lines(), (std::vector<TShownLine>{{"1+2", lkInput}, {"3", lkResult}}));
  EXPECT_EQ(form->CommandLine->GetSource(), "");
  EXPECT_TRUE(form->CommandLine->Focused());
  Enter("y := 4");
  Enter("y*2");
  EXPECT_EQ(LastLine(), (TShownLine{"8", lkResult}));
}

TEST_F(MainFormTest, AListingIsOpenedAsDeepAsShowLevel) {
  Start();
  Enter("v := {1, 2, 3}");
  TDataDrawTree& tree = *form->Console->Tree;
  PDataNode listing = tree.LastChildOfRaw(tree.RootNode());
  ASSERT_NE(listing, nullptr);
  EXPECT_GE(listing->ChildCount, 3u) << "the elements";
  EXPECT_TRUE(listing->Has(nsExpanded)) << "visible";
}

TEST_F(MainFormTest, TheOutputFormatFollowsTheRadioItems) {
  Start();
  const struct {
    const char* Item;
    const char* Result;
  } cases[] = {{"Hexadecimal", "$FF"}, {"Binary", "#11111111"}, {"Decimal", "255"}};
  for (const auto& format : cases) {
    FormatItem(*form, format.Item)->Click();
    Enter("255");
    EXPECT_EQ(LastLine(), (TShownLine{format.Result, lkResult})) << format.Item;
    EXPECT_TRUE(FormatItem(*form, format.Item)->Checked());
  }
}

TEST_F(MainFormTest, OnlyTheFullViewCreatesWorkspaceVariables) {
  Start();
  Enter("x := 5");
  EXPECT_NE(form->Engine->FindVariable("x"), nullptr);
  EXPECT_FALSE(form->Engine->GetOption(0));
  Press(VK_F2);
  Enter("z := 5");
  EXPECT_EQ(form->Engine->FindVariable("z"), nullptr);
  EXPECT_EQ(form->ResultLine->GetSource(), "");
  EXPECT_NE(form->Engine->GetErrorText().find("z"), std::string::npos) << form->Engine->GetErrorText();
  EXPECT_FALSE(form->Engine->GetOption(0));
}

TEST_F(MainFormTest, AFaultLeavingTheEngineIsShownAndSwitchesOptionZeroOff) {
  Start();
  auto& engine = static_cast<TXBuilder&>(*form->Engine);
  TFuncKind* signature = engine.ParseSignature("function : integer", std::string());
  engine.RegisterFunc(std::make_unique<TTestFunc>("Crash", signature, engine.FindLibrary(WorkspaceLibName),
                                                  [](TTestFunc&, TSourcePos) -> bool { throw EIntOverflow(); }),
                      frPlain);
  TRecordingMessageBoxes boxes;
  Enter("Crash()");
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_FALSE(form->Engine->GetOption(0));
  EXPECT_TRUE(form->CommandLine->Focused());
}

TEST_F(MainFormTest, TheCompactViewAnswersWhileTheUserTypes) {
  Start();
  Press(VK_F2);
  EXPECT_TRUE(form->Compact);
  EXPECT_TRUE(form->actSwitch->Checked());
  Type("2*3");
  EXPECT_EQ(form->ResultLine->GetSource(), "6");
  EXPECT_TRUE(form->CommandLine->Focused());
  EXPECT_TRUE(Lines().empty()) << "the console shows nothing of it";
  FormatItem(*form, "Hexadecimal")->Click();
  ProcessEverything();
  EXPECT_EQ(form->ResultLine->GetSource(), "$6");
  Press(VK_BACK);
  Press(VK_BACK);
  Press(VK_BACK);
  Type("255");
  EXPECT_EQ(form->ResultLine->GetSource(), "$FF");
  FormatItem(*form, "Decimal")->Click();
  ProcessEverything();
  EXPECT_EQ(form->ResultLine->GetSource(), "255") << "evaluated again at once";
}

TEST_F(MainFormTest, TheCompactViewRunsAnAssignmentOnlyOnEnter) {
  Start();
  Enter("a := 1");
  Press(VK_F2);
  Type("a := a + 1");
  EXPECT_EQ(form->ResultLine->GetSource(), "");
  Type(" ");
  EXPECT_EQ(VarToText(form->Engine->FindVariable("a"), false, false), "1");
  Press(VK_RETURN);
  EXPECT_EQ(form->ResultLine->GetSource(), "2");
  EXPECT_EQ(VarToText(form->Engine->FindVariable("a"), false, false), "2");
  form->CommandLine->SetSource("");
  Type("'b := 1' (* c := 2 *)");
  EXPECT_NE(form->ResultLine->GetSource(), "") << "no assignment outside the string and the comment";
}

// Text dragged from another program onto the compact view's result line
// leaves it showing the result; dropped on the command line it lands once.
TEST_F(MainFormTest, TheResultLineTakesNoDropAndTheCommandLineTakesOne) {
  Start();
  Press(VK_F2);
  Type("1+2");
  ASSERT_EQ(form->ResultLine->Text(), "= 3");
  const auto drop = [](TXEdit& line) {
    const TPoint middle{line.Width() / 2, line.Height() / 2};
    for (const TSyntheticDrag step : {TSyntheticDrag::Enter, TSyntheticDrag::Move, TSyntheticDrag::Drop})
      SynthesizeTextDrag(line.Handle(), ClientPointInWindow(line.Handle(), middle), step, "dropped", DROPEFFECT_COPY);
    ProcessEverything();
  };
  drop(*form->ResultLine);
  EXPECT_EQ(form->ResultLine->Text(), "= 3") << "the result line is read-only";
  drop(*form->CommandLine);
  EXPECT_EQ(form->CommandLine->GetSource().find("dropped"), form->CommandLine->GetSource().rfind("dropped"));
  EXPECT_NE(form->CommandLine->GetSource().find("dropped"), std::string::npos) << "the command line takes drops";
}

TEST_F(MainFormTest, TheCompactWindowShowsTwoLinesAndTheMenuButton) {
  Start();
  Press(VK_F2);
  EXPECT_EQ(form->ClientHeight(), form->CommandLine->Height() + form->ResultLine->Height());
  EXPECT_EQ(form->MenuButton->Width(), 24);
  EXPECT_EQ(form->MenuButton->Height(), 22);
  EXPECT_EQ(form->MenuButton->Left() + form->MenuButton->Width(), form->EditPanel->ClientWidth());
  EXPECT_EQ(form->ResultLine->Prompt(), "= ");
  EXPECT_FALSE(form->Console->Visible());
  EXPECT_FALSE(form->CoolBar->Visible());
  EXPECT_TRUE(form->ResultLine->Visible());
  Press(VK_F2);
  EXPECT_FALSE(form->Compact);
  EXPECT_TRUE(form->Console->Visible());
  EXPECT_FALSE(form->MenuButton->Visible());
}

TEST_F(MainFormTest, TheResultRowShowsAGreenPrefixBeforeTheValue) {
  Start();
  Enter("1+2");
  TConsole& console = *form->Console;
  console.Tree->Invalidate();
  ProcessEverything();
  const CountedPtr<TGdiBitmap> image = RenderWindow(form->Handle());
  PDataNode result = console.Tree->NextSiblingOf(console.Tree->FirstRootNodeRaw());
  const TRect row = console.Tree->NodeDisplayRect(result, ColumnNone, false);
  const TPoint origin = form->ScreenToClient(console.Tree->ClientOrigin());
  const int left = origin.X + row.Left, top = origin.Y + row.Top;
  const TColor background = image->Pixel(origin.X + row.Right - 2, top + 1);
  int greenEnd = -1, inkAfterGreen = 0;
  for (int x = left; x < origin.X + row.Right; ++x)
    for (int y = top; y < origin.Y + row.Bottom; ++y) {
      const TColor pixel = image->Pixel(x, y);
      if (pixel == ColorToRGB(clGreen))
        greenEnd = x;
      else if (pixel != background && greenEnd >= 0 && x > greenEnd + 2)
        ++inkAfterGreen;
    }
  EXPECT_GE(greenEnd, 0) << "the green prefix \"= \"";
  EXPECT_GT(inkAfterGreen, 5) << "the 3 after it";
}

// The pixels of a control's rectangle in the picture of the whole window.
int InkIn(const TWindowPicture& picture, const TRect& rect, std::uint32_t background) {
  int ink = 0;
  for (int y = rect.Top; y < rect.Bottom; ++y)
    for (int x = rect.Left; x < rect.Right; ++x) ink += picture.Pixels[y * picture.Width + x] != background;
  return ink;
}

TEST_F(MainFormTest, TheFullViewShowsTheToolBarAndTheCreamCommandLine) {
  Start();
  TSkinToolBar& bar = *form->ToolBar;
  ASSERT_EQ(bar.ButtonCount(), 16);
  const auto inForm = [&](TControl& control) {
    const TPoint corner = form->ScreenToClient(control.ClientToScreen({0, 0}));
    const TPoint origin = form->ClientToScreen({0, 0});
    const TPoint window = {corner.X + origin.X - form->Left(), corner.Y + origin.Y - form->Top()};
    return Bounds(window.X, window.Y, control.Width(), control.Height());
  };
  const TWindowPicture before = GrabWindow(form->Handle());
  const TRect barRect = inForm(bar);
  const std::uint32_t barBackground = before.Pixels[(barRect.Bottom - 2) * before.Width + barRect.Right - 2];
  for (int i = 0; i < bar.ButtonCount(); ++i) {
    TToolButton& button = *bar.Buttons(i);
    const bool separator = button.Style() == tbsSeparator;
    EXPECT_EQ(separator, i == 1 || i == 6 || i == 9 || i == 12 || i == 15) << i;
    if (separator) continue;
    TRect rect = button.BoundsRect();
    OffsetRect(rect, barRect.Left, barRect.Top);
    EXPECT_GT(InkIn(before, rect, barBackground), 20) << "the picture of button " << i;
  }

  TToolButton& help = *bar.Buttons(14);
  const TPoint middle = {help.Left() + help.Width() / 2, help.Top() + help.Height() / 2};
  SynthesizeMouse(bar.Handle(), middle, TSyntheticMouse::Move, TInputButton::Left);
  ProcessEverything();
  const TWindowPicture hot = GrabWindow(form->Handle());
  TRect helpRect = help.BoundsRect();
  OffsetRect(helpRect, barRect.Left, barRect.Top);
  int changed = 0;
  for (int y = helpRect.Top + 3; y < helpRect.Bottom - 3; ++y)
    for (int x = helpRect.Left + 3; x < helpRect.Right - 3; ++x)
      changed += hot.Pixels[y * hot.Width + x] != before.Pixels[y * before.Width + x];
  EXPECT_GT(changed, 20) << "the hot picture under the mouse";

  const TRect line = inForm(*form->CommandLine);
  EXPECT_EQ(form->CommandLine->Prompt(), "> ");
  EXPECT_GT(CountColor(before, line, Rgb(0xF0FBFF)), line.Width() * line.Height() / 2) << "cream";
  const TRect promptArea = Bounds(line.Left, line.Top, 16, line.Height());
  EXPECT_GT(CountColor(before, promptArea, Rgb(clGreen)), 3) << "the green prompt";
}

// A press on the console, on a line or below the lines, or on the result
// line leaves the keyboard with the command line; the selection the press
// made stays.
// Shown and activated, the window gives its keys to the command line
// without a click first.
TEST_F(MainFormTest, TheCommandLineHasTheKeysFromTheStart) {
  Make();
  form->Show();
  ProcessEverything();
  EXPECT_EQ(GetFocus(), form->CommandLine->Handle());
  Enter("6*7");
  EXPECT_EQ(LastLine(), (TShownLine{"42", lkResult}));
}

TEST_F(MainFormTest, APressOnTheConsoleOrTheResultLineGivesTheKeysBackToTheCommandLine) {
  Start();
  Enter("1+1");
  TDataDrawTree& tree = *form->Console->Tree;
  SynthesizeClick(tree.Handle(), {60, tree.ClientHeight() - 10});
  ProcessEverything();
  Enter("3+3");
  EXPECT_EQ(LastLine(), (TShownLine{"6", lkResult})) << "typed after a press below the lines";
  SynthesizeClick(tree.Handle(), {60, static_cast<int>(tree.DefaultNodeHeight()) / 2});
  ProcessEverything();
  EXPECT_EQ(form->Console->SelectedCount(), 1) << "the line pressed";
  Enter("4+4");
  EXPECT_EQ(LastLine(), (TShownLine{"8", lkResult})) << "typed after a press on a line";
  EXPECT_EQ(GetFocus(), form->CommandLine->Handle());

  form->SetCompact(true);
  ProcessEverything();
  SynthesizeClick(form->ResultLine->Handle(), {20, form->ResultLine->ClientHeight() / 2});
  ProcessEverything();
  EXPECT_EQ(GetFocus(), form->CommandLine->Handle()) << "a press on the result line";
}

// The console's scroll bars, and the corner between them, are not its
// lines: a press there scrolls, and the command line keeps the keys, so
// the next line typed runs.
TEST_F(MainFormTest, APressOnTheConsolesScrollBarsLeavesTheKeysWithTheCommandLine) {
  Start();
  Enter("v := MakeVec(80, 1.25)");
  Enter("'A line longer than the console is wide shows the horizontal scroll bar below the lines, beside the other'");
  const HWND tree = form->Console->Tree->Handle();
  ASSERT_TRUE((GetWindowLongPtr(tree, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) == (WS_VSCROLL | WS_HSCROLL));
  const int width = form->Console->Tree->ClientWidth();
  const int height = form->Console->Tree->ClientHeight();
  const struct {
    const char* Name;
    TPoint Client;
  } presses[] = {
      {"the vertical bar's arrow", {width + 8, 4}},
      {"the vertical bar's track", {width + 8, height / 2}},
      {"the horizontal bar's track", {width - 40, height + 8}},
      {"the corner between the bars", {width + 8, height + 8}},
  };
  for (const auto& press : presses) {
    SynthesizeClick(tree, ClientPointInWindow(tree, press.Client));
    ProcessEverything();
    EXPECT_EQ(GetFocus(), form->CommandLine->Handle()) << press.Name;
    Enter("2+3");
    EXPECT_EQ(LastLine(), (TShownLine{"5", lkResult})) << "typed after a press on " << press.Name;
  }
}

// Nothing would show that the console's tree or the result line has the
// keys: Tab, and Shift+Tab, pass them by in either view, and a line typed
// across them runs whole.
TEST_F(MainFormTest, TabLeavesTheKeysWithTheCommandLine) {
  Start();
  for (const bool compact : {true, false}) {
    form->SetCompact(compact);
    ProcessEverything();
    Press('A', Ctrl);
    Press(VK_DELETE);
    Type("w := 4");
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), form->CommandLine->Handle()) << "Tab, compact " << compact;
    Type("5");
    Press(VK_TAB, {true, false, false});
    EXPECT_EQ(GetFocus(), form->CommandLine->Handle()) << "Shift+Tab, compact " << compact;
    Type("6");
    EXPECT_EQ(form->CommandLine->GetSource(), "w := 456") << "compact " << compact;
    Press(VK_RETURN);
  }
  Enter("w + 1");
  EXPECT_EQ(LastLine(), (TShownLine{"457", lkResult}));
}

// Two lines typed, which make four console lines.
class ConsoleLinesTest : public MainFormTest {
protected:
  void SetUp() override {
    Start();
    Enter("1+1");
    Enter("2+2");
    TDataDrawTree& tree = *form->Console->Tree;
    for (PDataNode node = tree.FirstRootNodeRaw(); node; node = tree.NextSiblingOf(node))
      rows.push_back(RowInWindow(tree, node));
    ASSERT_EQ(rows.size(), 4u);
  }
  // A click on a console line, as the user picks it (Shift: as far as it).
  void Pick(const TRect& row, TInputModifiers modifiers = {}) {
    const HWND tree = form->Console->Tree->Handle();
    const TPoint middle{row.Left + 60, (row.Top + row.Bottom) / 2};
    SynthesizeMouse(tree, middle, TSyntheticMouse::Press, TInputButton::Left, modifiers);
    SynthesizeMouse(tree, middle, TSyntheticMouse::Release, TInputButton::Left, modifiers);
    ProcessEverything();
  }
  // The first Picked lines show in the highlight colour, the others not.
  void ExpectShownSelected(size_t picked, const std::string& when) {
    const TWindowPicture shown = GrabWindow(form->Console->Tree->Handle());
    for (size_t i = 0; i < rows.size(); ++i) {
      const int highlight = CountColor(shown, rows[i], Rgb(clHighlight));
      if (i < picked) EXPECT_GT(highlight, rows[i].Width()) << "line " << i << " " << when;
      else EXPECT_EQ(highlight, 0) << "line " << i << ", not picked, " << when;
    }
  }

  std::vector<TRect> rows;
};

// Lines picked on the console with a click and a shift-click show as
// selected, in the highlight colour, though the command line keeps the
// keys; they stay so while the user types, and Ctrl+C copies them.
TEST_F(ConsoleLinesTest, LinesPickedOnTheConsoleShowSelectedWhileTheCommandLineHasTheKeys) {
  Pick(rows[0]);
  Pick(rows[2], {true, false, false});
  ASSERT_EQ(form->Console->SelectedCount(), 3);
  ASSERT_EQ(GetFocus(), form->CommandLine->Handle());
  ExpectShownSelected(3, "once picked");

  Press('C', Ctrl);
  EXPECT_EQ(Clipboard().AsText(), "1+1\r\n2\r\n2+2\r\n");
  Type("5");
  EXPECT_EQ(form->CommandLine->GetSource(), "5") << "the keys go to the command line";
  ExpectShownSelected(3, "while the user types");
}

// What the command line shows selected is what Ctrl+C and Ctrl+Insert
// copy, though a console line picked before shows selected too; once the
// command line shows no selection, Ctrl+C copies the picked line.
TEST_F(ConsoleLinesTest, CopyTakesTheCommandLinesSelectionBeforeThePickedLine) {
  Pick(rows[1]);
  ASSERT_EQ(form->Console->SelectedCount(), 1);
  Type("abc");
  Press('A', Ctrl);
  Press('C', Ctrl);
  EXPECT_EQ(Clipboard().AsText(), "abc") << "Ctrl+C";
  Clipboard().SetAsText("");
  Press(VK_INSERT, Ctrl);
  EXPECT_EQ(Clipboard().AsText(), "abc") << "Ctrl+Insert";
  Press(VK_END);
  Press('C', Ctrl);
  EXPECT_EQ(Clipboard().AsText(), "2\r\n") << "the picked line, once the command line shows no selection";
}

// The compact view shows no console line: there Ctrl+C with nothing
// selected in the command line leaves the clipboard as it was, though a
// line was picked before the switch. Back in the full view, which shows
// it again, Ctrl+C copies it.
TEST_F(ConsoleLinesTest, TheCompactViewCopiesNoLineItDoesNotShow) {
  Pick(rows[1]);
  Press(VK_F2);
  ASSERT_TRUE(form->Compact);
  Clipboard().SetAsText("kept");
  Press('C', Ctrl);
  EXPECT_EQ(Clipboard().AsText(), "kept") << "in the compact view";
  Press(VK_F2);
  ASSERT_FALSE(form->Compact);
  Press('C', Ctrl);
  EXPECT_EQ(Clipboard().AsText(), "2\r\n") << "back in the full view";
}

// Another program's drag (the help's text) over a console line marks the
// line as where it would drop. The console takes no drop, and however the
// drag ends over it, released there and refused (which the desktop tells
// the window as the drag leaving it) or dropped, the mark goes: only the
// picked line shows selected, and Ctrl+C copies it.
TEST_F(ConsoleLinesTest, ADragEndingOverTheConsoleLeavesOnlyThePickedLineSelected) {
  const HWND tree = form->Console->Tree->Handle();
  Pick(rows[0]);
  TDataObject text;
  text.SetData("CSV", {'4', '2'});
  const TPoint over{rows[2].Left + 60, (rows[2].Top + rows[2].Bottom) / 2};
  for (const TSyntheticDrag end : {TSyntheticDrag::Leave, TSyntheticDrag::Drop}) {
    const std::string ending = end == TSyntheticDrag::Leave ? "once refused" : "once dropped";
    for (const TSyntheticDrag step : {TSyntheticDrag::Enter, TSyntheticDrag::Move})
      SynthesizeDrag(tree, over, step, text, DROPEFFECT_COPY);
    ProcessEverything();
    EXPECT_GT(CountColor(GrabWindow(tree), rows[2], Rgb(clHighlight)), rows[2].Width())
        << "the line under the drag is marked";
    EXPECT_EQ(SynthesizeDrag(tree, over, end, text, DROPEFFECT_COPY), DROPEFFECT_NONE);
    ProcessEverything();
    ExpectShownSelected(1, ending);
    Press('C', Ctrl);
    EXPECT_EQ(Clipboard().AsText(), "1+1\r\n") << ending;
  }
}

// The console as the desktop shows it, outside the open main menu, stays
// as it was: the menu loop repaints the window without blanking it.
TEST_F(MainFormTest, TheConsoleKeepsItsLinesWhileTheMainMenuIsOpen) {
  Start();
  for (const char* line : {"1+1", "'abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz'"}) Enter(line);
  const HWND tree = form->Console->Tree->Handle();
  const TWindowPicture before = GrabShownWindow(tree);
  TRect menu{};
  std::optional<TWindowPicture> during;
  // From the desktop's loop, which runs inside the menu's.
  const TRunWhen menuShown([&] { return ShownMenuWindow() != HWND{}; }, [&] {
    GetWindowRect(ShownMenuWindow(), menu);
    during = GrabShownWindow(tree);
    SynthesizeKeyStroke(form->Handle(), VK_ESCAPE, "");
  });
  TToolButton& menuButton = *form->ToolBar->Buttons(0);
  SynthesizeClick(form->ToolBar->Handle(), {menuButton.Left() + 5, menuButton.Top() + 5});
  ProcessEverything();
  ASSERT_TRUE(during.has_value()) << "the menu did not open";
  ASSERT_EQ(during->Pixels.size(), before.Pixels.size());
  TRect treeOnScreen;
  GetWindowRect(tree, treeOnScreen);
  int compared = 0, changed = 0;
  for (int y = 0; y < before.Height; ++y)
    for (int x = 0; x < before.Width; ++x) {
      if (PtInRect(menu, {treeOnScreen.Left + x, treeOnScreen.Top + y})) continue;
      ++compared;
      changed += during->Pixels[y * before.Width + x] != before.Pixels[y * before.Width + x];
    }
  EXPECT_GT(compared, before.Width * before.Height / 2) << "most of the console lies beside the menu";
  EXPECT_EQ(changed, 0);
}

}  // namespace
// Lines printed while the console is scrolled sideways come into view, as
// the line the focus moves to does, not as empty rows.
TEST_F(MainFormTest, ALinePrintedWhileTheConsoleIsScrolledSidewaysShows) {
  Start();
  Enter("'A line longer than the console is wide shows the horizontal scroll bar below the lines, beside the other'");
  TDataDrawTree& tree = *form->Console->Tree;
  const HWND lines = tree.Handle();
  ASSERT_TRUE(GetWindowLongPtr(lines, GWL_STYLE) & WS_HSCROLL);
  SynthesizeClick(lines, ClientPointInWindow(lines, {tree.ClientWidth() - 40, tree.ClientHeight() + 8}));
  ProcessEverything();
  ASSERT_LT(tree.OffsetX(), 0) << "scrolled sideways by a press on the bar's track";
  Enter("1+1");
  EXPECT_EQ(tree.OffsetX(), 0) << "the new lines' start shows";
}

// A new line wider than the console shows from its start, at the left
// edge, not centred: the echo and output of a typed line, and a line
// written outside any run (the notice at start).
TEST_F(MainFormTest, ALineWiderThanTheConsoleShowsItsStart) {
  Start();
  const std::string wide = "START_" + std::string(130, 'w') + "_END";
  TDataDrawTree& tree = *form->Console->Tree;
  Enter("Write('" + wide + "')");
  EXPECT_EQ(LastLine().Text, wide);
  EXPECT_EQ(tree.OffsetX(), 0) << "a typed line's output";
  form->Console->AddLine("Unsaved programs of the last session were kept in \"/tmp/" + wide + "\"", lkWarning, 0);
  ProcessEverything();
  EXPECT_EQ(tree.OffsetX(), 0) << "a notice";
}
