// The program editor window: new texts, opening, saving and closing tabs,
// the questions at the end of the program, and how the window is reached.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

#include <QWindow>

#include "runtime/IniFile.h"
#include "runtime/WholeFile.h"
#include "tests/runtime/AnotherUser.h"
#include "tests/runtime/FileSizeLimit.h"
#include "tests/shell/EditorFormFixture.h"
#include "tests/toolkit/MenuWindows.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/controls/ToolBar.h"

namespace {

namespace fs = std::filesystem;

// The rows a new program text starts with. The first one holds the tab's name, so this matches
// only the program named Untitled1.
const std::vector<std::string> Untitled1{"program Untitled1;", "", "begin", "", "end."};

// Adds to the fixture the input sequences that several tests share. The helpers use the editor's
// controls and tabs, so the editor must be started before they are called.
class EditorTabsTest : public EditorFormTest {
protected:
  // A click on the arrow of the New button, then on the menu's item once it shows.
  void ChooseNewMenuItem(int index) {
    // Made before the click and alive until ProcessEverything returns, so that the idle handler
    // below can find the menu's window in MenuWindowsMade.
    TMenuWindowRecorder menuWindows;
    // Set before the click is sent, because the menu's window exists only once the click has been
    // processed. The handler then picks the item from inside the menu.
    Application().OnIdle = [this, index](TObject*, bool&) {
      Application().OnIdle = nullptr;
      ASSERT_FALSE(MenuWindowsMade().empty());
      const HWND window = MenuWindowsMade().back();
      TRect bounds, item;
      GetWindowRect(window, bounds);
      ASSERT_TRUE(GetMenuItemRect(nullptr, editor->NewMenu->Handle(), index, item));
      // Both rectangles are in screen coordinates while the click is relative to the menu's
      // window, hence the subtraction. An item from 100 to 200 in a window starting at 90 is
      // clicked at 150 - 90 = 60.
      SynthesizeClick(window, {(item.Left + item.Right) / 2 - bounds.Left, (item.Top + item.Bottom) / 2 - bounds.Top});
    };
    const TRect button = editor->NewButton->BoundsRect();
    // Four pixels in from the right edge lies on the arrow, which opens the menu. ClickNewButton
    // goes six pixels in from the left edge and so presses the button proper.
    SynthesizeClick(editor->ToolBar->Handle(), {button.Right - 4, button.Top + 8});
    ProcessEverything();
  }
  void ClickNewButton() {
    const TRect button = editor->NewButton->BoundsRect();
    SynthesizeClick(editor->ToolBar->Handle(), {button.Left + 6, button.Top + 8});
    ProcessEverything();
  }
  // A tab holding a file of the programs folder, changed since it was opened.
  void OpenModified(const std::string& name, const std::string& text) {
    // A failed assertion leaves only this helper, not the test that called it, but it does keep
    // the x from being typed into another tab.
    ASSERT_TRUE(editor->OpenFile(WriteProgram(name, text)));
    // The caret of a file just opened is at its start, so the text becomes "x" followed by the old
    // content. The tests compare saved files with exactly that.
    TypeInEditor("x");
  }
};

TEST_F(EditorTabsTest, NewTextsCountTheirNamesAndTheNewButtonRepeatsTheKindChosenLast) {
  StartShown();
  // Programs and libraries are counted apart: the third program is Untitled3 although a library
  // was made before it.
  for (auto [key, modifiers] : {std::pair{'N', Ctrl}, {'N', Ctrl}, {'L', Ctrl}, {'N', Ctrl}, {'L', Ctrl}})
    Key(key, modifiers);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Untitled1", "Untitled2", "NewLib1", "Untitled3", "NewLib2"}));
  EXPECT_EQ(Rows().front(), "library NewLib2;");
  EXPECT_TRUE(ActiveEditor().Modified) << "a new text was never saved";
  editor->PageControl->SetActivePageIndex(0);
  EXPECT_EQ(Rows(), Untitled1);
  // Until it is saved, a new text has its bare caption for a file name, with no folder and no
  // extension.
  EXPECT_EQ(editor->ActiveEdit()->FileName, "Untitled1");

  // The key pressed last made a library, yet the button makes a program: Ctrl+L does not change
  // the kind the button repeats, only a choice from its menu does.
  ClickNewButton();
  EXPECT_EQ(ActiveCaption(), "Untitled4");
  ChooseNewMenuItem(1);
  EXPECT_EQ(ActiveCaption(), "NewLib3");
  ClickNewButton();
  EXPECT_EQ(ActiveCaption(), "NewLib4") << "the button repeats the kind chosen last";
  // The menu item makes a text itself, which takes the name Untitled5. The click after it
  // therefore gives Untitled6.
  ChooseNewMenuItem(0);
  ClickNewButton();
  EXPECT_EQ(ActiveCaption(), "Untitled6");
}

TEST_F(EditorTabsTest, SavingANewTextAsksForItsFileAndNamesTheTabAfterIt) {
  StartShown();
  // The folder is put in the tree before the save, so that the end of the test can see its node
  // pick up the new file.
  editor->AddFolder(programs.Path().string());
  Key('N', Ctrl);
  const std::string chosen = programs / "first.tarn";
  // The answer has to be scripted before the key, since the dialog asks for it while Ctrl+S is
  // being handled.
  dialogs.Script({true, chosen});
  Key('S', Ctrl);
  ASSERT_EQ(dialogs.Requests.size(), 1u);
  const TDialogRequest& request = dialogs.Requests[0];
  EXPECT_EQ(request.Kind, TDialogKind::Save);
  EXPECT_EQ(request.FileName, "Untitled1");
  EXPECT_EQ(request.DefaultExt, "tarn");
  EXPECT_TRUE(request.Options & ofOverwritePrompt);
  EXPECT_EQ(request.Folder, Storage->AppFolder) << "nothing selected in the tree";
  // The five rows are joined by line feeds and the last one gets a line feed too, so the file ends
  // in a newline.
  EXPECT_EQ(FileContent(chosen), "program Untitled1;\n\nbegin\n\nend.\n");
  EXPECT_EQ(ActiveCaption(), "first");
  Idle();
  EXPECT_EQ(Status(0), "");
  EXPECT_EQ(ChildrenOf(editor->FileTree->Items().GetFirstNode()), std::vector<std::string>{"first.tarn"})
      << "the shown folder lists the new file";

  // The caret has not moved from the start of the text, so the x lands before "program" and the
  // file begins with "xpr".
  TypeInEditor("x");
  Key('S', Ctrl);
  EXPECT_EQ(dialogs.Requests.size(), 1u) << "a saved text goes to its file without a question";
  EXPECT_EQ(FileContent(chosen).substr(0, 3), "xpr");
}

// Close in the menu of the text the right button was released on frees
// that text's editor while its handler runs: for each answer, an
// unmodified tab and the last tab. The tab left takes the keys.
TEST_F(EditorTabsTest, CloseFromTheTextsOwnMenuLeavesTheNextTabWithTheKeys) {
  StartShown();
  // The right click opens the text's menu and the idle handler presses C in it, the letter that
  // picks Close. The window is fetched once and captured by value, because the active editor is
  // another one, or none, after the close.
  const auto closeByMenu = [this] {
    const HWND window = ActiveEditor().Handle();
    Application().OnIdle = [window](TObject*, bool&) { SynthesizeKeyStroke(window, 'C', "c"); };
    SynthesizeClick(window, {120, 40}, TInputButton::Right);
    ProcessEverything();
    // Left in place, the handler would go on sending C at each later idle and disturb the steps
    // that follow.
    Application().OnIdle = nullptr;
  };
  const std::string file = programs / "kept.tarn";
  Key('N', Ctrl);
  // Zero stands for the unmodified tab: the file is opened without typing, so no question may
  // appear. The pass before it answered No, so the file still holds "end.".
  for (const int answer : {IDYES, IDNO, 0}) {
    SCOPED_TRACE(answer);
    if (answer)
      OpenModified("kept.tarn", "end.");
    else
      ASSERT_TRUE(editor->OpenFile(file));
    boxes.Answer = answer;
    boxes.Shown.clear();
    closeByMenu();
    EXPECT_EQ(boxes.Shown.size(), answer ? 1u : 0u);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Untitled1"});
    // The text was written without a final newline. Saving adds one, so "end." becomes "xend.\n"
    // after Yes and stays as it was otherwise.
    EXPECT_EQ(FileContent(file), answer == IDYES ? "xend.\n" : "end.") << "saved by Yes only";
    TypeInEditor("k");
    EXPECT_EQ(Rows().front().substr(0, 1), "k") << "the tab left takes the keys";
    // Takes the k back. Otherwise the next pass would find this one's k at the front and succeed
    // even if its own key never arrived.
    Key('Z', Ctrl);
  }
  // Only Untitled1 is left, modified as a new text is, and it is closed with No to reach the state
  // without tabs.
  boxes.Answer = IDNO;
  closeByMenu();
  EXPECT_EQ(editor->PageControl->PageCount(), 0);
  Key('N', Ctrl);
  // The count goes on after a close: the name Untitled1 is free again but is not given out a
  // second time.
  EXPECT_EQ(Captions(), std::vector<std::string>{"Untitled2"}) << "the window keeps its keys";
}

// Ctrl+Tab and Ctrl+Shift+Tab in a program's text show the next and the
// previous program round the ends, and its text takes the keys; no tab
// lands in the text left.
TEST_F(EditorTabsTest, CtrlTabFromTheTextShowsTheNextOrThePreviousProgram) {
  StartShown();
  for (int i = 0; i < 3; ++i) Key('N', Ctrl);
  ASSERT_EQ(Captions(), (std::vector<std::string>{"Untitled1", "Untitled2", "Untitled3"}));
  // The first flag is Shift and the second Ctrl.
  constexpr TInputModifiers ctrlShift{true, true, false};
  // Untitled3 is active at the start, so the first step already wraps round to Untitled1. The
  // third step returns there and types c after the a, because each text keeps its caret. The
  // fourth wraps backwards to Untitled3.
  const struct {
    TInputModifiers Keys;
    const char* Shown;
    const char* Typed;
    std::string Front;  // the text's start after it
  } steps[] = {{Ctrl, "Untitled1", "a", "a"},
               {Ctrl, "Untitled2", "b", "b"},
               {ctrlShift, "Untitled1", "c", "ac"},
               {ctrlShift, "Untitled3", "d", "d"}};
  for (const auto& step : steps) {
    const std::string from = ActiveCaption();
    Key(VK_TAB, step.Keys);
    EXPECT_EQ(ActiveCaption(), step.Shown) << "from " << from;
    TypeInEditor(step.Typed);
    EXPECT_EQ(Rows().front().substr(0, step.Front.size()), step.Front) << "typed in " << step.Shown;
    // Steps three and four come back to texts that were left by Ctrl+Tab. A tab character inserted
    // on leaving would show up there, as "a\tc" or "\td".
    EXPECT_EQ(Rows().front().find('\t'), std::string::npos) << step.Shown;
  }
}

// Closing a modified tab: each answer, and each way a save can fail.
TEST_F(EditorTabsTest, ClosingAModifiedTabLosesNothingTheUserWanted) {
  StartShown();
  const std::string old = "program Kept;\nend.\n";
  const std::string file = programs / "kept.tarn";

  // Each part below sets the answer first and ends without tabs, so that the captions checked next
  // are those of its own tab alone.
  boxes.Answer = IDYES;
  OpenModified("kept.tarn", old);
  Key(VK_F4, Ctrl);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Text, "Save changes to \"kept\"?");
  EXPECT_EQ(boxes.Shown[0].Caption, "Saving Confirmation");
  // The type also carries flags for the icon and more. The mask leaves the buttons, which must be
  // Yes and No without a Cancel.
  EXPECT_EQ(boxes.Shown[0].Type & MB_TYPEMASK, MB_YESNO);
  EXPECT_EQ(FileContent(file), "x" + old) << "Yes: saved";
  EXPECT_EQ(editor->PageControl->PageCount(), 0) << "and closed";

  boxes.Answer = IDNO;
  OpenModified("kept.tarn", old);
  Key(VK_F4, Ctrl);
  EXPECT_EQ(FileContent(file), old) << "No: unchanged";
  EXPECT_EQ(editor->PageControl->PageCount(), 0);

  // No answer is not the same as No: the tab must stay open and modified, since nobody decided to
  // give the text up.
  boxes.Answer = IDUNANSWERED;
  OpenModified("kept.tarn", old);
  Key(VK_F4, Ctrl);
  EXPECT_EQ(FileContent(file), old) << "unanswered: unchanged";
  EXPECT_EQ(Captions(), std::vector<std::string>{"kept"}) << "unanswered: kept, to be recovered";
  EXPECT_TRUE(ActiveEditor().Modified);
  // Clears the tab away for the next part, this time with a real No.
  boxes.Answer = IDNO;
  Key(VK_F4, Ctrl);

  boxes.Answer = IDYES;
  Key('N', Ctrl);
  // Yes to the question on a text without a file leads on to the Save As dialog. Cancelling that
  // has to cancel the close as well.
  dialogs.ScriptCancel();
  Key(VK_F4, Ctrl);
  EXPECT_EQ(Captions(), std::vector<std::string>{"Untitled1"}) << "Save As cancelled: kept";
  EXPECT_TRUE(ActiveEditor().Modified);
  // Each scripted answer serves one dialog, so the direct call of ConfirmSave needs a cancel of
  // its own.
  dialogs.ScriptCancel();
  EXPECT_FALSE(editor->ConfirmSave(nullptr)) << "nothing was written";
  boxes.Answer = IDNO;
  Key(VK_F4, Ctrl);

  boxes.Answer = IDYES;
  OpenModified("kept.tarn", old);
  // With 10000 characters against a limit of 4096 bytes the write fails for want of room, not when
  // the file is opened.
  SetText(std::string(10000, 'y'));
  boxes.Shown.clear();
  {
    // The limit holds only for this block. It ends before the checks, so that nothing else in the
    // test runs under it.
    TFileSizeLimit full(4096);
    Key(VK_F4, Ctrl);
  }
  ASSERT_EQ(boxes.Shown.size(), 2u) << "the question, then the error";
  // Searching backwards from position 0 finds the text only at the very start, which makes this a
  // test of the beginning. The system's reason after the colon is left open and printed on
  // failure.
  EXPECT_EQ(boxes.Shown[1].Text.rfind("Cannot save file \"" + file + "\": ", 0), 0u) << boxes.Shown[1].Text;
  EXPECT_EQ(boxes.Shown[1].Type & MB_ICONMASK, MB_ICONERROR);
  EXPECT_EQ(Captions(), std::vector<std::string>{"kept"}) << "the write failed: kept";
  EXPECT_TRUE(ActiveEditor().Modified);
  EXPECT_EQ(editor->ActiveEdit()->FileName, file);
  // The failed write must not have touched the old content, so a save may not empty or overwrite
  // the file before the new text is completely written.
  EXPECT_EQ(FileContent(file), old) << "the old file intact";
}

// A read-only file is refused as a file that cannot be made, and kept.
TEST_F(EditorTabsTest, AReadOnlyFileIsNotSavedOver) {
  StartShown();
  const std::string old = "program Kept;\nend.\n";
  const std::string file = programs / "kept.tarn";
  OpenModified("kept.tarn", old);
  // Only the file is made read-only, and only after it was opened. Its folder can still be
  // written, so a save that put a new file in its place would succeed unless the file's own
  // permissions were respected.
  fs::permissions(file, fs::perms(0444));
  boxes.Shown.clear();
  Key('S', Ctrl);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Text, "Cannot save file \"" + file + "\": Permission denied");
  EXPECT_TRUE(ActiveEditor().Modified);
  EXPECT_EQ(FileContent(file), old);
}

TEST_F(EditorTabsTest, TheSavingSettingsDecideWhetherClosingAsks) {
  // Stored before the start, because the editor reads its settings then. Further down the same
  // settings are changed in the running editor instead.
  Store("EDITORPARAMS", "SaveAuto", "1");
  StartShown();
  const std::string old = "program Auto;\nend.\n";
  OpenModified("auto.tarn", old);
  Key(VK_F4, Ctrl);
  EXPECT_TRUE(boxes.Shown.empty());
  EXPECT_EQ(FileContent(programs / "auto.tarn"), "x" + old) << "SaveAuto: saved without a question";
  EXPECT_EQ(editor->PageControl->PageCount(), 0);

  editor->Setts.SaveAuto = false;
  editor->Setts.SavePrompt = false;
  OpenModified("auto.tarn", old);
  // With both settings off the changes are dropped: ConfirmSave lets the close go on although
  // nothing was written, and the file keeps its old content.
  EXPECT_TRUE(editor->ConfirmSave(nullptr));
  Key(VK_F4, Ctrl);
  EXPECT_TRUE(boxes.Shown.empty());
  EXPECT_EQ(editor->PageControl->PageCount(), 0) << "closed without a question";
  EXPECT_EQ(FileContent(programs / "auto.tarn"), old);
}

TEST_F(EditorTabsTest, TheEndOfTheProgramAsksTabByTabAndAFailedSaveKeepsItRunning) {
  StartShown();
  const std::string old = "program A;\nend.\n";
  OpenModified("a.tarn", old);
  Key('N', Ctrl);
  boxes.Answer = IDYES;
  // The one answer Yes serves both questions. It saves a.tarn straight away, but Untitled1 has no
  // file and goes to Save As, whose cancel stops the whole end.
  dialogs.ScriptCancel();
  form->Close();
  ProcessEverything();
  EXPECT_EQ(boxes.Shown.size(), 2u);
  EXPECT_EQ(FileContent(programs / "a.tarn"), "x" + old) << "the first saved";
  EXPECT_TRUE(form->Visible()) << "the program still runs";
  EXPECT_EQ(ActiveCaption(), "Untitled1");
  EXPECT_TRUE(ActiveEditor().Modified);

  // Three tabs are open now: a.tarn saved a moment ago, Untitled1 and b.tarn. Only the last two
  // are modified, which gives the two questions expected below.
  OpenModified("b.tarn", old);
  boxes.Answer = IDNO;
  boxes.Shown.clear();
  form->Close();
  ProcessEverything();
  EXPECT_EQ(boxes.Shown.size(), 2u) << "asked about the two modified tabs, not the saved one";
  EXPECT_FALSE(form->Visible()) << "No twice: the program ends";
  FreeEditor();
  Free();
  EXPECT_EQ(FileContent(programs / "b.tarn"), old);
  // Opened anew once both windows are gone, so that the values read below are the ones written at
  // the end.
  Storage = std::make_unique<TStorage>("Quantrel.ini", 0);
  EXPECT_EQ(Stored("EDITORPARAMS", "GutWidth"), "48") << "the settings written";
  EXPECT_EQ(Stored("EDITORPARAMS", "Recovered"), "<none>") << "the user decided about every text";
}

TEST_F(EditorTabsTest, AnEndWithoutAnyoneToAskKeepsTheTextsAndTheNextStartSaysWhere) {
  StartShown();
  const std::string old = "program A;\nend.\n";
  OpenModified("a.tarn", old);
  Key('N', Ctrl);
  // Ends the program without questions. Both modified texts have to be put aside as copies, and
  // the user's own file has to stay as it is.
  form->CloseUnattended();
  ProcessEverything();
  EXPECT_TRUE(boxes.Shown.empty()) << "nothing waits on a question";
  EXPECT_TRUE(dialogs.Requests.empty());
  EXPECT_FALSE(form->Visible());
  RestartEditor();
  EXPECT_EQ(FileContent(programs / "a.tarn"), old) << "no user file overwritten";
  const std::string notice = "Unsaved programs of the last session were kept in \"";
  const TShownLine told = LastLine();
  ASSERT_TRUE(told.Text.starts_with(notice) && told.Kind == lkWarning) << told;
  // The notice ends in the opening quote, so the folder starts right after it, and the extra 1
  // drops the closing quote. For the folder "/r/1" five characters follow the notice and four are
  // taken.
  const std::string folder = told.Text.substr(notice.size(), told.Text.size() - notice.size() - 1);
  EXPECT_EQ(FileContent(folder + "/a.tarn"), "x" + old);
  EXPECT_EQ(FileContent(folder + "/Untitled1.tarn"), "program Untitled1;\n\nbegin\n\nend.\n");
  EXPECT_EQ(TIniFile(Storage->FileName()).ReadString("EDITORPARAMS", "Recovered", "<none>"), "")
      << "named once: a start after a session ended by a kill names no older folder";
}

// The display going away writes what the end would write without freeing
// the windows; an end that comes while another is under way (a kill during
// it, the windows freed after it) writes the texts no second time.
TEST_F(EditorTabsTest, AnAbruptEndKeepsTheTextsOnceHoweverManyEndsCome) {
  StartShown();
  Key('N', Ctrl);
  // The first of three ends. It writes the copies and the settings but leaves the window and its
  // tab alive, so the later ends find the same modified text again.
  editor->SaveEverySetting();
  const std::string folder = Stored("EDITORPARAMS", "Recovered");
  ASSERT_NE(folder, "<none>");
  EXPECT_EQ(FileContent(folder + "/Untitled1.tarn"), "program Untitled1;\n\nbegin\n\nend.\n");
  editor->SaveEverySetting();
  FreeEditor();
  // The folder of this end lies in a common parent. One entry in the parent shows that no later
  // end made a folder of its own, and one entry in the folder that no second copy was written.
  const fs::path recovered = fs::path(folder).parent_path();
  EXPECT_EQ(std::distance(fs::directory_iterator(recovered), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  EXPECT_EQ(Stored("EDITORPARAMS", "Recovered"), folder);
}

// A folder beside the settings that cannot hold the copies (a file in the
// Recovered folder's place here; a read-only folder or a full disk alike)
// does not lose them: each text goes to the next place of the user's that
// takes it, the data folder, then a folder of the user's alone in the
// temporary folder. Standard error names each place a copy went to and
// each text that none took; the next start names the place, as it names
// the one beside the settings.
TEST_F(EditorTabsTest, TextsThatCannotBeKeptBesideTheSettingsGoToTheNextPlaceThatTakesThem) {
  const TempFolder temporary;
  // Moves the temporary folder to one of the test's own, so that the third place starts empty and
  // is removed with the test.
  const ScopedEnvironment temporaryFolder("TMPDIR", temporary.Path().string());
  struct TPlace {
    fs::path Blocked;  // where a file stops the place
    fs::path Copies;   // where the copies go
  };
  // In the order in which the places are tried. The second and third are blocked one level above
  // their Recovered folder, so there the parent folder itself cannot be made.
  const TPlace places[] = {
      {config.Path() / "quantrel" / "Recovered", config.Path() / "quantrel" / "Recovered"},
      {config.Path() / "data" / "quantrel", config.Path() / "data" / "quantrel" / "Recovered"},
      {temporary.Path() / ("quantrel-" + std::to_string(getuid())),
       temporary.Path() / ("quantrel-" + std::to_string(getuid())) / "Recovered"},
  };
  const std::string text = "program Untitled1;\n\nbegin\n\nend.\n";
  const std::string notice = "Unsaved programs of the last session were kept in \"";
  StartEditor();
  // Earlier blocks stay, so each pass stops one place more. With one blocked the copy goes to
  // places[1], with two to places[2], and with all three there is no place left.
  for (size_t blocked = 1; blocked <= std::size(places); ++blocked) {
    SCOPED_TRACE(std::to_string(blocked) + " places blocked");
    const fs::path& blocking = places[blocked - 1].Blocked;
    // The pass before may have left its copies here, and a file cannot take the place of a folder
    // that still exists.
    fs::remove_all(blocking);
    fs::create_directories(blocking.parent_path());
    std::ofstream(blocking) << "a file where a folder would be";
    editor->actNew->Execute();
    // The copies are written while the old editor ends inside RestartEditor, so the capture has to
    // enclose the whole restart.
    testing::internal::CaptureStderr();
    RestartEditor();
    const std::string told = testing::internal::GetCapturedStderr();
    if (blocked == std::size(places)) {
      // The error names the first place, the one beside the settings, even though the two others
      // were tried after it.
      const std::string notKept = "The unsaved program \"Untitled1\" could not be kept: Cannot write ";
      EXPECT_NE(told.find(notKept + places[0].Copies.string()), std::string::npos) << told;
      const std::vector<TShownLine> lines = Lines();
      const auto named = [&](const TShownLine& line) { return line.Text.starts_with(notice); };
      EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), named)) << "no place named";
      continue;
    }
    const fs::path copy = FindFileBelow(places[blocked].Copies, "Untitled1.tarn");
    if (copy.empty()) {
      // Reports the failure and goes on, where a fatal assertion would end the test and leave the
      // remaining places untried.
      ADD_FAILURE() << "not kept below " << places[blocked].Copies << "; told: " << told;
      continue;
    }
    EXPECT_EQ(FileContent(copy), text);
    const std::string folder = copy.parent_path().string();
    EXPECT_NE(told.find("Unsaved programs were kept in \"" + folder + "\": \"Untitled1\"\n"), std::string::npos) << told;
    EXPECT_EQ(LastLine().Text, notice + folder + "\"");
  }
}

// Links of the user's own in place of the folders the copies go to, beside
// the settings and in the data folder, are not written through: the copy
// goes to the next place, the temporary folder's.
TEST_F(EditorTabsTest, NoCopyIsWrittenThroughALink) {
  const TempFolder temporary;
  const ScopedEnvironment temporaryFolder("TMPDIR", temporary.Path().string());
  const fs::path elsewhere = temporary.Path() / "elsewhere";
  fs::create_directory(elsewhere);
  fs::create_directories(config.Path() / "quantrel");
  fs::create_directories(config.Path() / "data");
  // The links lead to a folder that exists and can be written. A copy sent through them would
  // succeed and be found there, so an empty folder proves that they were not followed.
  fs::create_directory_symlink(elsewhere, config.Path() / "quantrel" / "Recovered");
  fs::create_directory_symlink(elsewhere, config.Path() / "data" / "quantrel");
  StartEditor();
  editor->actNew->Execute();
  testing::internal::CaptureStderr();
  RestartEditor();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fs::is_empty(elsewhere)) << "written through a link; told: " << told;
  const fs::path copy =
      FindFileBelow(temporary.Path() / ("quantrel-" + std::to_string(getuid())) / "Recovered", "Untitled1.tarn");
  EXPECT_FALSE(copy.empty()) << "not kept in the temporary folder; told: " << told;
}

// The folder of the user's alone in the temporary folder, found open to
// all with something of another user's in it, or with a link of the
// user's own in place of its Recovered folder, takes no copy: nothing is
// written where that leads, and standard error names the text as not kept
// and the folder that was not used.
TEST_F(EditorTabsTest, AnOpenTemporaryFolderHoldingAnotherUsersEntryTakesNoCopy) {
  const TempFolder temporary;
  const ScopedEnvironment temporaryFolder("TMPDIR", temporary.Path().string());
  const fs::path folder = temporary.Path() / ("quantrel-" + std::to_string(getuid()));
  const fs::path recovered = folder / "Recovered", elsewhere = temporary.Path() / "elsewhere";
  // Closes the first two places with plain files, so that the temporary folder is the only one
  // left to try.
  for (const fs::path& blocking : {config.Path() / "quantrel" / "Recovered", config.Path() / "data" / "quantrel"}) {
    fs::create_directories(blocking.parent_path());
    std::ofstream(blocking) << "a file where a folder would be";
  }
  // Each Make puts one entry into the freshly made folder. It returns false when the entry could
  // not be given to another user, and the case is then left out.
  const struct {
    const char* Entry;
    std::function<bool()> Make;  // false: it needs the superuser
  } cases[] = {
      {"another user's Recovered folder open to all",
       [&] {
         fs::create_directory(recovered);
         fs::permissions(recovered, fs::perms::all);
         return GiveToAnotherUser(recovered);
       }},
      {"another user's link to their folder",
       [&] {
         fs::create_directory_symlink(elsewhere, recovered);
         // Both the folder and the link to it must belong to the other user. If either cannot be
         // given away, the case does not hold.
         return GiveToAnotherUser(elsewhere) && GiveToAnotherUser(recovered);
       }},
      {"a link of the user's own to a folder elsewhere",
       [&] {
         fs::create_directory_symlink(elsewhere, recovered);
         return true;
       }},
  };
  const std::string notice = "Unsaved programs of the last session were kept in \"";
  StartEditor();
  bool skipped = false;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Entry);
    // Removing a link does not remove what it points to, so the folder elsewhere has to be cleared
    // separately.
    fs::remove_all(folder);
    fs::remove_all(elsewhere);
    for (const fs::path& made : {folder, elsewhere}) {
      fs::create_directory(made);
      // Set explicitly, because the permissions of a newly created folder are cut down by the
      // process's umask.
      fs::permissions(made, fs::perms::all);
    }
    if (!c.Make()) {
      // Only noted here, so that the last case, which needs no special rights, still runs. The
      // skip is reported after the loop.
      skipped = true;
      continue;
    }
    editor->actNew->Execute();
    testing::internal::CaptureStderr();
    RestartEditor();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "written through the link";
    // symlink_status looks at the entry itself and not at its target. Only a real folder is
    // checked here, since where a link leads has been checked just above.
    if (fs::is_directory(fs::symlink_status(recovered))) {
      EXPECT_TRUE(fs::is_empty(recovered)) << "written there";
    }
    EXPECT_NE(told.find("The unsaved program \"Untitled1\" could not be kept: "), std::string::npos) << told;
    EXPECT_NE(told.find("\"" + folder.string()), std::string::npos) << "the folder not used is named: " << told;
    const std::vector<TShownLine> lines = Lines();
    const auto named = [&](const TShownLine& line) { return line.Text.starts_with(notice); };
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), named)) << "no place named";
  }
  if (skipped) GTEST_SKIP() << "the cases of another user's entries need the superuser";
}

// Copies that went to several places are named place by place, once.
TEST_F(EditorTabsTest, TheNextStartNamesEachFolderOfCopiesOnce) {
  // Two places as an earlier end would have recorded them. The paths are made up: the notices come
  // from the stored values alone and do not depend on the folders.
  Store("EDITORPARAMS", "Recovered", "/beside/the/settings");
  Store("EDITORPARAMS", "Recovered2", "/in/the/data/folder");
  StartEditor();
  const std::vector<TShownLine> lines = Lines();
  ASSERT_GE(lines.size(), 2u);
  const std::string notice = "Unsaved programs of the last session were kept in ";
  EXPECT_EQ(lines[lines.size() - 2].Text, notice + "\"/beside/the/settings\"");
  EXPECT_EQ(lines.back().Text, notice + "\"/in/the/data/folder\"");
  // Emptied once named, so that the following start does not repeat the notices.
  EXPECT_EQ(Stored("EDITORPARAMS", "Recovered"), "");
  EXPECT_EQ(Stored("EDITORPARAMS", "Recovered2"), "");
}

TEST_F(EditorTabsTest, AFileOpenAlreadyIsOnlyBroughtForwardHoweverItsPathIsWritten) {
  StartShown();
  const std::string file = WriteProgram("one.tarn", "program One;\nend.\n");
  fs::create_symlink(file, programs / "link.tarn");
  dialogs.Script({true, file});
  Key('O', Ctrl);
  ASSERT_EQ(dialogs.Requests.size(), 1u);
  EXPECT_EQ(dialogs.Requests[0].Kind, TDialogKind::Open);
  EXPECT_EQ(dialogs.Requests[0].Filters.size(), 3u);
  // Puts another tab in front, so that opening the first file again has something to change.
  Key('N', Ctrl);
  // The file's own path, a link to it, and a path that leaves the folder and enters it again: for
  // a folder /t/p the last is /t/p/./../p/one.tarn. All three must be recognised as the tab
  // already open.
  for (const std::string& name : {file, programs / "link.tarn", programs.Path().string() + "/./../" +
                                                                  programs.Path().filename().string() + "/one.tarn"}) {
    dialogs.Script({true, name});
    Key('O', Ctrl);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"one", "Untitled1"})) << name;
    EXPECT_EQ(ActiveCaption(), "one") << name;
  }
}

TEST_F(EditorTabsTest, ReadingKeepsNoCarriageReturnAndAFileThatCannotBeReadOpensNoTab) {
  StartShown();
  ASSERT_TRUE(editor->OpenFile(WriteProgram("crlf.tarn", "program C;\r\nbegin\r\nend.\r\n")));
  // The line end after "end." closes the last row and does not start an empty fourth one.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"program C;", "begin", "end."}));
  EXPECT_FALSE(ActiveEditor().Modified);
  Idle();
  EXPECT_EQ(Status(0), "");
  EXPECT_EQ(Status(1), "1:1");

  fs::create_directory(programs / "folder.tarn");
  EXPECT_FALSE(editor->OpenFile(programs / "folder.tarn"));
  EXPECT_FALSE(editor->OpenFile(programs / "missing.tarn"));
  // Nobody writes it: opening it to read would wait for ever.
  ASSERT_EQ(mkfifo((programs / "pipe.tarn").c_str(), 0600), 0);
  EXPECT_FALSE(editor->OpenFile(programs / "pipe.tarn"));
  // A file far larger than any program (a disk image chosen by mistake)
  // is refused before a byte of it is read.
  fs::resize_file(WriteProgram("huge.tarn", ""), ProgramFileLimit + 1);
  // The file is one byte over the limit, the smallest size that must be refused. resize_file gives
  // it that length without any content being written.
  EXPECT_FALSE(editor->OpenFile(programs / "huge.tarn"));
  EXPECT_EQ(Captions(), std::vector<std::string>{"crlf"});
  // One message for each refused file, in the order of the calls above. The file that did open
  // gave none.
  ASSERT_EQ(boxes.Shown.size(), 4u);
  EXPECT_EQ(boxes.Shown[0].Text, "Cannot open file \"" + programs / "folder.tarn" + "\": Is a directory");
  EXPECT_EQ(boxes.Shown[1].Text, "Cannot open file \"" + programs / "missing.tarn" + "\": No such file or directory");
  EXPECT_EQ(boxes.Shown[2].Text, "Cannot open file \"" + programs / "pipe.tarn" + "\": Not a regular file");
  EXPECT_EQ(boxes.Shown[3].Text, "Cannot open file \"" + programs / "huge.tarn" + "\": File too large");
}

TEST_F(EditorTabsTest, TheStatusBarAndTheEditActionsFollowTheActiveTab) {
  StartShown();
  Idle();
  EXPECT_EQ(Status(0), "");
  EXPECT_EQ(Status(1), "");
  struct TState {
    const char* When;
    bool Cut, Copy, Paste, Undo, CopyConsole, ClearConsole;
  };
  // The actions and the status bar are brought up to date when the program is idle, so Idle has to
  // run before the states are compared.
  const auto expect = [this](const TState& state) {
    Idle();
    EXPECT_EQ(editor->actEditCut->Enabled(), state.Cut) << state.When;
    EXPECT_EQ(editor->actEditCopy->Enabled(), state.Copy) << state.When;
    EXPECT_EQ(editor->actEditPaste->Enabled(), state.Paste) << state.When;
    EXPECT_EQ(editor->actEditUndo->Enabled(), state.Undo) << state.When;
    EXPECT_EQ(editor->actCopyConsole->Enabled(), state.CopyConsole) << state.When;
    EXPECT_EQ(editor->actClearConsole->Enabled(), state.ClearConsole) << state.When;
  };
  const TCountingClipboardStore clipboard;
  expect({"no tab", false, false, false, false, false, false});
  Key('N', Ctrl);
  expect({"a new text", false, false, false, false, false, false});
  TypeInEditor("ab");
  expect({"typed", false, false, false, true, false, false});
  // Shift+Left selects the b just typed, which is what enables Cut and Copy.
  Key(VK_LEFT, {true, false, false});
  expect({"selected", true, true, false, true, false, false});
  Key('C', Ctrl);
  expect({"copied", true, true, true, true, false, false});
  // A line in the console is enough for clearing it, while copying from it also needs a selected
  // line.
  editor->Console->AddLine("a line", lkOutput, 0);
  expect({"a console line", true, true, true, true, false, true});
  editor->Console->Tree->SelectAllNodes(false);
  expect({"a console line selected", true, true, true, true, true, true});
  EXPECT_EQ(clipboard.TextFetches, 0) << "the clipboard's formats tell whether Paste can paste";

  // The caret is set as column and row counted from zero, and the status bar shows row and column
  // counted from one: column 4 of row 2 reads "3:5".
  ActiveEditor().SetCaret(4, 2);
  Idle();
  EXPECT_EQ(Status(0), "Modified");
  EXPECT_EQ(Status(1), "3:5");
}

TEST_F(EditorTabsTest, F4ShowsTheWindowAndHidingClearsItsFlag) {
  StartEditor();
  Idle();
  EXPECT_TRUE(form->actEditor->Enabled());
  EXPECT_FALSE(editor->Visible());
  ShowEditor();
  EXPECT_TRUE(editor->Visible());
  EXPECT_EQ(editor->Caption(), " Tarnscript Editor");
  EXPECT_TRUE(form->actEditor->Checked());
  editor->actExit->Execute();
  EXPECT_FALSE(editor->Visible());
  EXPECT_FALSE(form->actEditor->Checked());
  // A window closed by the user must not come back by itself at the next start, unlike the one
  // left open further down.
  EXPECT_FALSE(editor->ReopenFlag());

  ShowEditor();
  RestartEditor();
  EXPECT_TRUE(editor->Visible()) << "open at the end, open at the next start";

  editor->Hide();
  // The window is hidden first to show that handing it a program's text makes it visible. The tab
  // is Untitled1 because the count began afresh with the restart.
  editor->OpenProgramText("program Gen;\nbegin\nend.");
  EXPECT_TRUE(editor->Visible());
  EXPECT_EQ(ActiveCaption(), "Untitled1");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"program Gen;", "begin", "end."}));
  EXPECT_TRUE(ActiveEditor().Modified);
  editor->actSettings->Update();
  EXPECT_FALSE(editor->actSettings->Enabled()) << "its dialog does not exist";
}

// Minimized over the main window, by the desktop or by its own system
// command, the editor takes neither the click on the command line nor the
// keys typed after it; restored, it shows its text as typed and has the
// keyboard back.
TEST_F(EditorTabsTest, MinimizedItLeavesTheClickAndTheKeysToTheMainWindow) {
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"by the desktop", [this] { InputQtWindow(editor->Handle())->showMinimized(); }},
      {"by its system command", [this] { SendMessage(editor->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
  };
  StartShown();
  // Laid exactly over the main window, so that the click on the command line falls where the
  // editor was before it was minimized.
  editor->SetBounds(form->Left(), form->Top(), form->Width(), form->Height());
  for (const auto& [way, minimize] : ways) {
    SCOPED_TRACE(way);
    Key('N', Ctrl);
    TypeInEditor("program p;");
    const std::vector<std::string> typed = Rows();
    minimize();
    ProcessEverything();
    ASSERT_TRUE(IsIconic(editor->Handle()));
    SynthesizeClick(form->CommandLine->Handle(), {10, 5});
    // The result 42 shows that the keys arrived in the main window. Comparing the rows further
    // down shows that they did not reach the editor as well.
    Enter("7*6");
    EXPECT_EQ(LastLine(), (TShownLine{"42", lkResult}));
    editor->SetWindowState(wsNormal);
    ProcessEverything();
    EXPECT_EQ(Rows(), typed) << "nothing typed into the main window reached the editor";
    EXPECT_TRUE(ActiveEditor().Focused()) << "restored, it has the keyboard back";
  }
}

// Sizes another screen or a hand edit left: the window opens at its
// smallest, and that is what it writes back.
TEST_F(EditorTabsTest, AStoredSizeBelowTheSmallestOpensAtTheSmallestAndIsNotWrittenBack) {
  // Negative sizes cannot be used at all. They are raised to the smallest width and height, 320 by
  // 200, before the window shows.
  Store("EDITORFORM", "Width", "-767");
  Store("EDITORFORM", "Height", "-597");
  Store("EDITORFORM", "Visible", "1");
  StartEditor();
  EXPECT_TRUE(editor->Visible());
  EXPECT_EQ(editor->Width(), 320);
  EXPECT_EQ(editor->Height(), 200);
  RestartEditor();
  EXPECT_EQ(Stored("EDITORFORM", "Width"), "320");
  EXPECT_EQ(Stored("EDITORFORM", "Height"), "200");
}

TEST_F(EditorTabsTest, NewTextsNeverReadAFileOfTheirName) {
  const fs::path current = fs::current_path();
  // The bare name Untitled1 now leads to the file written below. An editor that tried to open a
  // new text by its name would show "not this" instead of the template.
  fs::current_path(programs.Path());
  WriteProgram("Untitled1", "not this");
  StartShown();
  Key('N', Ctrl);
  // The current folder belongs to the whole process, so it is put back before the check and before
  // the temporary folder goes away.
  fs::current_path(current);
  EXPECT_EQ(Rows(), Untitled1);
}

}  // namespace
