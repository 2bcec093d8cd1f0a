/*
 * Drives a command line with a fixed prompt through keys, mouse, clipboard and calls, and checks
 * its text, selection, colours, history and sounds. Text() is the prompt followed by the source,
 * and selection positions count from the start of the prompt, so after "> " the source begins at
 * 2. Enter hands the source to OnExecute, adds it to the history and, unless ClearLine is off,
 * empties the line. A persisting edit leaves its history in Storage under its name, so tests that
 * make a second one reset the name counter first to get the same name again.
 */
#include "console/XEdit.h"

#include "console/Console.h"
#include "console/Sounds.h"
#include "console/Syntax.h"
#include "runtime/Params.h"
#include "tests/console/XEditFixture.h"
#include "tests/toolkit/QtWarnings.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/win/PlaySound.h"

namespace {

// A key pressed from CaretFrom and the selection it must leave, both counted with the prompt.
struct TKeyCase {
  const char* Name;
  int CaretFrom;
  WORD Key;
  TInputModifiers Modifiers;
  int SelStart;
  int SelLength;
};

TEST_F(XEditTest, KeysNeverTakeTheCaretIntoThePromptNorEditIt) {
  const TKeyCase cases[] = {
      {"Home", 5, VK_HOME, {}, 2, 0},
      {"Page Up", 4, VK_PRIOR, {}, 2, 0},
      {"Backspace at the prompt", 2, VK_BACK, {}, 2, 0},
      {"Left at the prompt", 2, VK_LEFT, {}, 2, 0},
      {"Shift+Home", 5, VK_HOME, {true, false, false}, 2, 3},
  };
  // One edit serves all cases, so each case sets its caret afresh, and a change to the text made
  // by one would show in the next.
  TXEdit* edit = MakeEdit("> ", "1+2");
  for (const TKeyCase& c : cases) {
    edit->SetSelStart(c.CaretFrom);
    Press(*edit, c.Key, c.Modifiers);
    EXPECT_EQ(edit->Text(), "> 1+2") << c.Name;
    EXPECT_EQ(edit->SelStart(), c.SelStart) << c.Name;
    EXPECT_EQ(edit->SelLength(), c.SelLength) << c.Name;
  }
}

TEST_F(XEditTest, TypingOverASelectionThatTakesInThePromptKeepsThePrompt) {
  TXEdit* edit = MakeEdit("> ", "1+2");
  // The selection may take in the prompt, but typing replaces just the part behind it.
  Press(*edit, 'A', {false, true, false});
  Type(*edit, "7");
  EXPECT_EQ(edit->Text(), "> 7");
  EXPECT_EQ(edit->GetSource(), "7");

  edit->SetSource("1+2");
  // A call can put the caret inside the prompt, where the keys would not take it.
  edit->SetSelStart(0);
  Press(*edit, VK_DELETE);
  EXPECT_EQ(edit->GetSource(), "+2") << "Delete in the prompt deletes the source's first character";
}

// A command line with its prompt, and a plotter's field without one.
TEST_F(XEditTest, BackspaceAfterSelectAllDeletesTheWholeSource) {
  for (const char* prompt : {"> ", ""}) {
    TXEdit* edit = MakeEdit(prompt, "abcdef");
    Press(*edit, 'A', {false, true, false});
    // The stroke carries the character "\b" as well as the key code, and neither may leave
    // anything behind the prompt.
    SynthesizeKeyStroke(edit->Handle(), VK_BACK, "\b");
    ProcessEverything();
    EXPECT_EQ(edit->Text(), prompt) << "prompt \"" << prompt << "\"";
    Type(*edit, "q:=7");
    EXPECT_EQ(edit->GetSource(), "q:=7") << "prompt \"" << prompt << "\"";
  }
}

TEST_F(XEditTest, AnEditThatReachesIntoThePromptIsRefused) {
  // Prompt and source run together into the single word "abc", with the caret at its end.
  TXEdit* edit = MakeEdit("ab", "c");
  Press(*edit, VK_BACK, {false, true, false});
  EXPECT_EQ(edit->Text(), "abc") << "deleting the word abc would take the prompt";
  // The refused key must leave the caret where it was, so that this letter lands behind the "c".
  Type(*edit, "d");
  EXPECT_EQ(edit->GetSource(), "cd");
}

constexpr TInputModifiers WithCtrl{false, true, false};

struct TNamedKey {
  const char* Name;
  WORD Key;
  TInputModifiers Modifiers;
};

// What Select All selects is what the desktop's selection takes; Copy, by
// either key, takes the same as Cut.
TEST_F(XEditTest, SelectAllThenCopyOrCutTakesTheSourceWithoutThePrompt) {
  const TNamedKey clipboardKeys[] = {{"Ctrl+C", 'C', WithCtrl}, {"Ctrl+Insert", VK_INSERT, WithCtrl}, {"Ctrl+X", 'X', WithCtrl}};
  for (const TNamedKey& c : clipboardKeys) {
    TXEdit* edit = MakeEdit();
    Type(*edit, "6*7");
    Press(*edit, 'A', WithCtrl);
    EXPECT_EQ(edit->SelText(), "6*7") << c.Name;
    // The cases copy the same text, so without this the result of an earlier key could pass for
    // that of the next.
    Clipboard().SetAsText("before");
    Press(*edit, c.Key, c.Modifiers);
    EXPECT_EQ(Clipboard().AsText(), "6*7") << c.Name;
  }
}

// Each Ctrl+Z takes back one of the user's edits, never a recolouring; a
// line that ran leaves nothing to undo, and the prompt keeps its colour.
TEST_F(XEditTest, UndoTakesBackOneEditAtATime) {
  // Edit plays the user's input, and SourcesUndone lists the source expected after each Ctrl+Z in
  // turn.
  struct TUndoCase {
    const char* Name;
    std::function<void(TXEdit&)> Edit;
    std::vector<std::string> SourcesUndone;
  };
  const TUndoCase cases[] = {
      {"cut of everything",
       [this](TXEdit& edit) {
         // Typed characters are undone one by one but the cut as a whole: the first Ctrl+Z brings
         // back "7*8", and the next three take away a character each.
         Type(edit, "7*8");
         Press(edit, 'A', WithCtrl);
         Press(edit, 'X', WithCtrl);
       },
       {"7*8", "7*", "7", ""}},
      {"typing", [this](TXEdit& edit) { Type(edit, "abc"); }, {"ab", "a", ""}},
      {"paste",
       [this](TXEdit& edit) {
         // The pasted "xy" is a single step, so one Ctrl+Z turns "1xy" into "1".
         Clipboard().SetAsText("xy");
         Type(edit, "1");
         Press(edit, 'V', WithCtrl);
       },
       {"1", ""}},
      {"a line that ran",
       [this](TXEdit& edit) {
         Type(edit, "1+1");
         Enter(edit);
       },
       {""}},
  };
  TSyntax syntax;
  syntax.Attrs().SetDefaults();
  TSymAttr prompt("p");
  prompt.Color = clPurple;
  for (const TUndoCase& c : cases) {
    TXEdit* edit = MakeEdit();
    // With a syntax set the line is coloured as it changes, so a colour change that counted as an
    // edit would show up as an extra undo step.
    edit->Syntax = &syntax;
    edit->SetPromptAttr(prompt);
    edit->SetSource("");
    edit->OnExecute = [](TObject*, const std::string&) {};
    c.Edit(*edit);
    // Collects Qt's warnings while the undo steps run, so that a step Qt complains about fails
    // even when the text is right.
    const TQtWarnings warnings;
    for (const std::string& source : c.SourcesUndone) {
      Press(*edit, 'Z', WithCtrl);
      EXPECT_EQ(edit->GetSource(), source) << c.Name;
    }
    // One press more than there are edits: the source is already empty and must stay so.
    Press(*edit, 'Z', WithCtrl);
    EXPECT_EQ(edit->GetSource(), "") << c.Name << ": nothing more to undo";
    EXPECT_EQ(warnings.Messages(), std::vector<std::string>{}) << c.Name;
    // Selects the first character of the prompt, since SelAttributes reports on the selection.
    edit->SetSelStart(0);
    edit->SetSelLength(1);
    EXPECT_EQ(edit->SelAttributes().Color(), clPurple) << c.Name << ": the prompt's colour";
  }
}

TEST_F(XEditTest, TheMenuKeyOpensTheContextMenuAsShiftF10Does) {
  const TNamedKey menuKeys[] = {{"Menu key", VK_APPS, {}}, {"Shift+F10", VK_F10, {true, false, false}}};
  TXEdit* edit = MakeEdit("> ", "1+2");
  for (const TNamedKey& c : menuKeys) {
    int asked = 0;
    edit->OnContextPopup = [&asked](TObject*, TPoint at, bool& handled) {
      // A request from the keyboard carries the point (-1, -1), so one made with a mouse position
      // isn't counted. Setting handled keeps the default menu from opening.
      asked += at.X == -1 && at.Y == -1;
      handled = true;
    };
    Press(*edit, c.Key, c.Modifiers);
    EXPECT_EQ(asked, 1) << c.Name << " asks once, from the keyboard";
  }
}

TEST_F(XEditTest, ALineFeedAndAnyKeyOfAReadOnlyLineDoNothing) {
  TXEdit* edit = MakeEdit("> ", "1+2");
  int runs = 0;
  edit->OnExecute = [&runs](TObject*, const std::string&) { ++runs; };
  // Ctrl+Enter stands for a line feed, and it neither breaks the line nor runs it.
  Press(*edit, VK_RETURN, {false, true, false});
  EXPECT_EQ(edit->Text(), "> 1+2");
  EXPECT_EQ(runs, 0);

  // Without editing, Enter is ignored along with the keys that change the text, so the run count
  // stays at 0.
  edit->SetNoEdit(true);
  Type(*edit, "9");
  Press(*edit, VK_BACK);
  Enter(*edit);
  EXPECT_EQ(edit->Text(), "> 1+2");
  EXPECT_EQ(runs, 0);
}

TEST_F(XEditTest, DraggingTowardsThePromptStopsTheSelectionAtIt) {
  TXEdit* edit = MakeEdit("> ", "1+2");
  SynthesizeMouse(edit->Handle(), AtCharacter(*edit, 4), TSyntheticMouse::Press, TInputButton::Left);
  SynthesizeMouse(edit->Handle(), AtCharacter(*edit, 2), TSyntheticMouse::Move, TInputButton::Left);
  // AtCharacter takes the first cell to begin at x = 2, so x = 1 is left of the whole prompt. The
  // drag ends there, yet the selection stops at 2.
  SynthesizeMouse(edit->Handle(), {1, AtCharacter(*edit, 0).Y}, TSyntheticMouse::Move, TInputButton::Left);
  SynthesizeMouse(edit->Handle(), {1, AtCharacter(*edit, 0).Y}, TSyntheticMouse::Release, TInputButton::Left);
  ProcessEverything();
  EXPECT_EQ(edit->SelStart(), 2);

  Click(edit->Handle(), AtCharacter(*edit, 0));
  EXPECT_EQ(edit->SelStart(), 2) << "a click on the prompt leaves the caret after it";
  EXPECT_EQ(edit->SelLength(), 0);
}

TEST_F(XEditTest, ADoubleClickOnTheSourceSelectsExactlyTheSource) {
  // With no blank between them, prompt and source look like the one word "abc" to a double click,
  // so the "a" has to be left out of the selection.
  TXEdit* edit = MakeEdit("a", "bc");
  DoubleClick(edit->Handle(), AtCharacter(*edit, 2));
  EXPECT_EQ(edit->SelStart(), 1);
  EXPECT_EQ(edit->SelLength(), 2);
}

TEST_F(XEditTest, HistoryKeepsOneEntryPerLineIgnoringCaseAndWalksWithoutWrapping) {
  TXEdit* edit = MakeEdit();
  edit->OnExecute = [](TObject*, const std::string&) {};
  for (const char* line : {"sin(1)", "2", "SIN(1)"}) {
    edit->SetSource(line);
    Enter(*edit);
  }
  // The repeated line moves to the end as the newest entry but keeps the spelling it was first
  // entered with.
  EXPECT_EQ(edit->History(), (std::vector<std::string>{"2", "sin(1)"}));
  EXPECT_EQ(edit->GetSource(), "") << "executing clears the line";
  // Up starts at the newest line and stays on the oldest; Down comes back and stays on the newest
  // instead of emptying the line.
  const std::pair<WORD, const char*> walk[] = {
      {VK_UP, "sin(1)"}, {VK_UP, "2"}, {VK_UP, "2"}, {VK_DOWN, "sin(1)"}, {VK_DOWN, "sin(1)"}};
  for (const auto& [key, shown] : walk) {
    Press(*edit, key);
    EXPECT_EQ(edit->GetSource(), shown);
  }
}

TEST_F(XEditTest, TheNewest32LinesSurviveARestart) {
  auto* edit = MakeEdit("> ", "", true);
  EXPECT_EQ(edit->Name(), "XEDIT1");
  for (int i = 1; i <= 40; ++i) edit->AddHistory("line " + std::to_string(i));
  // The edit is gone before the section is read, so its history must have been written by then.
  delete edit;
  Storage->OpenSection("XEDIT1", false);
  EXPECT_EQ(Storage->ReadInteger("CmdCount", 0), 32);
  EXPECT_EQ(Storage->ReadString("Cmd_0", ""), "line 40");
  EXPECT_EQ(Storage->ReadString("Cmd_31", ""), "line 9");
  Storage->CloseSection();

  // Without the reset the next edit would get another name and look for its history in another
  // section.
  TXEdit::ResetNameCounter();
  edit = MakeEdit("> ", "", true);
  EXPECT_EQ(edit->History().size(), 32u);
  Press(*edit, VK_UP);
  EXPECT_EQ(edit->GetSource(), "line 40");
  delete edit;

  TXEdit::ResetNameCounter();
  Storage->OpenSection("XEDIT1", true);
  Storage->WriteString("Kept", "yes");
  Storage->CloseSection();
  delete MakeEdit();
  Storage->OpenSection("XEDIT1", false);
  EXPECT_EQ(Storage->ReadString("Kept", ""), "yes") << "an empty history leaves the section alone";
  Storage->CloseSection();
}

// A damaged count neither stalls the start nor drops lines: only the keys
// there are, and no more than the lines ever stored, are read.
TEST_F(XEditTest, AStoredHistoryIsReadAsFarAsItsKeysAndTheStoredLines) {
  // The count is written as a string, so that a value too large for an int can be stored.
  const auto storeHistory = [&](const std::string& count, int lines) {
    Storage->OpenSection("XEDIT1", true);
    TSectionCloser closer(*Storage);
    Storage->WriteString("CmdCount", count);
    for (int i = 0; i < lines; ++i) Storage->WriteString("Cmd_" + std::to_string(i), "line " + std::to_string(i));
  };
  struct TCase {
    std::string count;
    int lines;
    size_t loaded;
  };
  // The first count is far beyond the 40 keys, and loading stops at 32. The second is 2 to the
  // power of 32 plus 2: cut to 32 bits it would load 2 lines, but the 5 keys present are read. A
  // negative count loads nothing.
  for (const TCase& c : {TCase{"2000000000", 40, 32}, TCase{"4294967298", 5, 5}, TCase{"-2147483648", 3, 0}}) {
    storeHistory(c.count, c.lines);
    TXEdit::ResetNameCounter();
    auto* edit = MakeEdit("> ", "", true);
    ASSERT_EQ(edit->History().size(), c.loaded) << "CmdCount=" << c.count;
    // front() and back() need an entry, and the last case has none.
    if (c.loaded > 0) {
      EXPECT_EQ(edit->History().back(), "line 0") << "the newest line last";
      EXPECT_EQ(edit->History().front(), "line " + std::to_string(c.loaded - 1));
    }
    delete edit;
  }
}

TEST_F(XEditTest, APastedLineBreakIsDropped) {
  TXEdit* edit = MakeEdit("> ", "");
  // Both characters of the line break are dropped and the parts on either side join up.
  Clipboard().SetAsText("a\r\nb");
  Press(*edit, 'V', {false, true, false});
  EXPECT_EQ(edit->GetSource(), "ab");
  EXPECT_EQ(edit->Text(), "> ab");
}

TEST_F(XEditTest, TheSinkShowsResultsAndEmptiesTheLineForAnythingElse) {
  TXEdit* edit = MakeEdit("", "old");
  edit->ConsoleIntf->Write("3", lkResult, 0);
  EXPECT_EQ(edit->GetSource(), "3");
  // An error's text isn't shown; it just removes the result that stood there.
  edit->ConsoleIntf->Write("Division by zero", lkError, 0);
  EXPECT_EQ(edit->GetSource(), "");
  edit->SetSource("4");
  edit->ConsoleIntf->Clear();
  EXPECT_EQ(edit->GetSource(), "");

  // This reference keeps the sink alive beyond its edit, so the sink must notice that the edit is
  // gone before it writes.
  CountedPtr<IXConsBase> sink = edit->ConsoleIntf;
  delete edit;
  sink->Write("5", lkResult, 0);  // the edit has gone: nothing happens
}

TEST_F(XEditTest, ExecutionModes) {
  TXEdit* edit = MakeEdit();
  std::vector<std::string> runs;
  Type(*edit, "1");
  Enter(*edit);
  EXPECT_EQ(edit->GetSource(), "1") << "without OnExecute nothing runs and nothing is cleared";

  edit->OnExecute = [&runs](TObject*, const std::string& text) { runs.push_back(text); };
  edit->ClearLine = false;
  Enter(*edit);
  EXPECT_EQ(runs, std::vector<std::string>{"1"});
  EXPECT_EQ(edit->GetSource(), "1") << "ClearLine off keeps the text";

  runs.clear();
  edit->SetSource("");
  // ClearLine is still off, so the source grows and the handler sees it after every character
  // typed. Were it cleared after a run, the handler would get single characters.
  edit->AutoExec = true;
  Type(*edit, "1+2");
  EXPECT_EQ(runs, (std::vector<std::string>{"1", "1+", "1+2"}));
}

TEST_F(XEditTest, ColoursReadBackPerCharacter) {
  TSyntax syntax;
  syntax.Attrs().SetDefaults();
  syntax.Attrs().Strings().Color = clMaroon;
  syntax.Attrs().Symbols().Color = clBlue;
  syntax.Attrs().Integers().Color = clGreen;
  TXEdit* edit = MakeEdit();
  edit->Syntax = &syntax;
  edit->PlainColors = false;
  TSymAttr prompt("p");
  prompt.Color = clPurple;
  prompt.Styles = fsBold;
  edit->SetPromptAttr(prompt);
  edit->SetSource("x := 'ab' + 1");
  // Leaves the character selected, so further attributes can be read straight after a call, as the
  // style of the prompt is below.
  auto colourAt = [edit](int position) {
    edit->SetSelStart(position);
    edit->SetSelLength(1);
    return edit->SelAttributes().Color();
  };
  EXPECT_EQ(colourAt(0), clPurple);
  EXPECT_EQ(edit->SelAttributes().Style(), fsBold);
  // With the prompt in front, the literal takes positions 7 to 10, quotes included; the "+" is at
  // 12 and the "1" at 14.
  for (int i = 7; i <= 10; ++i) EXPECT_EQ(colourAt(i), clMaroon) << "string character " << i;
  EXPECT_EQ(colourAt(12), clBlue);
  EXPECT_EQ(colourAt(14), clGreen);

  edit->TextAttr.Color = clTeal;
  edit->PlainColors = true;
  // Changing the two fields above doesn't touch text already shown, so the line is coloured again.
  // The loop starts at 2 to leave out the prompt.
  edit->Recolor();
  for (int i = 2; i < 15; ++i) EXPECT_EQ(colourAt(i), clTeal) << i;
}

// A line given its text while its form is hidden makes no window; the
// window made when the form shows gets the caret at the end and the colours.
TEST_F(XEditTest, AHiddenFormsLineWaitsForItsWindowToColourAndPlaceTheCaret) {
  TSyntax syntax;
  syntax.Attrs().SetDefaults();
  syntax.Attrs().Integers().Color = clGreen;
  TForm hidden(nullptr);
  hidden.SetBounds(100, 100, 320, 60);
  auto* edit = new TXEdit(&hidden, false);
  edit->Syntax = &syntax;
  edit->PlainColors = false;
  edit->SetPrompt("> ");
  edit->SetSource("x + 12");
  // Colouring must put up with a line that has no window and must not make one for the purpose.
  edit->Recolor();
  EXPECT_FALSE(hidden.HandleAllocated());
  EXPECT_EQ(edit->GetSource(), "x + 12");

  hidden.Show();
  ProcessEverything();
  // The prompt's 2 characters and the source's 6 put the end at 8; position 7 is the last digit of
  // "12".
  EXPECT_EQ(edit->SelStart(), 8);
  EXPECT_EQ(edit->SelLength(), 0);
  edit->SetSelStart(7);
  edit->SetSelLength(1);
  EXPECT_EQ(edit->SelAttributes().Color(), clGreen);
}

TEST_F(XEditTest, ColoursOfTokensAfterWideCharactersLandOnTheirCharacters) {
  TSyntax syntax;
  syntax.Attrs().SetDefaults();
  syntax.Attrs().Integers().Color = clGreen;
  TXEdit* edit = MakeEdit();
  edit->Syntax = &syntax;
  edit->PlainColors = false;
  // In UTF-8 the two letters take two bytes each, so behind them an offset in bytes runs two ahead
  // of one in characters.
  edit->SetSource("'äö' + 1");
  auto colourOf = [edit](char c) {
    edit->SetSelStart(static_cast<int>(edit->Text().find(c)));
    edit->SetSelLength(1);
    return edit->SelAttributes().Color();
  };
  EXPECT_EQ(colourOf('1'), clGreen);
  EXPECT_NE(colourOf('+'), clGreen);
}

TEST_F(XEditTest, HeightFollowsTheFont) {
  TXEdit* edit = MakeEdit();
  EXPECT_EQ(edit->Font().Name(), "Courier New");
  edit->Font().SetSize(20);
  HDC dc = GetDC(edit->Handle());
  // A DC starts with a default font, so the edit's own is selected for measuring and the old one
  // put back before the release.
  const HGDIOBJ old = SelectObject(dc, edit->Font().Handle());
  TTextMetric metric;
  GetTextMetrics(dc, &metric);
  SelectObject(dc, old);
  ReleaseDC(edit->Handle(), dc);
  EXPECT_EQ(edit->Height(), metric.tmHeight + metric.tmInternalLeading + 3);
}

TEST_F(XEditTest, AReadOnlyLineEchoesEveryTextWithCopyClip) {
  TConsole console(form);
  TXEdit* edit = MakeEdit("", "");
  // The echo needs three things together: a read-only line, CopyClip and a helper. The steps below
  // add the last two in turn.
  edit->SetNoEdit(true);
  Clipboard().SetAsText("before");
  edit->SetSource("7");
  EXPECT_EQ(Clipboard().AsText(), "before") << "CopyClip is off";
  Params.CopyClip = true;
  edit->SetSource("8");
  EXPECT_EQ(Clipboard().AsText(), "before") << "no helper handed: no echo";
  edit->ClipboardHelper = &console.Copier;
  edit->SetSource("9");
  EXPECT_EQ(Clipboard().AsText(), "9");
  // An empty text is echoed too and wipes the "9" from the clipboard.
  edit->SetSource("");
  EXPECT_EQ(Clipboard().AsText(), "");
  // Params outlives this test, so the switch is put back for the tests that follow.
  Params.CopyClip = false;
}

TEST_F(XEditTest, TypingPlaysTheKeySoundsAndEnterTheCarriageReturn) {
  TNullSoundBackend backend;
  // The backend notes requests, which lets the test tell the two sounds apart by their number of
  // bytes.
  SetSoundBackend(&backend);
  AppSounds = std::make_unique<TSounds>();
  AppSounds->AssignFile(sndKeyPress, Storage->AppFolder + "DATA/type.wav");
  AppSounds->AssignFile(sndEnter, Storage->AppFolder + "DATA/result.wav");
  AppSounds->Arm();
  TXEdit* edit = MakeEdit();
  Type(*edit, "1+2");
  Enter(*edit);
  std::vector<std::size_t> bytes;
  for (const auto& request : backend.Requests())
    if (request.Kind == TNullSoundBackend::TKind::Play) bytes.push_back(request.Bytes);
  // Three characters and Enter make four plays, in the order of the keys.
  ASSERT_EQ(bytes.size(), 4u);
  EXPECT_EQ(bytes[0], bytes[2]);
  EXPECT_NE(bytes[2], bytes[3]) << "Enter plays the other sound";
  // The sounds go first, then the backend is withdrawn, since it is a local that ends with this
  // test.
  AppSounds.reset();
  SetSoundBackend(nullptr);
}

}  // namespace
