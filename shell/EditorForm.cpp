// The program editor window: its controls, actions, menus and settings.

#include "shell/EditorForm.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "console/Console.h"
#include "console/SrcEdit.h"
#include "console/Syntax.h"
#include "runtime/Help.h"
#include "runtime/Storage.h"
#include "shell/ActionBars.h"
#include "shell/EdSettsForm.h"
#include "shell/Images.h"
#include "shell/MainForm.h"
#include "shell/XpmPicture.h"
#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/CoolBar.h"
#include "toolkit/controls/Dialogs.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/Splitter.h"
#include "toolkit/controls/StatusBar.h"
#include "toolkit/controls/ToolBar.h"
#include "toolkit/controls/TreeView.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/ImageList.h"
#include "toolkit/win/Keys.h"

// The folder tree's pictures, drawn by tools/draw-images.py.
#include "resources/images/FileTree.xpm"

// Set by the first window made and cleared by its destructor. The settings dialog tests it for
// null when its own window is created.
TEditorForm* EditorForm = nullptr;

namespace {

constexpr const char* FormSection = "EDITORFORM";
constexpr const char* ParamsSection = "EDITORPARAMS";
constexpr const char* ColorsSection = "EDITORCOLORS";
const TRect DesignBounds = Bounds(234, 128, 767, 597);
constexpr int DesignConsoleHeight = 149;
constexpr int DesignFolderWidth = 169;
constexpr int DesignGutterWidth = 48;
// The widest gutter the settings dialog offers; ReadSettings refuses a stored width above it.
constexpr int MaxGutterWidth = 80;
constexpr int MinWidth = 320;
constexpr int MinHeight = 200;
constexpr int SplitterSize = 3;
// What a stored pane size leaves of the pane beside it, at least.
constexpr int MinPaneRoom = 30;

// Each row gives the member to fill, the caption, the hint, the shortcut and the picture's index,
// -1 for none. MakeActions makes the actions from these rows; what they do and when they are
// enabled is set in CreateActions.
const TActionSpec<TEditorForm> ActionSpecs[] = {
    {&TEditorForm::actNew, "&Program", " New program ", "Ctrl+N", 0},
    {&TEditorForm::actNewLib, "&Library", " New library ", "Ctrl+L", 10},
    {&TEditorForm::actOpen, "&Open ...", " Open source file ", "Ctrl+O", 1},
    {&TEditorForm::actSave, "Save", " Save source file ", "Ctrl+S", 2},
    {&TEditorForm::actSaveAs, "Save &As ...", "", "", -1},
    {&TEditorForm::actClose, "&Close", "", "Ctrl+F4", -1},
    {&TEditorForm::actExit, "&Hide Editor", "", "", -1},
    {&TEditorForm::actEditUndo, "Undo", " Undo editing ", "Ctrl+Z", 6},
    {&TEditorForm::actEditCut, "Cu&t", " Cut selection to clipboard ", "Ctrl+X", 3},
    {&TEditorForm::actEditCopy, "&Copy", " Copy selection to clipboard ", "Ctrl+C", 4},
    {&TEditorForm::actEditPaste, "&Paste", " Paste text from clipboard ", "Ctrl+V", 5},
    {&TEditorForm::actCopyConsole, "C&opy Console", " Copy console to the clipboard ", "", 4},
    {&TEditorForm::actClearConsole, "C&lear Console", " Clear console ", "", 15},
    {&TEditorForm::actSettings, "&Settings ...", " Settings ", "", 8},
    {&TEditorForm::actRun, "&Execute", " Execute source ", "F9", 7},
    {&TEditorForm::actAbort, "&Abort", " Abort execution ", "Ctrl+F9", 17},
    {&TEditorForm::actHelp, "&Help ...", "", "", 9},
    {&TEditorForm::actAddFolder, "&Add Folder", " Add folder to the Folders ", "", 12},
    {&TEditorForm::actDelFolder, "&Remove Folder", " Remove folder from the Folders", "", 15},
    {&TEditorForm::actRefresh, "&Refresh", " Refresh contents of the Folders ", "", 16},
    {&TEditorForm::actFolderOpen, "&Open File", " Open source file ", "", 1},
};

// The folders of the last session's recovery copies, in the order tried:
// "Recovered", then "Recovered2", "Recovered3", ... for copies that went
// to later places.
std::string RecoveredKey(size_t index) { return index == 0 ? "Recovered" : "Recovered" + std::to_string(index + 1); }

// The open section's folders of recovery copies, up to the first key
// missing or empty.
std::vector<std::string> ReadRecoveredFolders() {
  // Needs the section open. The number of folders found so far names the next key: with none it is
  // "Recovered", with one "Recovered2". An empty value ends the list just as a missing key does,
  // so writing empty strings is enough to forget it.
  std::vector<std::string> folders;
  for (;;) {
    std::string folder = Storage->ReadString(RecoveredKey(folders.size()), "");
    if (folder.empty()) return folders;
    folders.push_back(std::move(folder));
  }
}

TMenuItem* AddItem(TComponent* owner, TMenuItem& parent, const std::string& caption) {
  auto* item = new TMenuItem(owner);
  item->SetCaption(caption);
  parent.Add(item);
  return item;
}

// A null action stands for a separator line. An action member that was not made yet would
// therefore silently turn into a separator, so CreateActions has to run before the menus are
// built.
void AddItems(TComponent* owner, TMenuItem& parent, std::initializer_list<TAction*> actions) {
  for (TAction* action : actions) {
    if (action) {
      auto* item = new TMenuItem(owner);
      item->SetAction(action);
      parent.Add(item);
    } else {
      AddItem(owner, parent, "-");
    }
  }
}

// A null action gives a separator, which is a button of the bar too and counts in the bar's button
// indexes.
void AddButtons(TComponent* owner, TToolBar& bar, std::initializer_list<TAction*> actions) {
  for (TAction* action : actions) {
    auto* button = new TToolButton(owner);
    if (action)
      button->SetAction(action);
    else
      button->SetStyle(tbsSeparator);
    button->SetParent(&bar);
  }
}

// The bounds are set before the alignment, which then keeps just the size it leaves free: the
// width of a panel at the left, the height of one at the bottom. The other numbers callers pass
// are provisional.
TPanel* MakePanel(TComponent* owner, TWinControl& parent, TAlign align, const TRect& bounds) {
  auto* panel = new TPanel(owner);
  panel->SetBevelOuter(bvNone);
  panel->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  panel->SetParent(&parent);
  panel->SetAlign(align);
  return panel;
}

}  // namespace

// The main window must exist, as the initializers already read its actEditor and its Engine. The
// order of the calls matters: the menus and bars list the actions, the panels take TabPopup and
// the tool bar takes NewMenu, the tree and the console are placed on the panels, and ReadSettings
// comes after them because it sizes the panes and adds the stored folders.
TEditorForm::TEditorForm(TComponent* owner)
    : TToolForm(owner, FormSection, MainForm->actEditor, DesignBounds, {MinWidth, MinHeight}),
      Engine(MainForm->Engine) {
  if (!EditorForm) EditorForm = this;
  SetCaption(" Tarnscript Editor");
  ShowHint = true;
  Syntax = std::make_unique<TSyntax>();
  Syntax->Classifier = MainForm->Syntax->Classifier;
  Syntax->Attrs().LoadFromStorage(ColorsSection);
  CreateActions();
  CreateMenus();
  CreatePanels();
  CreateToolBars();
  CreateFolderTree();
  CreateConsole();
  CreateDialogs();
  ReadSettings();
  OnCanResize = [this](TObject*, int& width, int& height, bool&) { FormCanResize(width, height); };
}

TEditorForm::~TEditorForm() {
  // Saved first, while the tabs, the panes and the folder list that the settings are taken from
  // still exist.
  WriteIgnoringFailure([this] { SaveEverySetting(); });
  // The engine outlives this window's console, so it must not go on pointing to it. It is handed
  // the main window's console, or none if there is no main window, but only when it still uses
  // this one.
  if (Engine->GetConsole() == Console->ConsoleIntf) Engine->SetConsole(MainForm ? MainForm->GetConsoleIntf() : nullptr);
  // The callback holds this object, so it is dropped before the base class takes the window down.
  OnCanResize = nullptr;
  // The editors and the tree use the syntax and the pictures freed with this object.
  while (PageControl->PageCount() > 0) delete PageControl->Pages(0);
  FileTree->SetImages(nullptr);
  if (EditorForm == this) EditorForm = nullptr;
}

// ---------------------------------------------------------------- making the window

void TEditorForm::CreateActions() {
  ActionList = new TActionList(this);
  // Without the Images object the list has no pictures. The menus take theirs from
  // ActionList->Images and follow.
  ActionList->Images = Images ? &Images->SNorm : nullptr;
  MakeActions(*this, ActionList, ActionSpecs);
  // Looks the editor up at every call, since the active tab changes, and gives null when no tab is
  // open. The handlers of the edit actions use the result without a test and rely on the
  // EnableWhen condition beside them, so the two must be kept together.
  const auto editor = [this] { return ActiveEdit() ? ActiveEdit()->Editor() : nullptr; };
  OnExecute(actNew, [this] { NewText(UntitledCount, "Untitled", "program"); });
  // The status bar follows every idle update; the New action, always enabled, carries it.
  actNew->OnUpdate = [this](TObject*) { UpdateStatus(); };
  OnExecute(actNewLib, [this] { NewText(NewLibCount, "NewLib", "library"); });
  OnExecute(actOpen, [this] { Open(); });
  // ActiveTab() is dereferenced untested here and in the Save As handler; the enabling conditions
  // are what demand an open tab.
  OnExecute(actSave, [this] { SaveTab(*ActiveTab()); });
  EnableWhen(actSave, [editor] { return editor() && editor()->Modified; });
  OnExecute(actSaveAs, [this] { SaveTabAs(*ActiveTab()); });
  EnableWhen(actSaveAs, [this] { return HasActiveTab(); });
  OnExecute(actClose, [this] { CloseActiveTab(); });
  EnableWhen(actClose, [this] { return HasActiveTab(); });
  // As the close box: the window hides and is not reopened at the next start.
  OnExecute(actExit, [this] { Perform(WM_CLOSE, 0, 0); });
  OnExecute(actEditUndo, [editor] { editor()->UndoList().Undo(); });
  EnableWhen(actEditUndo, [editor] { return editor() && editor()->UndoList().CanUndo(); });
  OnExecute(actEditCut, [editor] { editor()->ClipboardCut(); });
  EnableWhen(actEditCut, [editor] { return editor() && editor()->CanCut(); });
  OnExecute(actEditCopy, [editor] { editor()->ClipboardCopy(); });
  EnableWhen(actEditCopy, [editor] { return editor() && editor()->CanCopy(); });
  OnExecute(actEditPaste, [editor] { editor()->ClipboardPaste(); });
  EnableWhen(actEditPaste, [editor] { return editor() && editor()->CanPaste(); });
  // Their keys act on the text only while it has them: in the console
  // copy takes its lines, in the folder tree nothing.
  for (TAction* edit : {actEditCut, actEditCopy, actEditPaste})
    edit->ShortCutScope = [editor](const TWinControl& focused) { return &focused == editor(); };
  OnExecute(actCopyConsole, [this] { Console->CopySelection(); });
  EnableWhen(actCopyConsole, [this] { return Console->SelectedCount() > 0; });
  OnExecute(actClearConsole, [this] { Console->Clear(); });
  EnableWhen(actClearConsole, [this] { return Console->LineCount() > 0; });
  OnExecute(actSettings, [this] { ShowSettings(); });
  EnableWhen(actSettings, [] { return EdSettsForm != nullptr; });
  // The settings dialog is made right after this window, so at start-up the action begins
  // disabled, until an update finds the dialog there.
  actSettings->SetEnabled(EdSettsForm != nullptr);
  OnExecute(actRun, [this] { Run(); });
  // Execute needs an idle engine and Abort a running one, so the two are not enabled together.
  EnableWhen(actRun, [this] { return HasActiveTab() && !Engine->IsRunning(); });
  OnExecute(actAbort, [this] { Abort(); });
  EnableWhen(actAbort, [this] { return Engine->IsRunning(); });
  OnExecute(actHelp, [] { ShowHelp("a1_02_04.htm"); });
  OnExecute(actAddFolder, [this] { BrowseAndAddFolder(); });
  OnExecute(actDelFolder, [this] { RemoveFolder(); });
  // The nodes without a parent are the added folders. Removing therefore needs such a node, and
  // opening a file, below, needs one that has a parent.
  EnableWhen(actDelFolder, [this] { return FileTree->Selected() && !FileTree->Selected()->Parent(); });
  OnExecute(actRefresh, [this] { RefreshFolders(); });
  EnableWhen(actRefresh, [this] { return FileTree->Items().Count() > 0; });
  OnExecute(actFolderOpen, [this] { OpenSelectedFile(); });
  EnableWhen(actFolderOpen, [this] { return FileTree->Selected() && FileTree->Selected()->Parent(); });
}

// The main menu, the popups and the tool bar share the same action objects, so a caption, a
// picture or an enabled state set on an action serves all of them.
void TEditorForm::CreateMenus() {
  MainMenu = new TMainMenu(this);
  MainMenu->SetImages(ActionList->Images);
  TMenuItem& bar = MainMenu->Items();
  TMenuItem& file = *AddItem(this, bar, "&File");
  AddItems(this, *AddItem(this, file, "&New"), {actNew, actNewLib});
  AddItems(this, file, {actOpen, actSave, actSaveAs, actClose, nullptr, actExit});
  AddItems(this, *AddItem(this, bar, "&Edit"),
           {actEditUndo, nullptr, actEditCut, actEditCopy, actEditPaste, nullptr, actCopyConsole, actClearConsole,
            nullptr, actSettings});
  AddItems(this, *AddItem(this, bar, "&Source"), {actRun, actAbort});
  AddItems(this, *AddItem(this, bar, "&Help"), {actHelp});
  SetMenu(MainMenu);

  TabPopup = new TPopupMenu(this);
  TabPopup->SetImages(ActionList->Images);
  AddItems(this, TabPopup->Items(), {actClose, nullptr, actEditCopy, actEditPaste, actEditCut, nullptr, actSettings});
  ConsolePopup = new TPopupMenu(this);
  ConsolePopup->SetImages(ActionList->Images);
  AddItems(this, ConsolePopup->Items(), {actCopyConsole, actClearConsole});

  // The New button's menu: a choice also makes it the button's kind.
  NewMenu = new TPopupMenu(this);
  NewMenu->SetImages(ActionList->Images);
  for (TAction* action : {actNew, actNewLib}) {
    TMenuItem* item = AddItem(this, NewMenu->Items(), action->Caption());
    // These items are not linked to the action, because a click must go through ChooseNewKind and
    // not straight to the action. Caption and picture are therefore copied by hand.
    item->SetImageIndex(action->ImageIndex());
    item->OnClick = [this, action](TObject*) { ChooseNewKind(action); };
  }
}

// Aligned in this order: the bars at the top and the bottom, the folder
// pane and its splitter at the left, the tabs above the console.
void TEditorForm::CreatePanels() {
  CoolBar = new TCoolBar(this);
  CoolBar->SetAlign(alTop);
  CoolBar->SetAutoSize(true);
  CoolBar->SetParent(this);
  StatusBar = new TStatusBar(this);
  StatusBar->SetParent(this);
  StatusBar->SetAlign(alBottom);
  for (const auto& [width, alignment] : {std::pair{64, taCenter}, {64, taCenter}, {50, taLeftJustify}}) {
    TStatusPanel& panel = StatusBar->Panels().Add();
    panel.SetWidth(width);
    panel.SetAlignment(alignment);
  }
  FolderPanel = MakePanel(this, *this, alLeft, Bounds(0, 0, DesignFolderWidth, 400));
  FolderSplitter = new TSplitter(this);
  // Starts at the folder panel's right edge, 169, so that the alignment places it after the panel
  // and not before it.
  FolderSplitter->SetBounds(DesignFolderWidth, 0, SplitterSize, 400);
  FolderSplitter->SetParent(this);
  MainPanel = MakePanel(this, *this, alClient, Bounds(DesignFolderWidth + SplitterSize, 0, 500, 400));
  ConsolePanel = MakePanel(this, *MainPanel, alBottom, Bounds(0, 0, 500, DesignConsoleHeight));
  // Above the console, where bottom-aligned controls keep their order.
  ConsoleSplitter = new TSplitter(this);
  ConsoleSplitter->SetAlign(alBottom);
  ConsoleSplitter->SetBounds(0, ConsolePanel->Top() - SplitterSize, 500, SplitterSize);
  ConsoleSplitter->SetParent(MainPanel);
  PageControl = new TPageControl(this);
  PageControl->SetParent(MainPanel);
  PageControl->SetAlign(alClient);
  PageControl->SetPopupMenu(TabPopup);
}

void TEditorForm::CreateToolBars() {
  ToolBar = MakeFlatToolBar(this, *CoolBar);
  AddButtons(this, *ToolBar,
             {actNew, actOpen, actSave, nullptr, actEditCut, actEditCopy, actEditPaste, actEditUndo, nullptr, actRun,
              nullptr});
  NewButton = ToolBar->Buttons(0);
  NewButton->SetStyle(tbsDropDown);
  NewButton->DropdownMenu = NewMenu;
  // The index counts the list above with its separators: actNew is 0, the first separator 3, the
  // second 8 and actRun 9. A button added before actRun shifts this number.
  ExecuteButton = ToolBar->Buttons(9);
}

void TEditorForm::CreateFolderTree() {
  FolderPages = new TPageControl(this);
  FolderPages->SetParent(FolderPanel);
  FolderPages->SetAlign(alClient);
  FoldersPage = new TTabSheet(this);
  FoldersPage->SetCaption("Folders");
  FoldersPage->SetPageControl(FolderPages);
  FolderBar = MakeFlatToolBar(this, *FoldersPage);
  FolderBar->SetAlign(alTop);
  AddButtons(this, *FolderBar, {actAddFolder, actFolderOpen, actRefresh, nullptr, actDelFolder, nullptr});
  TBitmap pictures;
  DecodeXpm(FileTreePictures, pictures);
  treeImages_ = std::make_unique<TImageList>(16, 16);
  treeImages_->Add(pictures, nullptr);
  FileTree = new TTreeView(this);
  FileTree->SetParent(FoldersPage);
  FileTree->SetAlign(alClient);
  FileTree->SetReadOnly(true);
  FileTree->SetSortType(stText);
  FileTree->SetImages(treeImages_.get());
  FileTree->OnExpanding = [this](TObject*, TTreeNode* node, bool&) { ShowFolderState(*node, true); };
  FileTree->OnCollapsing = [this](TObject*, TTreeNode* node, bool&) { ShowFolderState(*node, false); };
  // Goes through the action, so a double click does the same as the button and the menu item.
  FileTree->OnDblClick = [this](TObject*) { actFolderOpen->Execute(); };
}

void TEditorForm::CreateConsole() {
  Console = new TConsole(ConsolePanel);
  Console->SetParent(ConsolePanel);
  Console->SetAlign(alClient);
  // Pictures, look and syntax come from the main window's console, which must therefore exist
  // already.
  Console->SetImages(MainForm->Console->GetImages());
  Console->CopyLookFrom(*MainForm->Console);
  // This is the main window's syntax and not this form's own, so colours taken from the editor's
  // settings dialog leave the console as it is.
  Console->Syntax = MainForm->Syntax.get();
  Console->SetPopupMenu(ConsolePopup);
  // The console's tree takes the keys with a press; the release hands them
  // on, unless they went elsewhere meanwhile: the user may have gone to
  // another window while the menu the release shows was up.
  Console->PassKeysBy();
  Console->Tree->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
    if (Console->Tree->Focused()) HandKeysToText();
  };
}

// After looking at a run's output the user goes on with the program, or,
// with none open, chooses one in the folder tree.
void TEditorForm::HandKeysToText() {
  // The cast gives both branches of the choice one type.
  TWinControl* typingPlace = ActiveEdit() ? static_cast<TWinControl*>(ActiveEdit()->Editor()) : FileTree;
  // Asked first, because a hidden or disabled control cannot take the focus.
  if (typingPlace->CanFocus()) typingPlace->SetFocus();
}

void TEditorForm::CreateDialogs() {
  OpenDialog = new TOpenDialog(this);
  OpenDialog->Filter = "Tarnscript Files (*.tarn)|*.tarn|Pascal Files (*.pas)|*.pas|All Files (*.*)|*.*";
  SaveDialog = new TSaveDialog(this);
  SaveDialog->DefaultExt = ".tarn";
  SaveDialog->Filter = "Tarnscript Source (*.tarn)|*.tarn";
  // Added to the options already set, so that saving over an existing file asks first.
  SaveDialog->Options |= ofOverwritePrompt;
}

// Each stored value that makes no sense falls back to its default alone.
void TEditorForm::ReadSettings() {
  // Set before reading, so that a missing or refused stored width leaves 48.
  Setts.GutterWidth = DesignGutterWidth;
  std::vector<std::string> recovered;
  {
    // The inner block closes this section before TellRecoveredTexts runs, as that opens the same
    // section again. The pane sizes, the folders and the recovery keys are read inside the block
    // because their methods rely on the section being open.
    Storage->OpenSection(ParamsSection, false);
    TSectionCloser closer(*Storage);
    // The present colour, in its stored form, is the default, so a missing value changes nothing.
    Setts.Color = ColorFromStored(Storage->ReadInteger("Color", StoredColor(Setts.Color)));
    Setts.GutterColor = ColorFromStored(Storage->ReadInteger("GutColor", StoredColor(Setts.GutterColor)));
    const std::int64_t gutter = Storage->ReadInteger("GutWidth", Setts.GutterWidth);
    // Takes 0, which is no gutter, up to 80; -8 or 96 keeps 48. The value is narrowed only after
    // the check, so a huge number cannot be cut down to one that looks valid.
    if (gutter >= 0 && gutter <= MaxGutterWidth) Setts.GutterWidth = static_cast<int>(gutter);
    Setts.GutLines = Storage->ReadBool("GutLines", Setts.GutLines);
    Setts.SaveAuto = Storage->ReadBool("SaveAuto", Setts.SaveAuto);
    Setts.SavePrompt = Storage->ReadBool("SavePrompt", Setts.SavePrompt);
    ReadPaneSizes();
    ReadFolders();
    recovered = ReadRecoveredFolders();
  }
  // The examples are added only when no folder came from the storage and NewBuild is set, so a
  // user's own list is left alone.
  if (Folders.empty() && Storage->NewBuild) AddFolder(Storage->AppFolder + "Examples");
  TellRecoveredTexts(recovered);
}

// A size that leaves the pane beside it no room keeps the designed one.
void TEditorForm::ReadPaneSizes() {
  // Lays the window out first, so that the sizes measured below are those of the aligned panes.
  Realign();
  const auto read = [](const char* key, int current, int room) {
    // The present size is the default as well as the fallback. With a client width of 759 the
    // folder pane has 759 - 3 - 30 = 726 pixels of room: a stored 700 is taken, while 800 or -1
    // keeps the designed 169.
    const std::int64_t stored = Storage->ReadInteger(key, current);
    return stored >= 0 && stored <= room ? static_cast<int>(stored) : current;
  };
  const int folderRoom = ClientWidth() - SplitterSize - MinPaneRoom;
  FolderPanel->SetWidth(read("ToolWidth", FolderPanel->Width(), folderRoom));
  MainPanel->Realign();
  const int consoleRoom = MainPanel->ClientHeight() - SplitterSize - MinPaneRoom;
  ConsolePanel->SetHeight(read("ConHeight", ConsolePanel->Height(), consoleRoom));
  Realign();
}

// The count reads no further than the keys present: a removed folder's key
// is there, empty; a count beyond the keys is not believed.
void TEditorForm::ReadFolders() {
  const std::int64_t count = Storage->ReadInteger("FolderCount", 0);
  constexpr const char* Absent = "\n";  // no stored value holds a line break
  for (std::int64_t i = 0; i < count; ++i) {
    // With Absent as the default, a missing key can be told from one stored empty. A stored count
    // of 1000 with three keys stops at the fourth read, and a negative count reads nothing.
    const std::string folder = Storage->ReadString("Folder" + std::to_string(i), Absent);
    if (folder == Absent) break;
    AddFolder(folder);
  }
}

void TEditorForm::WriteParams() {
  {
    // The keys have to match those in ReadSettings, ReadPaneSizes and ReadFolders; one renamed
    // here alone would quietly fall back to its default at the next start.
    Storage->OpenSection(ParamsSection, true);
    TSectionCloser closer(*Storage);
    Storage->WriteInteger("Color", StoredColor(Setts.Color));
    Storage->WriteInteger("GutColor", StoredColor(Setts.GutterColor));
    Storage->WriteInteger("GutWidth", Setts.GutterWidth);
    Storage->WriteBool("GutLines", Setts.GutLines);
    Storage->WriteBool("SaveAuto", Setts.SaveAuto);
    Storage->WriteBool("SavePrompt", Setts.SavePrompt);
    Storage->WriteInteger("ConHeight", ConsolePanel->Height());
    Storage->WriteInteger("ToolWidth", FolderPanel->Width());
    // The count limits what ReadFolders reads, so keys left over from a longer list are not taken
    // up again.
    Storage->WriteInteger("FolderCount", static_cast<std::int64_t>(Folders.size()));
    for (std::size_t i = 0; i < Folders.size(); ++i) Storage->WriteString("Folder" + std::to_string(i), Folders[i]);
    // With no recovery folders nothing is written, and the keys stay empty as TellRecoveredTexts
    // left them.
    for (size_t i = 0; i < recoveryFolders_.size(); ++i) Storage->WriteString(RecoveredKey(i), recoveryFolders_[i]);
  }
  // Comes after the block has closed its section, because the attributes go to a section of their
  // own.
  Syntax->Attrs().SaveToStorage(ColorsSection);
}

void TEditorForm::SaveEverySetting() {
  // The recovery copies go first, because WriteParams stores the folders they went to.
  WriteRecoveryCopies();
  WriteParams();
  TToolForm::SaveEverySetting();
}

// Told at the first start after the session that kept the texts only: the
// keys go at once, so a start after an end that keeps nothing (a kill)
// names no older folder.
void TEditorForm::TellRecoveredTexts(const std::vector<std::string>& folders) {
  if (folders.empty()) return;
  for (const std::string& folder : folders)
    MainForm->Console->AddLine("Unsaved programs of the last session were kept in \"" + folder + "\"", lkWarning, 0);
  // If the clearing fails, the keys stay and the next start tells of the same folders again; the
  // message itself has been given by then.
  WriteIgnoringFailure([&folders] {
    Storage->OpenSection(ParamsSection, false);
    TSectionCloser closer(*Storage);
    // Emptying the keys is enough, as ReadRecoveredFolders stops at the first empty one.
    for (size_t i = 0; i < folders.size(); ++i) Storage->WriteString(RecoveredKey(i), "");
  });
}

void TEditorForm::FormCanResize(int& newWidth, int& newHeight) {
  // The sizes are corrected in place: a wish for 200 by 500 becomes 320 by 500.
  newWidth = std::max(newWidth, MinWidth);
  newHeight = std::max(newHeight, MinHeight);
}

// F1 looks the word at the caret up in the help's keywords.
void TEditorForm::EditorKeyDown(TObject* sender, WORD& key, TShiftState shift) {
  // Takes F1 alone; together with Shift, Ctrl or Alt the key is left as it is. The sender is cast
  // without a test, so this handler may be connected to a TTarnEditor only.
  if (key != VK_F1 || shift != 0) return;
  const std::string word = static_cast<TTarnEditor*>(sender)->WordAtCaret();
  if (!word.empty()) ShowHelpKeyword(word);
  // Zero marks the key as used up, even when there was no word to look up.
  key = 0;
}

void TEditorForm::ShowSettings() {
  // The dialog must exist, which the enabling of actSettings asks for. Both parts are loaded anew
  // at each opening, so whatever a cancelled dialog left in its controls is overwritten and does
  // not reach this window.
  EdSettsForm->SetSymAttrs(Syntax->Attrs());
  EdSettsForm->SetEditorSetts(Setts);
  if (EdSettsForm->ShowModal() == mrOk) TakeSettings();
}

void TEditorForm::TakeSettings() {
  // Assigned into the existing attributes, since the open editors use this Syntax object and would
  // not learn of a new one.
  Syntax->Attrs().Assign(EdSettsForm->GetSymAttrs());
  // This also sets the two profiling options in Params. Nothing is stored yet; WriteParams does
  // that later.
  Setts = EdSettsForm->GetEditorSetts();
  // The open editors are given the new colours and gutter one by one. The cast relies on the pages
  // being source tabs, so no other kind of page may be added to PageControl.
  for (int i = 0; i < PageControl->PageCount(); ++i)
    static_cast<TSrcTab*>(PageControl->Pages(i))->Edit()->Editor()->SetColors(Setts);
}

void TEditorForm::ChooseNewKind(TAction* action) {
  // The button takes the action over before it runs, so a later press of the button itself makes
  // the same kind of text again.
  NewButton->SetAction(action);
  action->Execute();
}
