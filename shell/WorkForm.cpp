/*
 * Builds the workspace window and keeps its lists in step with the engine. A change reaches
 * EngineChanged, which clears and refills the lists by having the subscriber enumerate the engine;
 * the items come back one at a time through AddVarNode and AddLibraryEntry. The tree and the
 * matrix editor tabs are tied together: clearing rows makes the tabs forget theirs, and a rebuild
 * ends by matching them again. treeCurrent_ carries a rebuild missed while hidden over to the next
 * FormShow. The destructor undoes the links to editors, status handler and subscriber before the
 * controls go.
 */
#include "shell/WorkForm.h"

#include <algorithm>
#include <cmath>

#include "engine/Lib.h"
#include "libraries/WorkStatus.h"
#include "runtime/HeapUsage.h"
#include "runtime/Storage.h"
#include "shell/AddVarDlg.h"
#include "shell/MatEdit.h"
#include "shell/WorkInt.h"
#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/CoolBar.h"
#include "toolkit/controls/Dialogs.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/Splitter.h"
#include "toolkit/controls/StatusBar.h"
#include "toolkit/controls/ToolBar.h"
#include "treeview/DTHeader.h"
#include "treeview/DataStringTree.h"

TWorkForm* WorkForm = nullptr;

namespace {

constexpr const char* SectionName = "WORKFORM";
const TRect DesignBounds = Bounds(196, 128, 725, 442);
// Used twice in CreatePanels, as the panel's width and as the splitter's left edge, so that the
// two start side by side.
constexpr int TreeWidth = 401;
constexpr const char* VariableFilter = "Variable File (*.xvar)|*.xvar|All Files (*.*)|*.*";
constexpr const char* WorkspaceFilter = "Workspace Files (*.xws)|*.xws|All Files (*.*)|*.*";

constexpr std::uint64_t KiloByte = 1024;
constexpr std::uint64_t MegaByte = 1024 * 1024;

// Hundredths written as FloatToStr writes them: no trailing zeros, no point for a whole number.
std::string HundredthsText(std::uint64_t hundredths) {
  // The tens digit is written even when it is 0, otherwise 105 would read as 1.5. So 105 gives
  // "1.05", 150 gives "1.5" and 200 gives "2".
  std::string text = std::to_string(hundredths / 100);
  const std::uint64_t fraction = hundredths % 100;
  if (fraction == 0) return text;
  text += '.';
  text += static_cast<char>('0' + fraction / 10);
  if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  return text;
}

// Round(bytes x 100 / unit), halves to even.
std::uint64_t HundredthsOf(std::uint64_t bytes, std::uint64_t unit) {
  // Multiplying in long double keeps a large byte count from overflowing. The halves rule comes
  // from nearbyint under the default rounding mode: 1152 bytes in KB are 112.5 hundredths and
  // become 112, while 1408 bytes are 137.5 and become 138.
  return static_cast<std::uint64_t>(std::nearbyint(static_cast<long double>(bytes) * 100 / unit));
}

// Ends the tree's update also when a rebuild fails half-way.
class TTreeUpdate {
public:
  explicit TTreeUpdate(TBaseDataTree& tree) : tree_(tree) { tree_.BeginUpdate(); }
  ~TTreeUpdate() { tree_.EndUpdate(); }
  TTreeUpdate(const TTreeUpdate&) = delete;
  TTreeUpdate& operator=(const TTreeUpdate&) = delete;

private:
  TBaseDataTree& tree_;
};

}  // namespace

// Each limit still belongs to the smaller unit: 1024 gives "1024 B", 1025 gives "1 KB", 1048576
// gives "1024 KB" and 1048577 gives "1 MB".
std::string HeapStatusText(std::uint64_t bytes) {
  std::string amount;
  if (bytes <= KiloByte)
    amount = std::to_string(bytes) + " B";
  else if (bytes > MegaByte)
    amount = HundredthsText(HundredthsOf(bytes, MegaByte)) + " MB";
  else
    amount = HundredthsText(HundredthsOf(bytes, KiloByte)) + " KB";
  return " Allocated : " + amount;
}

TWorkForm::TWorkForm(TComponent* owner, CountedPtr<ITarnscript> engine, TAction* toggle)
    : TToolForm(owner, SectionName, toggle, DesignBounds, {MinWidth, MinHeight}), Engine(std::move(engine)) {
  SetCaption(" Workspace");
  Font().SetName("MS Sans Serif");
  Font().SetHeight(-11);
  ShowHint = true;
  // The order of these calls matters. Menus and bars are filled with the actions and take their
  // image list, CreatePanels hands LibMenu to the library list, and CreateBars fills the tool bars
  // that CreatePanels has made.
  CreateActions();
  CreateMenus();
  CreatePanels();
  CreateBars();
  CreateDialogs();
  KeepOwnKeys([this](TStorage& storage) { ReadOwnKeys(storage); },
              [this](TStorage& storage) { WriteOwnKeys(storage); });
  // One object held twice: workInt_ reaches its Form and Enumerate, DataClient is the interface
  // the engine and the Refresh action use. It subscribes after the controls are made, since a
  // notice ends in the tree, the library list and the status bar.
  workInt_ = MakeCounted<TWorkInt>(this);
  DataClient = workInt_;
  Engine->AddDataClient(DataClient);
  SetWorkStatusHandler([this](const std::string& text) { SetStatusText(text); });
  OnShow = [this](TObject*) { FormShow(); };
  OnActivate = [this](TObject*) { FormActivate(); };
}

// The engine keeps the subscriber: from now on it does nothing.
TWorkForm::~TWorkForm() {
  // Comes first because the widths to store are read from the live panel and tree columns.
  WriteSettings();
  // The editors' controls live in the tree and the tabs: they go first.
  VarTree->CancelNodeEdit();
  EditLink = nullptr;
  while (auto* tab = ActiveEditorTab()) CloseEditorTab(tab);
  // The handler holds a bare pointer to this window, so it must not outlast it.
  SetWorkStatusHandler(nullptr);
  workInt_->Form = nullptr;
}

void TWorkForm::CreatePanels() {
  StatusBar = new TStatusBar(this);
  StatusBar->SetParent(this);
  StatusBar->SetAlign(alBottom);
  // Panel 0 shows the heap in use, panel 1 the importers' line; both are addressed by these
  // indexes.
  for (int width : {128, 256}) StatusBar->Panels().Add().SetWidth(width);
  pnlLeft = new TPanel(this);
  pnlLeft->SetParent(this);
  pnlLeft->SetBevelOuter(bvNone);
  pnlLeft->SetBounds(0, 0, TreeWidth, ClientHeight());
  pnlLeft->SetAlign(alLeft);
  Splitter = new TSplitter(this);
  Splitter->SetParent(this);
  Splitter->SetBounds(TreeWidth, 0, 4, ClientHeight());
  Splitter->SetAlign(alLeft);
  // Also the lower limit that BoundedTreeWidth applies to a stored width.
  Splitter->MinSize = 200;
  Splitter->AutoSnap = false;
  pnlMain = new TPanel(this);
  pnlMain->SetParent(this);
  pnlMain->SetBevelOuter(bvNone);
  pnlMain->SetAlign(alClient);
  MainPages = new TPageControl(this);
  MainPages->SetParent(pnlMain);
  MainPages->SetAlign(alClient);
  LeftPages = new TPageControl(this);
  LeftPages->SetParent(pnlLeft);
  LeftPages->SetAlign(alClient);
  CreateVariablesPage();
  CreateLibrariesPage();
  LeftPages->SetActivePage(TabSheet1);
}

void TWorkForm::CreateVariablesPage() {
  TabSheet1 = new TTabSheet(this);
  TabSheet1->SetPageControl(LeftPages);
  TabSheet1->SetCaption(" Variables ");
  VarCoolBar = new TCoolBar(this);
  VarCoolBar->SetParent(TabSheet1);
  VarCoolBar->SetAlign(alTop);
  VarCoolBar->SetAutoSize(true);
  VarTools = new TToolBar(this);
  VarTools->SetParent(VarCoolBar);
  CreateVarTree();
}

void TWorkForm::CreateLibrariesPage() {
  TabSheet2 = new TTabSheet(this);
  TabSheet2->SetPageControl(LeftPages);
  TabSheet2->SetCaption(" Libraries ");
  LibTools = new TToolBar(this);
  LibTools->SetParent(TabSheet2);
  LibTools->SetAlign(alTop);
  LibList = new TListBox(this);
  LibList->SetParent(TabSheet2);
  LibList->SetAlign(alClient);
  LibList->SetParentFont(false);
  LibList->Font().SetName("Courier New");
  LibList->Font().SetHeight(-13);
  LibList->SetItemHeight(16);
  LibList->SetPopupMenu(LibMenu);
}

void TWorkForm::CreateDialogs() {
  // Being generic, it returns each dialog under its own type, so open and save dialogs share it
  // without casts.
  const auto make = [](auto* dialog, const char* title, const char* filter, const char* defaultExt) {
    dialog->Title = title;
    dialog->Filter = filter;
    dialog->DefaultExt = defaultExt;
    return dialog;
  };
  OpenLib = make(new TOpenDialog(this), "Load Library", "Tarnscript Files (*.tarn;*.tarl)|*.tarn;*.tarl", "");
  OpenVar = make(new TOpenDialog(this), " Load Variable", VariableFilter, "");
  SaveVar = make(new TSaveDialog(this), "Save Variable", VariableFilter, ".xvar");
  OpenWork = make(new TOpenDialog(this), "Load Workspace", WorkspaceFilter, "");
  SaveWork = make(new TSaveDialog(this), "Save Workspace", WorkspaceFilter, ".xws");
  for (TSaveDialog* dialog : {SaveVar, SaveWork}) dialog->Options |= ofOverwritePrompt;
}

// ---------------------------------------------------------------- settings and lifecycle

// The tree keeps the splitter's smallest size and leaves the splitter inside the window.
int TWorkForm::BoundedTreeWidth(std::int64_t width) {
  // The width stays 64-bit until it is bounded, so an outsized stored number cannot wrap when cast
  // to int. With 700 of client width and a splitter of 4, 900 becomes 696 and 50 becomes 200. The
  // minimum is applied last and wins when the window is too narrow for both.
  const std::int64_t widest = ClientWidth() - Splitter->Width();
  return static_cast<int>(std::max<std::int64_t>(Splitter->MinSize, std::min(width, widest)));
}

void TWorkForm::ReadOwnKeys(TStorage& storage) {
  pnlLeft->SetWidth(BoundedTreeWidth(storage.ReadInteger("TreeWidth", pnlLeft->Width())));
  TDataTreeColumns& columns = VarTree->Header().Columns();
  // Widths are stored by column index (DTREE_0, DTREE_1 and so on), so renumbering the columns
  // would hand them each other's widths.
  for (TColumnIndex i = 0; i < columns.Count(); ++i) {
    TDataTreeColumn& column = columns.ColumnAt(i);
    column.SetWidth(static_cast<int>(storage.ReadInteger("DTREE_" + std::to_string(i), column.Width())));
  }
}

void TWorkForm::WriteOwnKeys(TStorage& storage) {
  storage.WriteInteger("TreeWidth", BoundedTreeWidth(pnlLeft->Width()));
  TDataTreeColumns& columns = VarTree->Header().Columns();
  for (TColumnIndex i = 0; i < columns.Count(); ++i)
    storage.WriteInteger("DTREE_" + std::to_string(i), columns.ColumnAt(i).Width());
}

bool TWorkForm::CanResize(int& newWidth, int& newHeight) {
  // Raised before the base class sees them: 100 x 500 is passed on as 320 x 500.
  newWidth = std::max(newWidth, MinWidth);
  newHeight = std::max(newHeight, MinHeight);
  return TToolForm::CanResize(newWidth, newHeight);
}

// A rebuild put off while the window was hidden happens now.
void TWorkForm::FormShow() {
  // treeCurrent_ starts false, so the first showing fills the tree even if no notice came before.
  if (!treeCurrent_) RebuildVariables();
  UpdateHeapStatus();
}

void TWorkForm::FormActivate() {
  if (!FirstActivation) return;
  // Goes through the Refresh action, which reports dcEverything and so fills the library list as
  // well as the tree. The flag falls only afterwards, so a refresh that throws is tried again at
  // the next activation.
  actRefresh->Execute();
  FirstActivation = false;
}

// ---------------------------------------------------------------- lists

// A hidden window only forgets its rows (which may name variables that are
// about to go) and rebuilds them when it shows.
void TWorkForm::EngineChanged(std::uint8_t what) {
  if (what == dcEverything || what == dcVariables) {
    if (Visible()) {
      RebuildVariables();
    } else {
      treeCurrent_ = false;
      // Counted here too, so that an edit start posted before the rows went carries an outdated
      // number.
      ++rebuilds_;
      if (VarTree->RootNodeCount() > 0) ClearVariableRows();
    }
  }
  // Not put off while hidden, unlike the tree: this pass also supplies the types of the New
  // Variable dialog.
  if (what == dcEverything || what == dcLibraryLoaded || what == 5) RebuildLibraries();
  if (Visible()) UpdateHeapStatus();
}

void TWorkForm::RebuildVariables() {
  treeCurrent_ = true;
  ++rebuilds_;
  ClearVariableRows();
  {
    TTreeUpdate update(*VarTree);
    workInt_->Enumerate(*Engine, 0);
    SortVariables();
  }
  // Runs after the block above has ended the tree's update, when the rows are complete and sorted
  // and the tabs can look for theirs.
  SyncEditorTabs();
}

// The tabs forget their rows with them, until the rebuild finds them new ones.
void TWorkForm::ClearVariableRows() {
  VarTree->Clear();
  ForgetEditorRows();
}

// The list is filled unsorted, in the engine's order, then kept sorted.
void TWorkForm::RebuildLibraries() {
  LibList->Items().Clear();
  LibList->SetSorted(false);
  // The enumeration below refills the dialog's types along with the list, hence the bracket around
  // it; the dialog may not exist yet.
  if (AddVarDlg) AddVarDlg->BeginKinds();
  workInt_->Enumerate(*Engine, 1);
  if (AddVarDlg) AddVarDlg->EndKinds();
  LibList->SetSorted(true);
}

// The libraries loaded from files: every built-in one, Workspace among them, is left out.
void TWorkForm::AddLibraryEntry(TLib* lib) {
  // UnloadLibrary cuts this leading space off with substr(1) to get the name back, so the two must
  // change together.
  if (lib && !lib->BuiltIn()) LibList->Items().Add(" " + lib->Name());
}

void TWorkForm::SetStatusText(const std::string& text) { StatusBar->Panels()[1].SetText(text); }

void TWorkForm::UpdateHeapStatus() { StatusBar->Panels()[0].SetText(HeapStatusText(HeapBytesInUse())); }
