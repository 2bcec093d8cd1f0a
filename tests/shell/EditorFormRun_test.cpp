// Runs from the program editor window: the output in its console, the time
// and memory lines, the caret on the error, abort, and the example programs.

#include <filesystem>
#include <regex>

#include "engine/data/IOSystem.h"
#include "graphics/XGraph.h"
#include "runtime/HeapUsage.h"
#include "shell/GraphForm.h"
#include "tests/toolkit/Pixels.h"
#include "tests/shell/EditorFormFixture.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/WindowBackend.h"
#include "treeview/DataDrawTree.h"

namespace {

namespace fs = std::filesystem;

class EditorRunTest : public EditorFormTest {
protected:
  ~EditorRunTest() override { SetHeapUsageSource(nullptr); }

  // A new tab holding the text, run with F9.
  void RunText(const std::string& text) {
    Key('N', Ctrl);
    SetText(text);
    Key(VK_F9);
  }
  std::pair<int, int> Caret() { return {ActiveEditor().CaretY(), ActiveEditor().CaretX()}; }
  bool EditorFocused() { return GetFocus() == ActiveEditor().Handle(); }
};

const std::regex TimeLine{R"(Execution time : [0-9.]+(E-?[0-9]+)? s)"};

TEST_F(EditorRunTest, ARunWritesIntoTheWindowsConsoleAndTheCaretGoesToItsOwnError) {
  Params.ExecTime = true;
  StartShown();
  struct TCase {
    const char* Text;
    const char* FirstLine;
    int FirstKind;
    std::pair<int, int> Caret;  // -1: where it was
  };
  const TCase cases[] = {
      {"program P; begin Write(6 * 7) end.", "42", lkOutput, {-1, -1}},
      {"program P;\nbegin\n    x := 1\nend.", "Unknown identifier \"x\" in \"P\" at [3:5] ", lkError, {2, 4}},
      {"zz", "Unexpected identifier \"zz\" in \"_Untitled_1\" at [1:1] ", lkError, {0, 0}},
      {"library L;\nfunction F : Integer;\nbegin\n  Result := 1\nend;\nend.", "Library \"L\" loaded successfully",
       lkInfo, {-1, -1}},
      {"", "Nothing to compile", lkWarning, {-1, -1}},
  };
  for (const TCase& c : cases) {
    Key('N', Ctrl);
    SetText(c.Text);
    ActiveEditor().SetCaret(1, 0);
    Key(VK_F9);
    const std::vector<TShownLine> lines = EditorConsole();
    ASSERT_EQ(lines.size(), 2u) << c.Text;
    EXPECT_EQ(lines[0], (TShownLine{c.FirstLine, c.FirstKind})) << c.Text;
    EXPECT_TRUE(std::regex_match(lines[1].Text, TimeLine)) << lines[1].Text;
    EXPECT_EQ(lines[1].Kind, lkInfo);
    const std::pair<int, int> expected = c.Caret.first < 0 ? std::pair{0, 1} : c.Caret;
    EXPECT_EQ(Caret(), expected) << c.Text;
    EXPECT_TRUE(EditorFocused()) << c.Text;
  }
  EXPECT_EQ(form->Engine->GetConsole(), form->GetConsoleIntf()) << "the sink back with the main window";
}

// The console shows a run's output beside the text being written: a
// press on it, below its lines or on a line, hands the keys back to the
// program's text, as a press on the main window's console hands them to
// the command line, and the lines picked show selected meanwhile (for
// Copy Console). With no program open the folder tree takes them. Tab
// passes the console by.
TEST_F(EditorRunTest, APressOnTheConsoleHandsTheKeysBackToTheProgramsText) {
  StartShown();
  RunText("program P; begin Write(1); Write(2) end.");
  ASSERT_EQ(EditorConsole().size(), 2u);
  TDataDrawTree& tree = *editor->Console->Tree;
  while (tree.UpdateCount() > 0) ProcessEverything();  // the lines show once the console's timer says so
  const int rowHeight = static_cast<int>(tree.DefaultNodeHeight());
  const auto press = [&](int y, TInputButton button) {
    SynthesizeClick(tree.Handle(), ClientPointInWindow(tree.Handle(), {60, y}), button);
    ProcessEverything();
  };
  for (const TInputButton button : {TInputButton::Left, TInputButton::Middle}) {
    press(tree.ClientHeight() - 10, button);
    EXPECT_TRUE(EditorFocused()) << "after a press below the lines";
  }
  ActiveEditor().SetCaret(0, 0);
  TypeInEditor("x");
  EXPECT_EQ(Rows().front().front(), 'x') << "typed after the press";

  press(rowHeight + rowHeight / 2, TInputButton::Left);
  EXPECT_TRUE(EditorFocused()) << "after a press on a line";
  EXPECT_EQ(editor->Console->SelectedCount(), 1);
  const TRect second = Rect(0, rowHeight, tree.ClientWidth(), 2 * rowHeight);
  EXPECT_GT(CountPixels(*RenderWindow(tree.Handle()), second, ColorToRGB(clHighlight)), second.Width())
      << "the line picked shows selected";

  while (editor->PageControl->PageCount() > 0) Key(VK_F4, Ctrl);
  press(tree.ClientHeight() - 10, TInputButton::Left);
  EXPECT_EQ(GetFocus(), editor->FileTree->Handle()) << "with no program open";
  for (int tab = 0; tab < 4; ++tab) {
    Key(VK_TAB);
    EXPECT_NE(GetFocus(), tree.Handle()) << "Tab " << tab;
  }
}

// The console's menu shows as the right button comes up; while it shows
// the user goes to another window (the menu ends as the window comes to
// the front). The release handled after it leaves the keys there.
TEST_F(EditorRunTest, TheConsolesMenuLeftForAnotherWindowLeavesTheKeysThere) {
  StartShown();
  RunText("program P; begin Write(1) end.");
  TDataDrawTree& tree = *editor->Console->Tree;
  while (tree.UpdateCount() > 0) ProcessEverything();
  int menusShown = 0;
  editor->ConsolePopup->OnPopup = [&](TObject*) { ++menusShown; };
  ScriptMenuLoop({[this] { DesktopActivated(form->Handle()); }});
  SynthesizeClick(tree.Handle(), ClientPointInWindow(tree.Handle(), {60, tree.ClientHeight() - 10}), TInputButton::Right);
  Application().OnIdle = nullptr;
  ProcessEverything();
  ASSERT_EQ(menusShown, 1);
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  EXPECT_EQ(GetFocus(), form->CommandLine->Handle());
}

// Copy in the editor takes what its own window shows, never the main
// window's picked line. With the keys on its console, Ctrl+C and
// Ctrl+Insert copy the console's picked line, as Copy Console does, though
// the program's text shows a selection too, and nothing once no line is
// picked. In the text with nothing selected, Ctrl+C copies that empty
// selection, as the text's copy does.
TEST_F(EditorRunTest, CopyInTheEditorTakesItsOwnLinesNeverTheMainWindows) {
  asTheProgramsMainForm = true;
  StartShown();
  form->Console->AddLine("12345", lkResult, 0);
  TDataDrawTree& mainConsole = *form->Console->Tree;
  mainConsole.SetNodeSelected(mainConsole.FirstRootNodeRaw(), true);
  ASSERT_EQ(form->Console->SelectedCount(), 1);
  RunText("program P; begin Write(1); Write(2) end.");
  ActiveEditor().SetSelStart(0);
  ActiveEditor().SetSelLength(7);
  TDataDrawTree& console = *editor->Console->Tree;
  while (console.UpdateCount() > 0) ProcessEverything();
  console.SetNodeSelected(console.FirstRootNodeRaw(), true);
  console.SetFocus();
  ProcessEverything();
  for (const WORD key : {WORD('C'), WORD(VK_INSERT)}) {
    Clipboard().SetAsText("kept");
    Key(key, Ctrl);
    EXPECT_EQ(Clipboard().AsText(), "1\r\n") << "the console's line, key " << key;
  }
  console.UnselectAll();
  Clipboard().SetAsText("kept");
  Key('C', Ctrl);
  EXPECT_EQ(Clipboard().AsText(), "kept") << "no console line picked";

  ActiveEditor().SetFocus();
  ActiveEditor().SetSelLength(0);
  ProcessEverything();
  Key('C', Ctrl);
  EXPECT_EQ(Clipboard().AsText(), "") << "the text's empty selection";
}

TEST_F(EditorRunTest, AnErrorInAnotherLibrarysTextLeavesTheCaretAlone) {
  StartShown();
  RunText("library M;\nfunction Bad(i : Integer) : Integer;\nvar a : array [1..3] of Integer;\nbegin\n"
          "  a[i] := 1;\n  Result := i\nend;\nend.");
  RunText("program P;\nvar n : Integer;\nbegin\n  n := 0;\n  n := Bad(4);\n  Write(n)\nend.");
  ActiveEditor().SetCaret(2, 1);
  Key(VK_F9);
  const std::vector<TShownLine> lines = EditorConsole();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].Kind, lkError);
  EXPECT_NE(lines[0].Text.find("in \"M\" at [5:"), std::string::npos) << lines[0].Text;
  EXPECT_EQ(Caret(), (std::pair{1, 2}));
}

TEST_F(EditorRunTest, AnErrorOfItsOwnTextAtRunTimeMovesTheCaretToo) {
  StartShown();
  RunText("program P;\nvar a : array [1..3] of Integer;\nbegin\n  a[4] := 1\nend.");
  EXPECT_EQ(EditorConsole().front().Kind, lkError);
  EXPECT_EQ(Caret().first, 3);
}

// A fault that ends the run shows its message box; the window is put back
// as after any run: Execute on the button, the main window's console
// taking the engine's lines again.
TEST_F(EditorRunTest, AFaultThatEndsTheRunLeavesTheWindowReadyForTheNext) {
  StartShown();
  RunText("program A;\nvar q : Real;\nbegin\n  Write('before');\n  q := Exp(12000);\n  Write('next')\nend.");
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Text, "Floating point overflow");
  EXPECT_EQ(EditorConsole().back(), (TShownLine{"before", lkOutput}));
  EXPECT_EQ(editor->ExecuteButton->Action(), editor->actRun);
  EXPECT_EQ(form->Engine->GetConsole(), form->GetConsoleIntf());
  form->CommandLine->SetFocus();
  Enter("1+1");
  EXPECT_EQ(LastLine(), (TShownLine{"2", lkResult})) << "the main window's line answers in its own console";
}

TEST_F(EditorRunTest, MemoryReportsShowTheHeapAndItsChangeSinceTheLastReport) {
  Params.MemTaken = true;
  std::int64_t heap = 1000;
  SetHeapUsageSource([&heap] { return heap; });
  StartShown();
  RunText("program P; begin end.");
  EXPECT_EQ(EditorConsole().back(), (TShownLine{"Memory allocated : 1000 ( 0 ) bytes", lkInfo}));
  heap = 1500;
  Key(VK_F9);
  EXPECT_EQ(EditorConsole().back(), (TShownLine{"Memory allocated : 1500 ( 500 ) bytes", lkInfo}));
}

TEST_F(EditorRunTest, CtrlF9EndsARunAndTheMainWindowRefusesLinesMeanwhile) {
  StartShown();
  Key('N', Ctrl);
  SetText("program Forever;\nbegin\n  while true do begin end\nend.");
  bool runShown = false;
  const TRunWhen duringTheRun([this] { return form->Engine->IsRunning(); }, [&] {
    Idle();
    runShown = !editor->actRun->Enabled() && editor->ExecuteButton->Action() == editor->actAbort &&
               form->Engine->IsRunning();
    form->CommandLine->SetFocus();
    Enter("1+1");
    SynthesizeKeyStroke(editor->Handle(), VK_F9, "", Ctrl);
  });
  Key(VK_F9);
  EXPECT_TRUE(runShown) << "Execute disabled, the button showing Abort";
  EXPECT_FALSE(form->Engine->IsRunning());
  const std::vector<TShownLine> lines = EditorConsole();
  EXPECT_NE(std::find(lines.begin(), lines.end(), TShownLine{"Reentrace attempted", lkError}), lines.end());
  EXPECT_EQ(lines.back(), (TShownLine{"Execution terminated", lkWarning}));
  EXPECT_EQ(editor->ExecuteButton->Action(), editor->actRun);
}

// SimAnnealing on a function flat along a coordinate never ends without
// MaxSteps: the Abort button (the Execute button while the program runs)
// and Ctrl+F9 end it once the function has run, and the program stops.
TEST_F(EditorRunTest, AbortEndsAnEndlessSimAnnealing) {
  StartShown();
  const std::string program =
      "program Flat;\nvar runs : Integer;\n"
      "function F(V : Vector) : Real;\nbegin\n  runs := runs + 1;\n  if runs = 1 then Info('running');\n"
      "  Result := Sqr(V[1])\nend;\n"
      "begin\n  SimAnnealing(F, {1, 1}, {-2, -2}, {2, 2}, {});\n  Write('after')\nend.";
  const std::function<void()> aborts[] = {
      [this] {
        const TRect button = editor->ExecuteButton->BoundsRect();
        SynthesizeClick(editor->ToolBar->Handle(), {button.Left + 6, button.Top + 8});
      },
      [this] { SynthesizeKeyStroke(editor->Handle(), VK_F9, "", Ctrl); },
  };
  for (const std::function<void()>& abort : aborts) {
    Key('N', Ctrl);
    SetText(program);
    // The run before left its lines, the last "Execution terminated": the
    // abort waits for this run's first line.
    const TRunWhen searching([this] { return EditorConsole() == std::vector<TShownLine>{{"running", lkInfo}}; }, abort);
    Key(VK_F9);
    EXPECT_FALSE(form->Engine->IsRunning());
    EXPECT_EQ(EditorConsole(), (std::vector<TShownLine>{{"running", lkInfo}, {"Execution terminated", lkWarning}}));
  }
}

// A run started by a click on the Execute button ends by a click on the
// same button, now Abort: nothing but the run's own messages brings the
// button up to date in between.
TEST_F(EditorRunTest, TheButtonThatStartedARunAbortsIt) {
  StartShown();
  Key('N', Ctrl);
  SetText("program Waits;\nbegin\n  Info('waiting');\n  Delay(10000);\n  Write('after')\nend.");
  const auto clickExecuteButton = [this] {
    const TRect button = editor->ExecuteButton->BoundsRect();
    SynthesizeClick(editor->ToolBar->Handle(), {button.Left + 6, button.Top + 8});
  };
  bool abortShownEnabled = false;
  const TRunWhen waiting([this] { return !EditorConsole().empty(); }, [&] {
    abortShownEnabled = editor->ExecuteButton->Action() == editor->actAbort && editor->ExecuteButton->Enabled();
    clickExecuteButton();
  });
  // As the program's loop idles before the user clicks.
  Idle();
  clickExecuteButton();
  ProcessEverything();
  EXPECT_TRUE(abortShownEnabled) << "the button shows Abort, enabled, while the program runs";
  EXPECT_FALSE(form->Engine->IsRunning());
  EXPECT_EQ(EditorConsole(), (std::vector<TShownLine>{{"waiting", lkInfo}, {"Execution terminated", lkWarning}}));
  EXPECT_EQ(editor->ExecuteButton->Action(), editor->actRun);
}

TEST_F(EditorRunTest, AfterARunTheMainWindowsLinesAnswerInItsCurrentView) {
  StartShown();
  form->SetCompact(true);
  RunText("program P; begin Write(1) end.");
  form->CommandLine->SetFocus();
  Enter("2*3");
  EXPECT_EQ(form->ResultLine->GetSource(), "6");
  form->SetCompact(false);
  form->CommandLine->SetSource("");
  form->CommandLine->SetFocus();
  Enter("1+1");
  EXPECT_EQ(LastLine(), (TShownLine{"2", lkResult}));
}

// Each example runs from a tab without an error; the plot example shows
// its plot in the 2D graph window.
TEST_F(EditorRunTest, EveryExampleProgramRunsWithoutAnError) {
  const fs::path built = fs::read_symlink("/proc/self/exe").parent_path() / "../bin";
  fs::create_directories(program.Path() / "Files");
  fs::create_symlink(fs::canonical(built / "DATA" / "file.dio"), program.Path() / "DATA" / "file.dio");
  IOSystem = std::make_unique<TIOSystem>(GetAppFolder());
  StartShown();
  std::unique_ptr<TGraphForm> graphs(GraphForm = new TGraphForm(nullptr, form->actGraphs));
  const fs::path examples = ProgramResources() / "Examples";
  int ran = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(examples)) {
    ASSERT_TRUE(editor->OpenFile(entry.path().string()));
    Key(VK_F9);
    const std::vector<TShownLine> lines = EditorConsole();
    // The plot example draws and writes nothing; the others write.
    if (entry.path().filename() != "Plot.tarn") {
      EXPECT_FALSE(lines.empty()) << entry.path();
    }
    for (const TShownLine& line : lines) EXPECT_NE(line.Kind, lkError) << entry.path() << ": " << line.Text;
    ++ran;
  }
  EXPECT_GE(ran, 6);
  EXPECT_TRUE(GraphForm->Visible()) << "the plot example's window";
  EXPECT_EQ(GraphForm->Graph->Count(), 1);
  form->CommandLine->SetFocus();
  Enter("CircleArea(1) = Pi");
  EXPECT_EQ(LastLine(), (TShownLine{"True", lkResult})) << "the example library's routine from a console line";
  FreeEditor();
  graphs.reset();
  Free();
  IOSystem.reset();
}

}  // namespace
