/*
 * Drives the evaluator window by real clicks and key strokes beside a live main form and checks
 * its function tree, argument rows, evaluation modes, stored settings and size limits. A typical
 * test calls StartBoth, which compiles the tools library and then builds the evaluator, makes the
 * window visible with Shown, picks a tree node with Choose and reads the outcome through Result or
 * the console lines. The helpers reach the window through the global EvaluatorForm, so they work
 * on whichever instance was made last. The input helpers pump the pending messages before they
 * return, so a check can follow directly. One test swaps in an engine that refuses the window's
 * subscription.
 */
#include "shell/EvaluatorForm.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "Edits/EdExpr.h"
#include "Edits/EdList.h"
#include "Edits/EdRes.h"
#include "Edits/EdTitle.h"
#include "Edits/EdValue.h"
#include "engine/Catalogue.h"
#include "engine/Expression.h"
#include "engine/Func.h"
#include "engine/Kind.h"
#include "engine/Variant.h"
#include "engine/XBuilder.h"
#include "shell/DesktopPrompt.h"
#include "shell/InputForm.h"
#include "shell/SelectionHook.h"
#include "tests/Edits/ToolsLibrary.h"
#include "tests/shell/MainFormFixture.h"
#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/SpeedButton.h"
#include "toolkit/controls/TreeView.h"
#include "toolkit/gdi/Bitmap.h"

namespace {

// The main window as the program's main form, so that its shortcuts reach
// every window, with the test library loaded, and the evaluator made as
// the start-up makes it.
class EvaluatorFormTest : public MainFormTest {
protected:
  // A derived destructor runs before its base's, so the evaluator goes while the main form, whose
  // action and host it was given, still exists.
  ~EvaluatorFormTest() override { FreeEvaluator(); }

  // The tools library is compiled before the evaluator exists, so the tree's very first build has
  // to contain it. The name counters are reset first because they outlive a single form.
  TEvaluatorForm& StartBoth() {
    TXEdit::ResetNameCounter();
    TEdRow::ResetNameCounters();
    form = Application().CreateForm<TMainForm>();
    EXPECT_TRUE(form->Engine->CompileText(ToolsLibrary));
    MakeEvaluator();
    ShowMade();
    return *EvaluatorForm;
  }
  // The window gets no owner, so nothing but FreeEvaluator deletes it. Call that before making
  // another one.
  TEvaluatorForm& MakeEvaluator() {
    EvaluatorForm = new TEvaluatorForm(nullptr, EvaluatorHost(*form), form->actEvaler);
    return *EvaluatorForm;
  }
  // The pointer is nulled because a test may free the window itself and the fixture's destructor
  // then calls this again; deleting null does nothing.
  void FreeEvaluator() {
    delete EvaluatorForm;
    EvaluatorForm = nullptr;
  }
  // Plays the end of one session and the start of the next. The evaluator goes before the main
  // form, and the new storage object must be in place before StartBoth, since the new windows take
  // their settings from it.
  TEvaluatorForm& RestartBoth() {
    FreeEvaluator();
    Free();
    Storage = std::make_unique<TStorage>("Quantrel.ini", 0);
    return StartBoth();
  }
  // Toggle would hide a window that is already visible, hence the test before it.
  TEvaluatorForm& Shown() {
    if (!EvaluatorForm->Visible()) EvaluatorForm->Toggle();
    ProcessEverything();
    return *EvaluatorForm;
  }

  // The accessors look the window up at each call, so they stay valid after RestartBoth, whereas a
  // reference kept from before it would dangle.
  TTreeView& Tree() { return *EvaluatorForm->FuncTree; }
  TEdList& List() { return *EvaluatorForm->EdList; }
  // Walks one level of the tree only: siblings from the given node on, not their children. A null
  // start gives an empty list.
  std::vector<std::string> Texts(TTreeNode* first) {
    std::vector<std::string> texts;
    for (TTreeNode* node = first; node; node = node->getNextSibling()) texts.push_back(node->Text());
    return texts;
  }
  // The comparison is exact, case and blanks included. A null start or a missing text gives null.
  TTreeNode* Node(TTreeNode* first, const std::string& text) {
    for (TTreeNode* node = first; node; node = node->getNextSibling())
      if (node->Text() == text) return node;
    return nullptr;
  }
  TTreeNode* Library(const std::string& text) { return Node(Tree().Items().GetFirstNode(), text); }
  // A missing library gives null as a missing item does, so a test needs one check before it uses
  // the node.
  TTreeNode* Item(const std::string& library, const std::string& text) {
    TTreeNode* parent = Library(library);
    return parent ? Node(parent->getFirstChild(), text) : nullptr;
  }
  // The user's click on a node, its library opened first.
  void Choose(TTreeNode* node) {
    // A fatal assertion in a helper leaves the helper, not the test, so the calling test carries
    // on with nothing chosen.
    ASSERT_NE(node, nullptr);
    // An item of a collapsed library has no row on the screen to click, so the parent is opened
    // and the messages pumped before the rectangle is read.
    if (node->Parent()) node->Parent()->Expand(false);
    ProcessEverything();
    // With true the rectangle covers the node's text alone, so four pixels in from its left edge
    // hits the label and not the expand button.
    const TRect row = node->DisplayRect(true);
    SynthesizeClick(Tree().Handle(), {row.Left + 4, (row.Top + row.Bottom) / 2});
    ProcessEverything();
  }
  // Aims four pixels from the left edge at half height, where a check box has its box.
  void Click(TWinControl& control) {
    SynthesizeClick(control.Handle(), {4, control.Height() / 2});
    ProcessEverything();
  }
  void ClickButton() {
    TSpeedButton& button = *EvaluatorForm->Button;
    // The click is sent to the panel's window handle, so the button's own position in the panel is
    // added to the point.
    SynthesizeClick(EvaluatorForm->pnlSetts->Handle(), {button.Left() + 10, button.Top() + 10});
    ProcessEverything();
  }
  // The focus is set first because a key stroke goes through the focused control, and shortcuts
  // are looked up from there. Of the three modifier flags the second is Ctrl.
  void PressIn(TWinControl& control, WORD key, TInputModifiers modifiers = {}) {
    control.SetFocus();
    SynthesizeKeyStroke(control.Handle(), key, "", modifiers);
    ProcessEverything();
  }
  // Ctrl+A and Delete empty the field first; otherwise typing 3 into a field showing 0 would leave
  // both digits.
  void Retype(TWinControl& edit, const std::string& text) {
    PressIn(edit, 'A', {false, true, false});
    PressIn(edit, VK_DELETE);
    SynthesizeTyping(edit.Handle(), text);
    ProcessEverything();
  }
  // A line typed into the main window's command line.
  void ConsoleLine(const std::string& line) {
    // The focus moves to the command line before the text is entered, so this also takes it away
    // from the evaluator.
    form->CommandLine->SetFocus();
    ProcessEverything();
    Enter(line);
  }
  // The marker text makes a check fail with a readable message when there is no result row, where
  // reading through the null pointer would crash.
  std::string Result() { return List().ResultRow() ? List().ResultRow()->ResultText() : "<no result row>"; }
  // Actions refresh their enabled state in idle processing, so tests call this before they read
  // Enabled.
  void Idle() {
    Application().DoIdle();
    ProcessEverything();
  }
  TTreeNode* first() { return Tree().Items().GetFirstNode(); }
};

// Compares lower-case copies, so equal neighbours count as sorted and an empty list passes.
bool SortedIgnoringCase(const std::vector<std::string>& texts) {
  const auto lower = [](std::string text) {
    // The character is taken as unsigned because tolower is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
  };
  return std::is_sorted(texts.begin(), texts.end(),
                        [&](const std::string& a, const std::string& b) { return lower(a) < lower(b); });
}

// Works on the tree without showing the window, so the tree must be filled at construction. Hidden
// and Greeting, which the next test finds without the filter, must be absent here.
TEST_F(EvaluatorFormTest, InterfacedShowsOnlyInterfacedRoutinesAndParameterConstants) {
  StartBoth();
  EXPECT_TRUE(EvaluatorForm->chkInterfaced->Checked()) << "the default";
  EXPECT_EQ(Texts(first()), std::vector<std::string>{"My Tools"}) << "built-in libraries have nothing to show";
  EXPECT_EQ(Texts(Library("My Tools")->getFirstChild()),
            (std::vector<std::string>{"Forever", "Gain", "Kinds", "Level", "Pick", "Quiet", "Slow", "Swap", "Told"}));
  const std::pair<const char*, int> images[] = {{"Gain", eiInterfacedFunction},
                                                {"Told", eiInterfacedProcedure},
                                                {"Level", eiParameterConstant}};
  // A tree view draws a selected node with its second image index, so both are checked; if they
  // differed, the picture would change on selection.
  for (const auto& [text, image] : images) {
    EXPECT_EQ(Item("My Tools", text)->ImageIndex(), image) << text;
    EXPECT_EQ(Item("My Tools", text)->SelectedIndex(), image) << text;
  }
  EXPECT_EQ(Library("My Tools")->ImageIndex(), eiLibrary);
}

// The click on the check box has to rebuild the tree both ways: once to the full list, and at the
// end back to the single library.
TEST_F(EvaluatorFormTest, WithoutInterfacedEveryRoutineAndConstantShowsSortedByLibrary) {
  StartBoth();
  Shown();
  Click(*EvaluatorForm->chkInterfaced);
  EXPECT_FALSE(EvaluatorForm->chkInterfaced->Checked());
  const std::vector<std::string> libraries = Texts(first());
  EXPECT_TRUE(SortedIgnoringCase(libraries));
  for (const char* library : {"InOut", "Math", "My Tools", "System"})
    EXPECT_NE(Library(library), nullptr) << library;
  // The name is looked up with an underscore and with a blank, because the tree shows underscores
  // as blanks and one spelling alone would be missed for the wrong reason.
  for (const char* library : {"_SysMath", " SysMath", "Workspace"})
    EXPECT_EQ(Library(library), nullptr) << library << ": hidden, or with nothing to show";
  for (TTreeNode* library = first(); library; library = library->getNextSibling())
    EXPECT_TRUE(SortedIgnoringCase(Texts(library->getFirstChild()))) << library->Text();
  // Level keeps its parameter image and Greeting gets the plain constant's, so the two kinds of
  // constant stay distinct without the filter too.
  const std::tuple<const char*, const char*, int> images[] = {
      {"Math", "Sin", eiFunction},       {"System", "Write", eiProcedure},        {"My Tools", "Hidden", eiFunction},
      {"My Tools", "Greeting", eiConstant}, {"My Tools", "Level", eiParameterConstant}, {"Math", "Pi", eiConstant}};
  for (const auto& [library, text, image] : images) {
    TTreeNode* node = Item(library, text);
    ASSERT_NE(node, nullptr) << library << "." << text;
    EXPECT_EQ(node->ImageIndex(), image) << text;
  }
  Click(*EvaluatorForm->chkInterfaced);
  EXPECT_EQ(Texts(first()), std::vector<std::string>{"My Tools"});
}

// Bold text has more ink than the same text drawn plainly.
TEST_F(EvaluatorFormTest, LibrariesAreBold) {
  StartBoth();
  Shown();
  Library("My Tools")->Expand(false);
  ProcessEverything();
  // Prints the tree into a bitmap, so other windows on top can't spoil the count, and counts the
  // black pixels inside the node's text rectangle.
  const auto ink = [this](TTreeNode* node) {
    TBitmap picture(Tree().ClientWidth(), Tree().ClientHeight(), pf32bit);
    Tree().Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture.Canvas().Handle()), PRF_CLIENT);
    const TRect text = node->DisplayRect(true);
    return CountPixels(*picture.Handle(), text, clBlack);
  };
  const int library = ink(Library("My Tools")), routine = ink(Item("My Tools", "Gain"));
  // Without the handler the tree draws its items plainly. The same nodes are then measured again:
  // the library must have lost ink, and the routine must have exactly the count it had before.
  Tree().OnCustomDrawItem = nullptr;
  EXPECT_GT(library, ink(Library("My Tools")));
  EXPECT_EQ(routine, ink(Item("My Tools", "Gain"))) << "routines are drawn plainly";
}

// The library is clicked first, so that the Right and Left keys, which open and close the current
// node, act on it.
TEST_F(EvaluatorFormTest, ExpandingAndCollapsingOpenAndCloseTheLibrarysBook) {
  StartBoth();
  Shown();
  TTreeNode* tools = Library("My Tools");
  Choose(tools);
  PressIn(Tree(), VK_RIGHT);
  EXPECT_TRUE(tools->Expanded());
  EXPECT_EQ(tools->ImageIndex(), eiLibraryExpanded);
  EXPECT_EQ(tools->SelectedIndex(), eiLibraryExpanded);
  PressIn(Tree(), VK_LEFT);
  EXPECT_FALSE(tools->Expanded());
  EXPECT_EQ(tools->ImageIndex(), eiLibrary);
}

TEST_F(EvaluatorFormTest, SelectLibraryExpandsTheShownNameIgnoringCase) {
  StartBoth();
  // The failing spelling is tried first, while the node is still collapsed; after a success the
  // check could not tell the two apart.
  EvaluatorForm->SelectLibrary("My_Tools");
  EXPECT_FALSE(Library("My Tools")->Expanded()) << "the shown name has blanks";
  EvaluatorForm->SelectLibrary("my tools");
  EXPECT_TRUE(Library("My Tools")->Expanded());
}

// Going from a routine to a library and on to a constant shows that the rows are dropped and built
// again. The constant has no arguments, and its own value, 4, is the result.
TEST_F(EvaluatorFormTest, ChoosingANodeShowsItsRoutineAndALibraryClears) {
  StartBoth();
  Shown();
  Choose(Item("My Tools", "Gain"));
  ASSERT_NE(List().Routine(), nullptr);
  EXPECT_EQ(List().Routine()->Name(), "Gain");
  EXPECT_EQ(Result(), "0");
  Choose(Library("My Tools"));
  EXPECT_EQ(List().Routine(), nullptr);
  EXPECT_EQ(List().MainPanel().Caption(), "No function selected");
  Choose(Item("My Tools", "Level"));
  EXPECT_EQ(Result(), "4");
}

// Code 4 reaches the evaluator, code 1 (a console line) does not.
TEST_F(EvaluatorFormTest, ALoadedLibraryRebuildsTheTreeAndEmptiesTheRows) {
  StartBoth();
  Shown();
  Choose(Item("My Tools", "Gain"));
  // Runs a line with the routine still chosen, so the check on the rows below covers what happens
  // after a run, not just before one.
  ConsoleLine("1+1");
  EXPECT_EQ(LastLine(), (TShownLine{"2", lkResult}));
  ASSERT_NE(List().Routine(), nullptr) << "a console line leaves the rows";
  const std::string extra = WriteProgramFile("Extra_Tools.tarn",
                                             "library Extra_Tools; function Twice(x : Real) : Real; interfaced; "
                                             "begin Result := 2 * x end; end.");
  // The engine returns the name as declared, with its underscore, while the tree shows it with a
  // blank. The new library sorts before My Tools.
  EXPECT_EQ(form->Engine->LoadSourceLibrary(extra), "Extra_Tools");
  EXPECT_EQ(List().Routine(), nullptr);
  EXPECT_TRUE(List().Rows().empty());
  EXPECT_EQ(Texts(first()), (std::vector<std::string>{"Extra Tools", "My Tools"}));
}

// The console lines are the evidence here: Told writes one line per call, so counting lines counts
// evaluations.
TEST_F(EvaluatorFormTest, EvaluateIsForTheManualModeAndClearConsoleEmptiesTheConsoleFirst) {
  StartBoth();
  Shown();
  Choose(Item("My Tools", "Told"));
  Idle();
  EXPECT_FALSE(EvaluatorForm->actEvaluate->Enabled()) << "automatic mode evaluates by itself";
  EXPECT_EQ(LastLine(), (TShownLine{"told", lkOutput})) << "evaluated when chosen";
  Click(*EvaluatorForm->chkAuto);
  EXPECT_FALSE(List().Auto);
  Idle();
  EXPECT_TRUE(EvaluatorForm->actEvaluate->Enabled());
  ClickButton();
  // One line came from loading the library, one from the automatic call when Told was chosen and
  // one from the button, which makes three.
  EXPECT_EQ(Lines().size(), 3u) << "the library's line and two calls";
  Click(*EvaluatorForm->chkClear);
  EXPECT_TRUE(List().ClearConsole);
  PressIn(Tree(), VK_F9);
  EXPECT_EQ(Lines(), (std::vector<TShownLine>{{"told", lkOutput}})) << "emptied before the call";
  // Manual mode is still on, so the action is off because of the routine chosen and not because of
  // the mode.
  Choose(Item("My Tools", "Quiet"));
  Idle();
  EXPECT_FALSE(EvaluatorForm->actEvaluate->Enabled()) << "a procedure of nothing but its title";
}

TEST_F(EvaluatorFormTest, CtrlF9EndsAnEndlessRoutineAndTheEvaluatorGoesOn) {
  StartBoth();
  Shown();
  // Automatic mode has to go off first, or choosing Forever would start it at once, before
  // anything is set up to stop it.
  Click(*EvaluatorForm->chkAuto);
  Choose(Item("My Tools", "Forever"));
  // The click below does not return while the routine runs, so the key stroke is arranged
  // beforehand and fires from inside the run once the engine reports it.
  const TRunWhen duringTheCall([this] { return form->Engine->IsRunning(); },
                               [this] { PressIn(Tree(), VK_F9, {false, true, false}); });
  ClickButton();
  EXPECT_EQ(LastLine(), (TShownLine{"Execution terminated", lkWarning}));
  EXPECT_FALSE(form->Engine->IsRunning());
  Choose(Item("My Tools", "Gain"));
  // Still in manual mode, so the 0 comes from this plain F9, the same key that with Ctrl ended the
  // run.
  PressIn(Tree(), VK_F9);
  EXPECT_EQ(Result(), "0");
}

// A native routine that leaves by a C++ exception, which is a different path from an error the
// engine itself reports.
class TBrokenRoutine : public TFunc {
public:
  TBrokenRoutine(TFuncKind* signature, TLib* lib) : TFunc("Broken", signature, lib) {}
  bool Execute(TSourcePos) override { throw std::runtime_error("Broken routine"); }
};

TEST_F(EvaluatorFormTest, AnExceptionOfARoutineIsShownAndTheEvaluatorGoesOn) {
  StartBoth();
  Shown();
  // The catalogue works on the concrete builder, not on the interface the form holds, hence the
  // cast.
  auto& engine = static_cast<TXBuilder&>(*form->Engine);
  TCatalogue catalogue(engine, engine.FindLibrary("Math"));
  TFunc* broken = catalogue.AddRoutine(
      std::make_unique<TBrokenRoutine>(catalogue.Signature(Function({Param("x", kcReal)}, kcReal)), catalogue.Lib()),
      frPlain);
  // In manual mode SetRoutine just builds the rows; the routine must not run before the message
  // box recorder exists.
  Click(*EvaluatorForm->chkAuto);
  List().SetRoutine(broken);
  // While this object lives, message boxes are recorded instead of shown, so the test does not
  // hang on a modal box.
  TRecordingMessageBoxes boxes;
  ClickButton();
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Text, "Broken routine");
  // The exception skips the normal way out of the call, so both flags must be cleared on the way;
  // the call to Gain afterwards depends on it.
  EXPECT_FALSE(List().Busy());
  EXPECT_FALSE(form->Engine->IsRunning());
  Choose(Item("My Tools", "Gain"));
  ClickButton();
  EXPECT_EQ(Result(), "0");
}

// Under a script's dialog and during its Delay the evaluator writes nothing;
// a change made meanwhile is evaluated once the script has ended.
TEST_F(EvaluatorFormTest, NothingIsEvaluatedWhileAScriptRuns) {
  StartBoth();
  Shown();
  InputForm = new TInputForm(nullptr);
  SetPrompt(MakeCounted<TDesktopPrompt>(*InputForm));
  Choose(Item("My Tools", "Gain"));
  std::vector<TShownLine> linesDuring;
  bool dialogSeen = false;
  // Set up before the console line, which does not return until the dialog closes. The steps try
  // both ways to evaluate, keep a copy of the console and end the dialog with Cancel.
  const TRunWhen underTheDialog([&] { return InputForm->Showing(); }, [&] {
    dialogSeen = InputForm->Showing();
    EvaluatorForm->actEvaluate->Execute();
    List().Evaluate();
    linesDuring = Lines();
    InputForm->SetModalResult(mrCancel);
  });
  ConsoleLine("InputInteger('n', 1)");
  // Shows that the steps really ran; without it the checks on the copied lines would have nothing
  // behind them.
  EXPECT_TRUE(dialogSeen);
  EXPECT_EQ(linesDuring.back().Text, "InputInteger('n', 1)") << "nothing written under the dialog";

  // Row 5 holds the field of the parameter k and row 3 that of the argument x, so the casts and
  // indexes depend on the layout of Gain's rows.
  TEdValue& gain = dynamic_cast<TEdValue&>(*List().Rows()[5]);
  const TRunWhen duringTheDelay([this] { return form->Engine->IsRunning(); }, [&] {
    Retype(gain.Edit(), "3");
    List().Evaluate();
    linesDuring = Lines();
  });
  ConsoleLine("Delay(0.3)");
  EXPECT_EQ(linesDuring.back().Text, "Delay(0.3)") << "not even \"Reentrace attempted\"";
  // The gain of 3 typed during the delay and the argument 2 typed now give 2 * 3 = 6; a lost gain
  // would give another result.
  Retype(dynamic_cast<TEdExpr&>(*List().Rows()[3]).Edit(), "2");
  EXPECT_EQ(Result(), "6") << "the gain typed during the run is the routine's";
  // The prompt was built on InputForm, so it is taken out before the form is deleted.
  SetPrompt(nullptr);
  delete InputForm;
  InputForm = nullptr;
}

// Copy in an argument's field or a parameter's takes what the field shows
// selected, though a console line shows selected too, and with nothing
// selected there leaves the clipboard as it was: the main window's Copy of
// that line is its own.
TEST_F(EvaluatorFormTest, CopyInAFieldTakesItsSelectionNeverAConsoleLine) {
  StartBoth();
  Shown();
  ConsoleLine("x := 12345");
  TDataDrawTree& console = *form->Console->Tree;
  // A selected console line gives Ctrl+C a second candidate, so the test can tell whose selection
  // was copied.
  console.SetNodeSelected(console.FirstRootNodeRaw(), true);
  Choose(Item("My Tools", "Gain"));
  struct TField {
    const char* Name;
    TWinControl* Edit;
    const char* Text;
  };
  const TField fields[] = {{"the argument x", &dynamic_cast<TEdExpr&>(*List().Rows()[3]).Edit(), "aa"},
                           {"the parameter k", &dynamic_cast<TEdValue&>(*List().Rows()[5]).Edit(), "7"}};
  for (const TField& field : fields) {
    Retype(*field.Edit, field.Text);
    PressIn(*field.Edit, 'A', Ctrl);
    // Makes sure the line is still selected after the typing, as otherwise the field would have no
    // rival.
    ASSERT_EQ(form->Console->SelectedCount(), 1) << field.Name;
    // Emptied so that a text left by the previous field cannot pass for this one's.
    Clipboard().SetAsText("");
    PressIn(*field.Edit, 'C', Ctrl);
    EXPECT_EQ(Clipboard().AsText(), field.Text) << field.Name;
    // End moves the caret and drops the selection, so the next Ctrl+C has nothing to copy from the
    // field.
    PressIn(*field.Edit, VK_END);
    Clipboard().SetAsText("kept");
    PressIn(*field.Edit, 'C', Ctrl);
    EXPECT_EQ(Clipboard().AsText(), "kept") << field.Name << " with nothing selected";
  }
}

TEST_F(EvaluatorFormTest, TheMatrixSelectionReevaluatesWhileShownAndAutomatic) {
  StartBoth();
  // The variable must exist before the library is compiled, because Total refers to it by name.
  ASSERT_NE(form->Engine->AddVariable("selection", FindKind("Vector")), nullptr);
  ASSERT_TRUE(form->Engine->CompileText("library Sel; function Total : Real; interfaced = 'Sum'; "
                                        "begin Result := VecSum(selection) end; end."));
  Shown();
  Choose(Item("Sel", "Total"));
  EXPECT_EQ(Result(), "0");
  // Takes the part of the matrix window: it assigns the variable through the engine and then calls
  // the hook, which is empty when no evaluator listens.
  const auto select = [this](const std::string& vector) {
    TVariant value;
    form->Engine->Evaluate("selection := " + vector, false, false, -1, value);
    if (AfterSelectionSync) AfterSelectionSync();
    ProcessEverything();
  };
  select("{1, 2, 3}");
  EXPECT_EQ(Result(), "6");
  // Executing the action hides the window. An evaluation of {1} would give 1, so the old 6 proves
  // that none took place.
  form->actEvaler->Execute();
  select("{1}");
  EXPECT_EQ(Result(), "6") << "hidden";
  // The window is visible again and automatic mode is then switched off, so the mode alone holds
  // back the result 2.
  form->actEvaler->Execute();
  Click(*EvaluatorForm->chkAuto);
  select("{2}");
  EXPECT_EQ(Result(), "6") << "manual mode";
  FreeEvaluator();
  EXPECT_FALSE(AfterSelectionSync) << "nobody listens once the window is gone";
  // Compiling makes the engine notify its data clients, and this must work although the window
  // that subscribed is already deleted.
  EXPECT_TRUE(form->Engine->CompileText("library After; end.")) << "the engine tells the client it keeps";
}

// F8 is pressed once in the main window and once in the evaluator's tree, and the action's check
// mark has to follow the window both times.
TEST_F(EvaluatorFormTest, F8ShowsAndHidesTheWindowFromEitherWindowAndF1ShowsItsHelp) {
  StartBoth();
  EXPECT_FALSE(EvaluatorForm->Visible());
  Press(VK_F8);
  EXPECT_TRUE(EvaluatorForm->Visible());
  EXPECT_TRUE(form->actEvaler->Checked());
  EXPECT_EQ(EvaluatorForm->Caption(), " Evaluator");
  PressIn(Tree(), VK_F1);
  EXPECT_EQ(help.Pages, std::vector<std::string>{HelpFolder() + "a1_02_11.htm"}) << "the evaluator's own page";
  PressIn(Tree(), VK_F8);
  EXPECT_FALSE(EvaluatorForm->Visible());
  EXPECT_FALSE(form->actEvaler->Checked());
}

TEST_F(EvaluatorFormTest, SettingsAndPlaceSurviveARestart) {
  StartBoth();
  Shown();
  EXPECT_EQ(EvaluatorForm->Width(), 531);
  EXPECT_EQ(EvaluatorForm->Height(), 353);
  // Each click flips a default: Auto goes from on to off, Clear from off to on and Interfaced from
  // on to off. The stored 0, 1 and 0 can't therefore be mistaken for defaults.
  for (TCheckBox* box : {EvaluatorForm->chkAuto, EvaluatorForm->chkClear, EvaluatorForm->chkInterfaced}) Click(*box);
  EvaluatorForm->SetBounds(50, 60, 600, 420);
  RestartBoth();
  EXPECT_EQ(Stored("EVALPARAMS", "Auto"), "0");
  EXPECT_EQ(Stored("EVALPARAMS", "Clear"), "1");
  EXPECT_EQ(Stored("EVALPARAMS", "Interfaced"), "0");
  EXPECT_EQ(Stored("EVALFORM", "Visible"), "1");
  EXPECT_FALSE(EvaluatorForm->chkAuto->Checked());
  EXPECT_TRUE(EvaluatorForm->chkClear->Checked());
  EXPECT_FALSE(EvaluatorForm->chkInterfaced->Checked());
  EXPECT_FALSE(List().Auto);
  EXPECT_TRUE(List().ClearConsole);
  EXPECT_NE(Library("Math"), nullptr) << "the tree built without the filter";
  EXPECT_EQ(EvaluatorForm->BoundsRect(), Bounds(50, 60, 600, 420));
  EXPECT_TRUE(EvaluatorForm->Visible()) << "reopened at the first activation";
}

// Tries one pixel below each limit and then the exact limit: 399 wide and 199 high are refused,
// 400 by 200 is taken.
TEST_F(EvaluatorFormTest, AResizeBelowTheMinimumIsRefused) {
  StartBoth();
  Shown();
  EvaluatorForm->SetBounds(100, 100, 399, 300);
  EXPECT_EQ(EvaluatorForm->Width(), 531) << "refused, not clamped";
  EvaluatorForm->SetBounds(100, 100, 500, 199);
  EXPECT_EQ(EvaluatorForm->Height(), 353);
  EvaluatorForm->SetBounds(100, 100, 400, 200);
  EXPECT_EQ(EvaluatorForm->BoundsRect(), Bounds(100, 100, 400, 200));
  const TSpeedButton& button = *EvaluatorForm->Button;
  // At the smallest size the button still sits eight pixels from the panel's right edge at its
  // full 89 by 25.
  EXPECT_EQ(EvaluatorForm->pnlSetts->ClientWidth() - button.Left() - button.Width(), 8);
  EXPECT_EQ(button.Width(), 89);
  EXPECT_EQ(button.Height(), 25);
}

// An engine that takes no subscriber; nothing else of it is used.
class TRefusingEngine : public ITarnscript {
public:
  void SetLibraryPath(const std::string&) override {}
  std::string LoadSourceLibrary(const std::string&) override { return {}; }
  std::string LoadPackedLibrary(const std::string&) override { return {}; }
  bool UnloadLibrary(const std::string&, bool) override { return false; }
  void Evaluate(const std::string&, bool, bool, std::int32_t, TVariant&) override {}
  std::unique_ptr<TExpression> ParseExpression(const std::string&) override { return nullptr; }
  bool CompileText(const std::string&) override { return false; }
  bool CompileFile(const std::string&) override { return false; }
  void SetConsole(CountedPtr<IXConsBase>) override {}
  CountedPtr<IXConsBase> GetConsole() override { return nullptr; }
  void SetOnRunEnd(std::function<void()>) override {}
  bool RegisterType(const std::string&, const std::string&) override { return false; }
  TVar* AddVariable(const std::string&, TKind*) override { return nullptr; }
  bool InsertVariable(std::unique_ptr<TVar>&) override { return false; }
  std::uint8_t ClassifyIdentifier(const std::string&) override { return 0; }
  std::uint8_t GetIntegerFormat() override { return 0; }
  void SetIntegerFormat(std::uint8_t) override {}
  std::int32_t GetErrorLine() override { return -1; }
  std::int32_t GetErrorColumn() override { return -1; }
  std::string GetErrorText() override { return {}; }
  TVar* FindVariable(const std::string&) override { return nullptr; }
  TLib* FindLibrary(const std::string&) override { return nullptr; }
  void DeleteVariable(const std::string&) override {}
  bool AddClient(TObject&, const std::string&) override { return false; }
  bool AddClientFunction(int, const std::string&) override { return false; }
  void RemoveClient(const std::string&) override {}
  void Abort() override {}
  bool IsRunning() override { return false; }
  void SetOption(std::uint8_t, bool) override {}
  bool GetOption(std::uint8_t) override { return false; }
  bool IsFreeIdentifier(const std::string&) override { return false; }
  bool ForEachVariable(const std::function<bool(TVar*)>&, const std::string&) override { return false; }
  void ClearWorkspace() override {}
  // The refusal under test: false tells the window that it will get no notifications.
  bool AddDataClient(CountedPtr<IXDataClient>) override { return false; }
  void NotifyDataClients(std::uint8_t) override {}
  // Counts the calls, so the test can show that the window never asked for the libraries.
  void EnumLibraries(IXDataClient&, bool, std::uint8_t, const std::string&) override { ++Enumerations; }
  TImpExp& ImportExport() override { return importExport; }
  int Enumerations = 0;
  TImpExp importExport;
};

TEST_F(EvaluatorFormTest, AnEngineThatRefusesTheSubscriberGivesAnErrorLine) {
  Start();
  auto refusing = MakeCounted<TRefusingEngine>();
  // The host is the main form's with the engine alone exchanged, so the error line still arrives
  // in the form's console, where LastLine reads it.
  TEdHost host = EvaluatorHost(*form);
  host.Engine = refusing;
  EvaluatorForm = new TEvaluatorForm(nullptr, host, form->actEvaler);
  EXPECT_EQ(LastLine(), (TShownLine{"Failed to initialize evaluator form", lkError}));
  EXPECT_EQ(refusing->Enumerations, 0) << "no tree without a subscription";
  // The window is built all the same and its tree can be read; it is simply empty.
  EXPECT_EQ(Tree().Items().Count(), 0);
}

}  // namespace
