// The program editor window's folder tree, its settings across starts, and
// what it paints.

#include <filesystem>

#include "console/Syntax.h"
#include "tests/shell/EditorFormFixture.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/Splitter.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/win/Paint.h"

namespace {

namespace fs = std::filesystem;

// These tests drive a real editor window through its folder tree and actions, then check the tree,
// the stored keys, the scripted dialogs or the painted pixels. Folders are made on disk below the
// fixture's temporary folder and reach the tree through the add action, AddFolder or the stored
// list. The editor pointer is null until StartEditor or StartShown has run, so Root and Select may
// be called only after one of them. Tests about settings end the editor and start it again,
// because the values have to pass through the storage.
class EditorFoldersTest : public EditorFormTest {
protected:
  // A folder of programs below the test's folder, with files of those names.
  std::string MakeFolder(const std::string& name, std::initializer_list<const char*> files) {
    const fs::path folder = programs.Path() / name;
    fs::create_directories(folder);
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the tree reads the folder. An empty list leaves an empty folder, which is enough
    // where only the roots matter.
    for (const char* file : files) std::ofstream(folder / file) << "program P;\nend.\n";
    return folder.string();
  }
  // The index counts roots in the tree's order, which is sorted by name and not by the order of
  // adding. Past the last root the walk stops and the result is null.
  TTreeNode* Root(int index) {
    TTreeNode* root = editor->FileTree->Items().GetFirstNode();
    for (int i = 0; i < index && root; ++i) root = root->getNextSibling();
    return root;
  }
  // The idle update lets the actions take their enabled state from the new selection before a test
  // reads or executes them.
  void Select(TTreeNode* node) {
    editor->FileTree->SetSelected(node);
    Idle();
  }
};

TEST_F(EditorFoldersTest, AnAddedFolderShowsItsProgramsSortedWithPicturesThatFollowItsState) {
  StartShown();
  const std::string folder = MakeFolder("Mixed", {"b.tarn", "a.TARN", "notes.txt"});
  // A directory whose name ends like a program must stay out of the children, as must notes.txt,
  // while the upper-case extension of a.TARN counts.
  fs::create_directory(fs::path(folder) / "sub.tarn");
  // The answer is queued first because the dialog takes it while Execute runs.
  dialogs.Script({true, "", 1, folder});
  editor->actAddFolder->Execute();
  ASSERT_EQ(dialogs.Requests.size(), 1u);
  EXPECT_EQ(dialogs.Requests[0].Kind, TDialogKind::Folder);
  EXPECT_EQ(dialogs.Requests[0].Title, "Select a folder with Tarnscript files");
  EXPECT_EQ(dialogs.Requests[0].Folder, Storage->AppFolder);
  ASSERT_EQ(Roots(), std::vector<std::string>{"MIXED"});
  EXPECT_EQ(ChildrenOf(Root(0)), (std::vector<std::string>{"a.TARN", "b.tarn"}));
  // Picture 0 is a closed folder, 1 an open one and 2 a program.
  EXPECT_EQ(Root(0)->ImageIndex(), 0);
  EXPECT_EQ(Root(0)->Item(0)->ImageIndex(), 2);
  Root(0)->Expand(false);
  EXPECT_EQ(Root(0)->ImageIndex(), 1);
  Root(0)->Collapse(false);
  EXPECT_EQ(Root(0)->ImageIndex(), 0);

  fs::create_directory_symlink(folder, programs.Path() / "link");
  // A trailing slash, a detour through the parent and a symbolic link all lead to Mixed, so
  // comparing the paths as text would add it three times more.
  for (const std::string& same : {folder + "/", folder + "/../Mixed", programs / "link"}) editor->AddFolder(same);
  editor->AddFolder(programs / "missing");
  EXPECT_EQ(Roots(), std::vector<std::string>{"MIXED"}) << "one folder, however its path is written";
}

TEST_F(EditorFoldersTest, ARemovedFolderLeavesAnEmptyEntryAndTheOthersKeepTheirPaths) {
  StartShown();
  const std::vector<std::string> folders{MakeFolder("Alpha", {}), MakeFolder("Beta", {}), MakeFolder("Gamma", {})};
  for (const std::string& folder : folders) editor->AddFolder(folder);
  Select(Root(1));
  EXPECT_TRUE(editor->actDelFolder->Enabled());
  // Only Yes removes: a box left unanswered has to count as No. These two rounds and the Yes below
  // make the three boxes counted later.
  for (const int answer : {IDNO, IDUNANSWERED}) {
    boxes.Answer = answer;
    editor->actDelFolder->Execute();
    EXPECT_EQ(Roots().size(), 3u) << "kept by the answer " << answer;
  }
  boxes.Answer = IDYES;
  editor->actDelFolder->Execute();
  ASSERT_EQ(boxes.Shown.size(), 3u);
  EXPECT_EQ(boxes.Shown[2].Text, "Are you sure you want to remove folder \"BETA\"?");
  EXPECT_EQ(boxes.Shown[2].Caption, "Confirmation");
  EXPECT_EQ(Roots(), (std::vector<std::string>{"ALPHA", "GAMMA"}));

  RestartEditor();
  EXPECT_EQ(Roots(), (std::vector<std::string>{"ALPHA", "GAMMA"}));
  // The nodes show upper-case names, but the list must keep the case of the path, since that is
  // what opens the folder on disk.
  EXPECT_EQ(editor->Folders, (std::vector<std::string>{folders[0], folders[2]})) << "the paths as given";
  // The first close stored three entries with a blank in the middle, and the start after it
  // dropped the blank. Only this second close brings the stored count down to 2.
  FreeEditor();
  Free();
  Storage = std::make_unique<TStorage>("Quantrel.ini", 0);
  EXPECT_EQ(Stored("EDITORPARAMS", "FolderCount"), "2");
}

TEST_F(EditorFoldersTest, TheStoredListKeepsTheEmptyEntryOfARemovedFolder) {
  StartShown();
  for (const char* name : {"Alpha", "Beta", "Gamma"}) editor->AddFolder(MakeFolder(name, {}));
  Select(Root(1));
  boxes.Answer = IDYES;
  editor->actDelFolder->Execute();
  FreeEditor();
  // Removing Beta blanks entry 1 without moving Gamma from entry 2, so the count must stay 3 or
  // Gamma would not be read at the next start.
  EXPECT_EQ(Stored("EDITORPARAMS", "FolderCount"), "3");
  EXPECT_EQ(Stored("EDITORPARAMS", "Folder1"), "");
  EXPECT_EQ(Stored("EDITORPARAMS", "Folder2"), programs / "Gamma");
}

TEST_F(EditorFoldersTest, RefreshAndOpeningFilesFollowTheDisk) {
  StartShown();
  const std::string kept = MakeFolder("Kept", {"one.tarn"});
  const std::string gone = MakeFolder("Gone", {"two.tarn"});
  editor->AddFolder(kept);
  editor->AddFolder(gone);
  // Kept was added first but sorts after Gone, so it is root 1.
  Root(1)->Expand(false);
  std::ofstream(fs::path(kept) / "new.tarn") << "program N;\nend.\n";
  fs::remove_all(gone);
  editor->actRefresh->Execute();
  EXPECT_EQ(ChildrenOf(Root(1)), (std::vector<std::string>{"new.tarn", "one.tarn"}));
  EXPECT_TRUE(Root(1)->Expanded()) << "the open folder stays open";
  EXPECT_EQ(Roots(), (std::vector<std::string>{"GONE", "KEPT"})) << "a vanished folder keeps its node";
  EXPECT_EQ(Root(0)->Count(), 0);

  Select(Root(1)->Item(1));
  EXPECT_TRUE(editor->actFolderOpen->Enabled());
  editor->actFolderOpen->Execute();
  // The new tab takes the front, so the second open has to bring the first tab back instead of
  // making a third.
  Key('N', Ctrl);
  editor->actFolderOpen->Execute();
  EXPECT_EQ(Captions(), (std::vector<std::string>{"one", "Untitled1"}));
  EXPECT_EQ(ActiveCaption(), "one") << "the tab holding the file comes forward";

  fs::remove(fs::path(kept) / "new.tarn");
  // The tree still shows new.tarn because nothing has refreshed it since the file was removed,
  // which is how a node can point at a missing file.
  Select(Root(1)->Item(0));
  boxes.Answer = IDYES;
  editor->actFolderOpen->Execute();
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Text, "File does not exist! Refresh folders?");
  EXPECT_EQ(boxes.Shown[0].Type, static_cast<UINT>(MB_YESNO | MB_ICONERROR));
  EXPECT_EQ(ChildrenOf(Root(1)), std::vector<std::string>{"one.tarn"}) << "Yes refreshed";
}

TEST_F(EditorFoldersTest, SaveAsStartsInTheSelectedFolder) {
  StartShown();
  const std::string folder = MakeFolder("Work", {"w.tarn"});
  editor->AddFolder(folder);
  Key('N', Ctrl);
  // A folder node gives its own path and a file node that of the folder holding it. Cancelling
  // leaves the tab unsaved for the second round.
  for (TTreeNode* node : {Root(0), Root(0)->Item(0)}) {
    Select(node);
    dialogs.ScriptCancel();
    editor->actSaveAs->Execute();
    EXPECT_EQ(dialogs.Requests.back().Folder, folder);
  }
}

TEST_F(EditorFoldersTest, TheFirstStartOfABuildShowsTheExamples) {
  // The folder has to exist before the editor starts, as the test adds nothing to the tree itself.
  fs::create_directories(program.Path() / "Examples");
  std::ofstream(program.Path() / "Examples" / "Hello.tarn") << "program Hello;\nend.\n";
  StartEditor();
  EXPECT_EQ(Roots(), std::vector<std::string>{"EXAMPLES"});
  EXPECT_EQ(ChildrenOf(Root(0)), std::vector<std::string>{"Hello.tarn"});
}

TEST_F(EditorFoldersTest, SettingsSurviveARestart) {
  StartShown();
  // The values differ from the defaults, for example 32 against a gutter of 48 and 120 against a
  // console height of 149, so a setting that was lost would show.
  editor->Setts.Color = clYellow;
  editor->Setts.GutterColor = clNavy;
  editor->Setts.GutterWidth = 32;
  editor->Setts.GutLines = false;
  editor->Setts.SaveAuto = true;
  editor->Setts.SavePrompt = false;
  editor->ConsolePanel->SetHeight(120);
  editor->FolderPanel->SetWidth(140);
  editor->Syntax->Attrs().Comments().Color = clRed;
  editor->SetBounds(100, 90, 700, 560);
  RestartEditor();
  ASSERT_TRUE(editor->Visible());
  // The reference is taken after the restart, which deleted the earlier editor and its settings.
  const TEditorSetts& setts = editor->Setts;
  EXPECT_EQ(setts.Color, clYellow);
  EXPECT_EQ(setts.GutterColor, clNavy);
  EXPECT_EQ(setts.GutterWidth, 32);
  EXPECT_FALSE(setts.GutLines);
  EXPECT_TRUE(setts.SaveAuto);
  EXPECT_FALSE(setts.SavePrompt);
  EXPECT_EQ(editor->ConsolePanel->Height(), 120);
  EXPECT_EQ(editor->FolderPanel->Width(), 140);
  // Restored sizes alone are not enough: each splitter must also end up on the right side of its
  // panel, here 3 pixels above the console.
  EXPECT_EQ(editor->ConsoleSplitter->Top() + 3, editor->ConsolePanel->Top()) << "the splitter above the console";
  EXPECT_EQ(editor->FolderSplitter->Left(), 140) << "and beside the folders";
  EXPECT_EQ(editor->Syntax->Attrs().Comments().Color, clRed);
  EXPECT_EQ(editor->BoundsRect(), Bounds(100, 90, 700, 560));
  editor->actNew->Execute();
  EXPECT_EQ(ActiveEditor().GetColors().GutterWidth, 32) << "new tabs take the colours";
}

// Each bad value falls back to its default; the other keys stay as stored.
TEST_F(EditorFoldersTest, EachBadStoredValueFallsBackAlone) {
  const std::string folder = MakeFolder("Only", {});
  struct TCase {
    const char* Key;
    const char* Value;
  };
  // Numbers out of range are not clamped to the nearest limit: a gutter of 81 gives 48, just as -1
  // and a word do.
  for (const TCase& bad : {TCase{"GutWidth", "81"}, {"GutWidth", "-1"}, {"GutWidth", "wide"}, {"ConHeight", "100000"},
                           {"ConHeight", "-5"}, {"ToolWidth", "100000"}, {"ToolWidth", "x"}, {"FolderCount", "-3"},
                           {"FolderCount", "2000000000"}}) {
    Store("EDITORPARAMS", "GutColor", "255");
    Store("EDITORPARAMS", "SavePrompt", "0");
    Store("EDITORPARAMS", "Folder0", folder);
    Store("EDITORPARAMS", "FolderCount", "1");
    // The bad value is written last so that it replaces the good count of 1 when the key is
    // FolderCount.
    Store("EDITORPARAMS", bad.Key, bad.Value);
    StartEditor();
    const std::string what = std::string(bad.Key) + "=" + bad.Value;
    EXPECT_EQ(editor->Setts.GutterWidth, 48) << what;
    EXPECT_EQ(editor->ConsolePanel->Height(), 149) << what;
    EXPECT_EQ(editor->FolderPanel->Width(), 169) << what;
    // The stored 255 is pure red, as the lowest byte of a colour holds red. It shows that a good
    // key beside the bad one is still read.
    EXPECT_EQ(editor->Setts.GutterColor, clRed) << what;
    EXPECT_FALSE(editor->Setts.SavePrompt) << what;
    // A negative count gives no folders, while the huge one still gives the single folder that is
    // stored.
    EXPECT_EQ(Roots(), (std::string(bad.Value) == "-3" ? std::vector<std::string>{} : std::vector<std::string>{"ONLY"}))
        << what;
    FreeEditor();
    Free();
    Storage = std::make_unique<TStorage>("Quantrel.ini", 0);
    Storage->OpenSection("EDITORPARAMS", true);
    Storage->CloseSection();
  }
}

TEST_F(EditorFoldersTest, AProgramIsColouredWithItsGutterAndTheTreeShowsItsPictures) {
  StartShown();
  editor->AddFolder(MakeFolder("Pics", {"p.tarn"}));
  // The file's row is displayed only under an open folder, and the open picture is looked for
  // below.
  editor->FileTree->Items().GetFirstNode()->Expand(false);
  Key('N', Ctrl);
  SetText("program Colours;\n(* a comment *)\nbegin\n  Write('text', 42)\nend.");
  ActiveEditor().Invalidate();
  ProcessEverything();
  TTarnEditor& source = ActiveEditor();
  const CountedPtr<TGdiBitmap> image = RenderWindow(source.Handle());
  TRect window;
  GetWindowRect(source.Handle(), window);
  // The image starts at the window's corner, frame included, so client positions are shifted by
  // this origin.
  const TPoint origin{source.ClientOrigin().X - window.Left, source.ClientOrigin().Y - window.Top};
  const TRect gutter = Bounds(origin.X, origin.Y, 48, source.CellHeight() * 5);
  const TColor gutterColor = ColorToRGB(clBtnFace);
  // The floor of 480 pixels is far below the gutter's area, leaving room for the line numbers
  // drawn on it.
  EXPECT_GT(CountPixels(*image, gutter, gutterColor), 48 * 10) << "a 48-pixel gutter";
  // Left of the gutter's edge line.
  const TRect numbers = InkBounds(*image, Bounds(origin.X, origin.Y, 46, gutter.Height()), gutterColor);
  ASSERT_FALSE(IsRectEmpty(numbers)) << "line numbers";
  EXPECT_LE(numbers.Right, origin.X + 40) << "right-aligned 8 pixels left of the gutter's edge";
  TSymAttrs& attrs = editor->Syntax->Attrs();
  const TRect text = Bounds(origin.X + 48, origin.Y, source.ClientWidth() - 48, source.CellHeight() * 5);
  for (const TSymAttr* attr : {&attrs.Comments(), &attrs.Strings()})
    EXPECT_GT(CountPixels(*image, text, ColorToRGB(attr->Color)), 5) << attr->Name();

  TTreeView& tree = *editor->FileTree;
  auto grab = std::make_unique<TBitmap>(tree.ClientWidth(), tree.ClientHeight(), pf32bit);
  // The tree paints its client area straight into the bitmap, so the rows' rectangles fit without
  // a shift.
  tree.Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(grab->Canvas().Handle()), PRF_CLIENT);
  const TRect folderRow = tree.Items().GetFirstNode()->DisplayRect(false);
  const TRect fileRow = tree.Items().GetFirstNode()->Item(0)->DisplayRect(false);
  const TColor folderYellow = RGB(0xF8, 0xD0, 0x30);
  const TColor paper = RGB(0xFF, 0xFF, 0xF4);
  EXPECT_GT(CountPixels(*grab->Handle(), folderRow, folderYellow), 20) << "an open folder";
  EXPECT_GT(CountPixels(*grab->Handle(), fileRow, paper), 20) << "a file";
  // No folder yellow in the file's row shows that the two rows carry different pictures.
  EXPECT_EQ(CountPixels(*grab->Handle(), fileRow, folderYellow), 0);
}

}  // namespace
