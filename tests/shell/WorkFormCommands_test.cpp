// The workspace window's commands on variables, the workspace and libraries,
// from its keys, tool bar actions and dialogs.

#include <algorithm>
#include <filesystem>

#include "engine/ArrVar.h"
#include "engine/RunState.h"
#include "libraries/WorkStatus.h"
#include "runtime/WholeFile.h"
#include "tests/runtime/Packer.h"
#include "tests/shell/WorkFormFixture.h"
#include "toolkit/controls/PageControl.h"

namespace {

namespace fs = std::filesystem;

// Adds to the workspace fixture what command tests need: console output since a given point, ready
// answers for file dialogs, and a selected library. Answers are queued before the command runs,
// because the command asks for them while it executes.
class WorkFormCommandsTest : public WorkFormTest {
protected:
  // The lines the console got since the mark.
  std::vector<TShownLine> LinesSince(std::size_t mark) {
    // The mark is a line count taken earlier. It is capped at the present count, so a mark of 5
    // with 3 lines left gives an empty result and not an iterator past the end.
    const std::vector<TShownLine> lines = Lines();
    return std::vector<TShownLine>(lines.begin() + static_cast<std::ptrdiff_t>(std::min(mark, lines.size())),
                                   lines.end());
  }
  TDialogAnswer FileAnswer(const std::string& path) {
    TDialogAnswer answer;
    answer.Confirmed = true;
    answer.FileName = path;
    return answer;
  }
  // Ends in a slash because the folders in the recorded dialog requests do, and they are compared
  // as plain strings.
  std::string ProgramFolder() { return program.Path().string() + "/"; }
  void SelectFirstLibrary() {
    work->LeftPages->SetActivePage(work->TabSheet2);
    work->LibList->SetItemIndex(0);
    // Actions bring their enabled state up to date when idle, so a test may check or execute the
    // unload action right after this.
    Idle();
  }
};

TEST_F(WorkFormCommandsTest, ANewVariableComesLastUntilTheNextRebuild) {
  Open();
  Enter("x := 5");
  AnswerNewVariable("w", "Integer");
  work->actAddVar->Execute();
  EXPECT_EQ(TopNames(), (std::vector<std::string>{"ans", "x", "w"}));
  EXPECT_EQ(Value("w"), "0");
  // The rebuild sorts the names, which moves "w" from the end to its place before "x".
  work->actRefresh->Execute();
  EXPECT_EQ(TopNames(), (std::vector<std::string>{"ans", "w", "x"}));
}

TEST_F(WorkFormCommandsTest, RenameCopiesTheValueUnderTheNewName) {
  Open();
  Enter("x := 5");
  Enter("v := {1}");
  Select(TopRow("x"));
  AnswerNewVariable("y");
  PressInWorkspace('R', Ctrl);
  EXPECT_EQ(Value("y"), "5");
  EXPECT_FALSE(HasVariable("x"));
  EXPECT_EQ(TopNames(), (std::vector<std::string>{"ans", "v", "y"}));
  // "V" differs from the existing "v" in case alone and must be refused as well, since variable
  // names ignore case. After each refusal both values are checked, so neither variable was
  // overwritten or lost.
  for (const char* taken : {"v", "V"}) {
    Select(TopRow("y"));
    AnswerNewVariable(taken);
    PressInWorkspace('R', Ctrl);
    EXPECT_TRUE(dialogRefused) << taken;
    EXPECT_EQ(Value("y"), "5") << taken;
    EXPECT_EQ(Value("v"), "{1}") << taken;
  }
}

TEST_F(WorkFormCommandsTest, AVariableALibraryUsesIsNeitherRenamedNorDeleted) {
  Open();
  Enter("x := 5");
  // GetX reads x, which makes the library a user of the variable for as long as it is loaded.
  LoadLibrary("user.tarn", "library User; function GetX : Integer; begin Result := x end; end.");
  const TShownLine inUse{"Variable \"x\" is in use", lkError};
  Select(TopRow("x"));
  AnswerNewVariable("y");
  // Taken after the library is loaded and the row selected, so the comparison sees nothing but
  // what the command itself printed.
  std::size_t mark = Lines().size();
  PressInWorkspace('R', Ctrl);
  EXPECT_EQ(LinesSince(mark), std::vector<TShownLine>{inUse});
  EXPECT_EQ(Value("x"), "5");
  EXPECT_FALSE(HasVariable("y")) << "the copy went again";
  Select(TopRow("x"));
  mark = Lines().size();
  PressInWorkspace(VK_DELETE, Ctrl);
  EXPECT_EQ(LinesSince(mark), std::vector<TShownLine>{inUse});
  EXPECT_EQ(TopNames(), (std::vector<std::string>{"ans", "x"}));
}

TEST_F(WorkFormCommandsTest, CtrlDelDeletesWithoutAsking) {
  Open();
  Enter("x := 5");
  Enter("y := 6");
  Select(TopRow("x"));
  PressInWorkspace(VK_DELETE, Ctrl);
  EXPECT_FALSE(HasVariable("x"));
  EXPECT_EQ(TopNames(), (std::vector<std::string>{"ans", "y"}));
}

TEST_F(WorkFormCommandsTest, SavingProposesTheNameInTheProgramFolderThenTheLastFolder) {
  Open();
  Enter("x := 5");
  fs::create_directories(program.Path() / "keep");
  const std::string path = (program.Path() / "keep" / "x.xvar").string();
  // One answer for each of the two key presses. Both name the same file, so the second save writes
  // over the first and the text checked at the end is that of the later one.
  dialogs.Script(FileAnswer(path));
  dialogs.Script(FileAnswer(path));
  Select(TopRow("x"));
  PressInWorkspace('S', Ctrl);
  PressInWorkspace('S', Ctrl);
  ASSERT_EQ(dialogs.Requests.size(), 2u);
  const TDialogRequest& first = dialogs.Requests[0];
  EXPECT_EQ(first.Kind, TDialogKind::Save);
  EXPECT_EQ(first.Title, "Save Variable");
  EXPECT_EQ(first.FileName, "x");
  EXPECT_EQ(first.Folder, ProgramFolder());
  EXPECT_EQ(first.DefaultExt, "xvar");
  EXPECT_TRUE(first.Options & ofOverwritePrompt);
  EXPECT_EQ(first.Filters, ParseFileFilter("Variable File (*.xvar)|*.xvar|All Files (*.*)|*.*"));
  // The first request proposed the program folder; after a save into "keep" the second starts
  // there.
  EXPECT_EQ(dialogs.Requests[1].Folder, (program.Path() / "keep").string() + "/");
  // The file format is the type's name on one line and the value on the next, each ended by a line
  // feed. The load test below writes its files by hand in the same form.
  EXPECT_EQ(ReadFileText(path), "Integer\n5\n");
}

TEST_F(WorkFormCommandsTest, LoadingAVariableAsksItsName) {
  Open();
  const std::string good = WriteProgramFile("seven.xvar", "Integer\n7\n");
  const std::string bad = WriteProgramFile("bad.xvar", "Func\n");
  dialogs.Script(FileAnswer(good));
  AnswerNewVariable("z");
  PressInWorkspace('O', Ctrl);
  EXPECT_EQ(dialogs.Requests.at(0).Title, " Load Variable");
  EXPECT_EQ(Value("z"), "7");
  // There is no "ans" here, as nothing was entered at the console in this test.
  EXPECT_EQ(TopNames(), std::vector<std::string>{"z"});
  dialogs.Script(FileAnswer(bad));
  // A name is ready for the bad file too, so the missing variable is down to the file and not to
  // an unanswered dialog.
  AnswerNewVariable("q");
  const std::size_t mark = Lines().size();
  PressInWorkspace('O', Ctrl);
  // Two lines are expected in this order: the particular reason first, then the general failure of
  // the command.
  EXPECT_EQ(LinesSince(mark), (std::vector<TShownLine>{{"Unknown variable type \"Func\"", lkError},
                                                       {"Failed to load variable from file", lkError}}));
  EXPECT_FALSE(HasVariable("q"));
}

TEST_F(WorkFormCommandsTest, AStringWithALineFeedIsNotSavedAndTheOldFileStays) {
  Open();
  // The value holds a real line feed. In a format that gives the value one line, it could not be
  // told from the end of that line.
  Enter("s := 'a' + Chr(10) + 'b'");
  const std::string path = WriteProgramFile("s.xvar", "old\r\nbytes");
  dialogs.Script(FileAnswer(path));
  Select(TopRow("s"));
  const std::size_t mark = Lines().size();
  PressInWorkspace('S', Ctrl);
  EXPECT_EQ(LinesSince(mark), (std::vector<TShownLine>{{"Cannot save a string containing a line feed", lkError},
                                                       {"Failed to save variable to file", lkError}}));
  // The old text, with its carriage return, must come back byte for byte: the refusal has to come
  // before the file is opened for writing or emptied.
  EXPECT_EQ(ReadFileText(path), "old\r\nbytes");
}

TEST_F(WorkFormCommandsTest, TheWorkspaceRoundTripsAndADamagedFileChangesNothing) {
  Open();
  Enter("x := 5");
  Enter("s := 'a b'");
  const std::string path = (program.Path() / "all.xws").string();
  dialogs.Script(FileAnswer(path));
  work->actWorkSave->Execute();
  EXPECT_EQ(dialogs.Requests.at(0).Title, "Save Workspace");
  EXPECT_EQ(dialogs.Requests.at(0).DefaultExt, "xws");
  // Both changes come after the save: x gets another value and t is new. Loading must undo the
  // first and drop the second, which shows that it replaces the workspace and does not merge into
  // it.
  Enter("x := 9");
  Enter("t := 1");
  dialogs.Script(FileAnswer(path));
  work->actWorkLoad->Execute();
  EXPECT_EQ(dialogs.Requests.at(1).Title, "Load Workspace");
  EXPECT_EQ(TopNames(), (std::vector<std::string>{"ans", "s", "x"}));
  EXPECT_EQ(Value("x"), "5");
  EXPECT_EQ(Value("s"), "a b");

  // The text breaks off after the type of x, where its value would follow. As x also exists in the
  // workspace, a load that applied the file piece by piece could show up as a changed or missing
  // x.
  const std::string damaged = WriteProgramFile("damaged.xws", "2\nx\nInteger\n");
  dialogs.Script(FileAnswer(damaged));
  const std::size_t mark = Lines().size();
  work->actWorkLoad->Execute();
  // Just the last line is compared, which leaves room for more detailed messages before it.
  EXPECT_EQ(LinesSince(mark).back(), (TShownLine{"Workspace loading failure", lkWarning}));
  EXPECT_EQ(TopNames(), (std::vector<std::string>{"ans", "s", "x"}));
  EXPECT_EQ(Value("x"), "5");
}

TEST_F(WorkFormCommandsTest, LibraryFilesLoadByTheirExtension) {
  Open();
  fs::create_directories(program.Path() / "LIBS");
  const std::string source = WriteProgramFile("LIBS/lines.tarn", "library Lines; end.");
  // Packed with the key and seed for libraries, so the engine can unpack it; the ".tarn" file
  // beside it is plain source.
  const std::string packed =
      WriteProgramFile("packed.tarl", PackText("library Packed; end.", PackedLibraryKey, PackedLibrarySeed));
  // The text is a valid library, so its extension alone keeps it from being loaded.
  const std::string other = WriteProgramFile("notes.txt", "library Notes; end.");
  for (const std::string& path : {source, packed, other}) dialogs.Script(FileAnswer(path));
  const std::size_t mark = Lines().size();
  // Each execution takes the next queued answer: the plain source, the packed file, then the text
  // file.
  for (int i = 0; i < 3; ++i) work->actLoadLib->Execute();
  const TDialogRequest& first = dialogs.Requests.at(0);
  EXPECT_EQ(first.Title, "Load Library");
  EXPECT_EQ(first.Folder, ProgramFolder() + "LIBS/");
  EXPECT_EQ(first.Filters, ParseFileFilter("Tarnscript Files (*.tarn;*.tarl)|*.tarn;*.tarl"));
  // Still LIBS, because the first file was chosen there. The packed file lies in the program
  // folder, which is why the third request starts in that folder.
  EXPECT_EQ(dialogs.Requests.at(1).Folder, ProgramFolder() + "LIBS/");
  EXPECT_EQ(dialogs.Requests.at(2).Folder, ProgramFolder()) << "the folder of the file chosen last";
  // Entries in the list begin with a space, so a search for one by its text has to include it.
  EXPECT_EQ(LibraryEntries(), (std::vector<std::string>{" Lines", " Packed"}));
  EXPECT_TRUE(LinesSince(mark).empty()) << "nothing for the third file either";
  EXPECT_EQ(form->Engine->FindLibrary("Notes"), nullptr);
}

TEST_F(WorkFormCommandsTest, AFileTheEngineCannotReadGivesItsReason) {
  Open();
  // Plain text under the packed extension, so unpacking it has to fail.
  const std::string packed = WriteProgramFile("broken.tarl", "not enciphered");
  dialogs.Script(FileAnswer(packed));
  const std::size_t mark = Lines().size();
  work->actLoadLib->Execute();
  const std::vector<TShownLine> lines = LinesSince(mark);
  // An ASSERT, as the checks below index the first line. They look at its kind and that it has
  // text, not at the wording of the reason.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Kind, lkError);
  EXPECT_FALSE(lines[0].Text.empty());
  EXPECT_TRUE(LibraryEntries().empty());
}

TEST_F(WorkFormCommandsTest, UnloadingAsksThenClearsTheWorkspace) {
  Open();
  LoadLibrary("shapes.tarn", ShapesLibrary);
  Enter("x := 5");
  SelectFirstLibrary();
  ASSERT_TRUE(work->actUnloadLib->Enabled());
  // While this object lives it records each message box and returns Answer in place of a user, so
  // no real box blocks the test.
  TRecordingMessageBoxes boxes;
  // The refusal is tried first: the library and x must both survive it, so that what disappears
  // after the second execution is due to the Yes.
  boxes.Answer = IDNO;
  work->actUnloadLib->Execute();
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Text,
            "It is strongly NOT recommended to unload libraries!\r"
            "Unloading library may cause program to crash if anything\r"
            "from this library has been used elsewhere.\r"
            "It will also clear the workspace.\r\r"
            "Proceed with unloading?");
  EXPECT_EQ(boxes.Shown[0].Type, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(LibraryEntries(), std::vector<std::string>{" Shapes"});
  EXPECT_TRUE(HasVariable("x"));
  boxes.Answer = IDYES;
  work->actUnloadLib->Execute();
  EXPECT_TRUE(LibraryEntries().empty());
  EXPECT_EQ(form->Engine->FindLibrary("Shapes"), nullptr);
  // The whole workspace goes, "ans" included, and not just values that came from the library.
  EXPECT_TRUE(TopNames().empty());
}

TEST_F(WorkFormCommandsTest, ALibraryInUseStays) {
  Open();
  LoadLibrary("shapes.tarn", ShapesLibrary);
  // Origin returns the TPoint type of the Shapes library, which makes User depend on Shapes.
  LoadLibrary("user.tarn", "library User; function Origin : TPoint; begin Result := Point(0, 0) end; end.");
  work->LeftPages->SetActivePage(work->TabSheet2);
  // Looked up by its text because two libraries are listed and the test must not rest on their
  // order.
  work->LibList->SetItemIndex(work->LibList->Items().IndexOf(" Shapes"));
  Idle();
  TRecordingMessageBoxes boxes;
  // The question is answered with Yes, so it is the dependency that stops the unloading and not
  // the user.
  boxes.Answer = IDYES;
  const std::size_t mark = Lines().size();
  work->actUnloadLib->Execute();
  EXPECT_EQ(LinesSince(mark), (std::vector<TShownLine>{{"Library \"Shapes\" is used by \"User\"", lkError}}));
  EXPECT_EQ(LibraryEntries(), (std::vector<std::string>{" Shapes", " User"}));
}

TEST_F(WorkFormCommandsTest, UnloadNeedsTheLibrariesPageAndAnEntry) {
  Open();
  LoadLibrary("shapes.tarn", ShapesLibrary);
  Idle();
  // Starts with neither condition met, then gives the list an entry while the Variables page is
  // still active, then switches the page as well. Idle after each change lets the action update
  // before it is read.
  EXPECT_FALSE(work->actUnloadLib->Enabled());
  work->LibList->SetItemIndex(0);
  Idle();
  EXPECT_FALSE(work->actUnloadLib->Enabled()) << "the Variables page is active";
  work->LeftPages->SetActivePage(work->TabSheet2);
  Idle();
  EXPECT_TRUE(work->actUnloadLib->Enabled());
}

// The commands that would change or load anything wait for the run's end;
// saving and refreshing do not.
TEST_F(WorkFormCommandsTest, WhileAScriptRunsTheChangingCommandsAreDisabled) {
  Open();
  Enter("x := 5");
  LoadLibrary("shapes.tarn", ShapesLibrary);
  Select(TopRow("x"));
  // Selects a library and then returns to the Variables page. The entry stays selected, so during
  // the run the unload action lacks nothing but an idle engine.
  SelectFirstLibrary();
  work->LeftPages->SetActivePage(work->TabSheet1);
  std::vector<std::string> enabled;
  // Starts as true so that the test also fails if the callback never runs.
  bool deletedDuringTheRun = true;
  // The callback has to be armed before the script starts, since Enter below returns only when the
  // run is over.
  const TRunWhen duringTheRun([this] { return form->Engine->IsRunning(); }, [&] {
    // The unload action needs the libraries page, so it is read there; on the other page it would
    // be disabled whether or not a script runs.
    work->LeftPages->SetActivePage(work->TabSheet2);
    Idle();
    const bool unloadEnabled = work->actUnloadLib->Enabled();
    work->LeftPages->SetActivePage(work->TabSheet1);
    Idle();
    // The captions are collected in this order, which fixes the order of the expected list: save
    // variable, save workspace, refresh.
    for (TAction* action : {work->actAddVar, work->actRenameVar, work->actDelVar, work->actLoadVar, work->actWorkLoad,
                            work->actLoadLib, work->actSaveVar, work->actWorkSave, work->actRefresh})
      if (action->Enabled()) enabled.push_back(action->Caption());
    if (unloadEnabled) enabled.push_back(work->actUnloadLib->Caption());
    work->VarTree->SetFocus();
    // Pressed with the focus in the tree and x selected: the key must respect the run just as the
    // disabled action does.
    PressInWorkspace(VK_DELETE, Ctrl);
    deletedDuringTheRun = !HasVariable("x");
    // Ends the script early, so the test does not sit out the whole delay.
    form->Engine->Abort();
  });
  Enter("Delay(30)");
  EXPECT_EQ(enabled, (std::vector<std::string>{"Save Variable ...", "Save Workspace ...", "Refresh"}));
  EXPECT_FALSE(deletedDuringTheRun);
  Idle();
  EXPECT_TRUE(work->actAddVar->Enabled()) << "after the run";
}

// Rows of elements and fields find their variables through the top-level
// variable each time: a script that empties and refills them while the
// window paints never leads a row to freed memory (the sanitized build
// checks this).
TEST_F(WorkFormCommandsTest, RowsFollowArraysAScriptResizesWhileTheWindowPaints) {
  Params.VEditTree = true;
  Open();
  LoadLibrary("shapes.tarn", ShapesLibrary);
  Enter("v := {1, 2, 3}");
  Enter("a := Points(2)");
  // Rows for elements and fields must be open before the script runs, as these are the rows that
  // outlive what they stand for.
  Tree().ExpandAll(nullptr);
  std::vector<std::vector<TShownRow>> seen;
  const auto look = [&] {
    work->VarTree->Repaint();
    seen.push_back(ShownRows());
  };
  // Looked at in each of the script's two waits, once it has resized both.
  const auto sizes = [this](int vector, int points) {
    const auto count = [this](const char* name) { return static_cast<TArrVar*>(form->Engine->FindVariable(name))->Count(); };
    return form->Engine->IsRunning() && count("v") == vector && count("a") == points;
  };
  const TRunWhen inTheFirstWait([&] { return sizes(0, 0); }, look);
  const TRunWhen inTheSecondWait([&] { return sizes(4, 1); }, look);
  // Runs the whole script before it returns, so both watches are set up above it.
  ASSERT_TRUE(form->Engine->CompileText(
      "begin v := {}; a := Points(0); Delay(0.25); v := {7, 8, 9, 10}; a := Points(1); Delay(0.25) end."));
  // One picture for each wait; the checks below index both.
  ASSERT_EQ(seen.size(), 2u);
  // During the run the tree keeps its old rows: one for a, then an element and its two fields for
  // each of the two former points, and then ans, 1 + 2 * 3 + 1 = 8 in all. Rows whose element is
  // gone show blanks, while ans still holds its own two points.
  const std::vector<TShownRow> emptied{{0, "a", "{}", "TPoints"}, {1, "", "", ""}, {2, "", "", ""}, {2, "", "", ""},
                                       {1, "", "", ""}, {2, "", "", ""}, {2, "", "", ""}, {0, "ans", "{(x:1; y:-1), (x:2; y:-2)}", "TPoints"}};
  EXPECT_EQ(std::vector<TShownRow>(seen[0].begin(), seen[0].begin() + 8), emptied);
  EXPECT_EQ(seen[1].at(1), (TShownRow{1, "[1]", "(x:1; y:-1)", "TPoint"})) << "the refilled array's first record";
  // The row of v is found by its new value, which spares the test from counting the stale rows
  // above it. The row after it is its first element.
  const auto firstElement = std::find_if(seen[1].begin(), seen[1].end(),
                                         [](const TShownRow& row) { return row.Value == "{7, 8, 9, 10}"; });
  ASSERT_NE(firstElement, seen[1].end());
  EXPECT_EQ(*(firstElement + 1), (TShownRow{1, "[1]", "7", "Real"}));
  // Now the rows match the arrays: a has one point left, and v shows four elements where it had
  // three.
  work->VarTree->Repaint();
  EXPECT_EQ(Rows(), (std::vector<TShownRow>{{0, "a", "{(x:1; y:-1)}", "TPoints"},
                                            {1, "[1]", "(x:1; y:-1)", "TPoint"},
                                            {2, "x", "1", "Real"},
                                            {2, "y", "-1", "Real"},
                                            {0, "ans", "{(x:1; y:-1), (x:2; y:-2)}", "TPoints"},
                                            {1, "[1]", "(x:1; y:-1)", "TPoint"},
                                            {2, "x", "1", "Real"},
                                            {2, "y", "-1", "Real"},
                                            {1, "[2]", "(x:2; y:-2)", "TPoint"},
                                            {2, "x", "2", "Real"},
                                            {2, "y", "-2", "Real"},
                                            {0, "v", "{7, 8, 9, 10}", "Vector"},
                                            {1, "[1]", "7", "Real"},
                                            {1, "[2]", "8", "Real"},
                                            {1, "[3]", "9", "Real"},
                                            {1, "[4]", "10", "Real"}}))
      << "rebuilt after the run";
}

TEST_F(WorkFormCommandsTest, AFreedWindowLeavesTheEngineAndTheImportersAlone) {
  Open();
  Enter("x := 1");
  FreeWorkspace();
  // Had the window stayed registered with the engine, this call would reach a freed object. The
  // status text below makes the same check for the importers, and the last entry shows that the
  // console still works.
  form->Engine->NotifyDataClients(0);
  SetWorkStatusText("after the window");
  Enter("y := 2");
  EXPECT_TRUE(HasVariable("y"));
}

}  // namespace
