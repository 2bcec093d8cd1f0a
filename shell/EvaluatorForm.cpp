/*
 * Builds the evaluator window and connects its tree, its parameter list and its check boxes. The
 * constructor makes the controls, reads the settings, attaches the handlers and registers the data
 * client last; the client's refresh then fills the tree through the Add...Node methods. Choosing a
 * node passes its routine or constant to EdList, which does the evaluating. The destructor cuts
 * the client and the tree's handlers off before it deletes EdList, because both lead to it.
 */
#include "shell/EvaluatorForm.h"

#include "Edits/EdList.h"
#include "engine/Func.h"
#include "engine/MessageChannel.h"
#include "engine/Proc.h"
#include "engine/Var.h"
#include "runtime/AsciiCase.h"
#include "runtime/Help.h"
#include "runtime/Storage.h"
#include "shell/ActionBars.h"
#include "shell/EvalerInt.h"
#include "shell/MainForm.h"
#include "shell/SelectionHook.h"
#include "shell/XpmPicture.h"
#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/SpeedButton.h"
#include "toolkit/controls/Splitter.h"
#include "toolkit/controls/TreeView.h"
#include "toolkit/gdi/Bitmap.h"

// The pictures, drawn by tools/draw-images.py.
#include "resources/images/Evaluator.xpm"

TEvaluatorForm* EvaluatorForm = nullptr;

namespace {

constexpr const char* FormSection = "EVALFORM";
constexpr const char* ParamsSection = "EVALPARAMS";
const TRect Designed = Bounds(260, 180, 531, 353);
constexpr int TreeWidth = 185;
constexpr int SettingsHeight = 32;
constexpr int ButtonWidth = 89;
constexpr int ButtonHeight = 25;
constexpr int ButtonMargin = 8;

}  // namespace

TEvaluatorForm::TEvaluatorForm(TComponent* owner, const TEdHost& host, TAction* toggle)
    : TToolForm(owner, FormSection, toggle, Designed, {MinWidth, MinHeight}) {
  SetCaption(" Evaluator");
  TBitmap pictures;
  DecodeXpm(EvaluatorPictures, pictures);
  Images.Add(pictures, nullptr);
  // The actions come before the settings panel, whose button takes actEvaluate, and pnlMain comes
  // before the tree and the list, which are placed on it.
  CreateActions();
  CreateSettingsPanel();
  pnlMain = new TPanel(this);
  pnlMain->SetParent(this);
  pnlMain->SetAlign(alClient);
  pnlMain->SetBevelOuter(bvNone);
  CreateTree();
  pnlEdList = new TPanel(this);
  pnlEdList->SetParent(pnlMain);
  pnlEdList->SetAlign(alClient);
  pnlEdList->SetBevelOuter(bvNone);
  pnlEdList->DoubleBuffered = true;
  EdList = new TEdList(pnlEdList, host);
  EdList->SetParent(pnlEdList);
  EdList->SetAlign(alClient);
  // Read before the click handlers are attached: a click on chkInterfaced runs actRefresh, which
  // calls through DataClient, and that is still nil here.
  ReadSettings();
  chkAuto->OnClick = [this](TObject*) { EdList->Auto = chkAuto->Checked(); };
  chkClear->OnClick = [this](TObject*) { EdList->ClearConsole = chkClear->Checked(); };
  // The filter works while nodes are added, not while they are shown, so a change of this box
  // needs the whole tree built again.
  chkInterfaced->OnClick = [this](TObject*) { actRefresh->Execute(); };
  OnCanResize = [this](TObject*, int& width, int& height, bool& resize) { FormCanResize(width, height, resize); };
  AfterSelectionSync = [this] { Reevaluate(); };
  // Has to stay last, since the refresh it runs uses the tree, EdList and chkInterfaced.
  RegisterClient(*host.Engine);
}

TEvaluatorForm::~TEvaluatorForm() {
  AfterSelectionSync = nullptr;
  // DataClient is held as the interface, so it is cast back to reach Forget. This must happen
  // before the window gives up its pointer in the next step.
  static_cast<TEvalerInt*>(DataClient.get())->Forget();
  DataClient = nullptr;
  // The tree is still there while EdList is deleted, and its OnChange handler uses EdList.
  FuncTree->OnChange = nullptr;
  FuncTree->OnCustomDrawItem = nullptr;
  delete EdList;
  EdList = nullptr;
  // Within the destructor the virtual call still reaches this class's version, and the check boxes
  // it reads still exist.
  WriteIgnoringFailure([this] { SaveEverySetting(); });
  if (EvaluatorForm == this) EvaluatorForm = nullptr;
}

void TEvaluatorForm::SaveEverySetting() {
  WriteParams();
  TToolForm::SaveEverySetting();
}

void TEvaluatorForm::CreateActions() {
  ActionList = new TActionList(this);
  ActionList->Images = &Images;
  actRefresh = MakeAction(this, ActionList, {"&Refresh"});
  actEvaluate = MakeAction(this, ActionList, {"&Evaluate", "", "F9", eiEvaluate});
  actHelp = MakeAction(this, ActionList, {"&Help", "", "F1"});
  // Calls the client directly, without going through the engine. Update does not look at the code
  // it gets and rebuilds the tree in every case.
  actRefresh->OnExecute = [this](TObject*) { DataClient->Update(dcEverything); };
  actEvaluate->OnExecute = [this](TObject*) { EdList->Evaluate(); };
  actEvaluate->OnUpdate = [this](TObject*) { actEvaluateUpdate(); };
  actHelp->OnExecute = [](TObject*) { ShowHelp("a1_02_11.htm"); };
}

void TEvaluatorForm::CreateSettingsPanel() {
  pnlSetts = new TPanel(this);
  pnlSetts->SetParent(this);
  pnlSetts->SetAlign(alBottom);
  pnlSetts->SetHeight(SettingsHeight);
  pnlSetts->ShowHint = true;
  const auto box = [this](const char* caption, const char* hint, int left, int width) {
    auto* check = new TCheckBox(this);
    check->SetParent(pnlSetts);
    check->SetCaption(caption);
    check->Hint = hint;
    check->SetBounds(left, 8, width, 17);
    return check;
  };
  chkInterfaced = box("Interfaced", " Show only interfaced routines ", 8, 84);
  chkClear = box("Clear console", " Clear console on evaluation ", 100, 100);
  chkAuto = box("Automatic", " Automatic evaluation when parameter is modified ", 208, 88);
  Button = new TSpeedButton(this);
  Button->SetParent(pnlSetts);
  // The top is (32 - 25) / 2 = 3; the left of 0 is provisional until pnlSettsResize sets it.
  Button->SetBounds(0, (SettingsHeight - ButtonHeight) / 2, ButtonWidth, ButtonHeight);
  Button->SetLayout(blGlyphRight);
  Button->SetAction(actEvaluate);
  pnlSetts->OnResize = [this](TObject*) { pnlSettsResize(); };
  pnlSettsResize();
}

void TEvaluatorForm::CreateTree() {
  FuncTree = new TTreeView(this);
  FuncTree->SetParent(pnlMain);
  FuncTree->SetAlign(alLeft);
  FuncTree->SetWidth(TreeWidth);
  FuncTree->SetHotTrack(true);
  FuncTree->SetReadOnly(true);
  FuncTree->SetIndent(19);
  FuncTree->SetImages(&Images);
  FuncTree->OnChange = [this](TObject*, TTreeNode* node) { FuncTreeChange(node); };
  // This handler and the next set a library picture without looking at the node, so they rely on
  // only libraries having children.
  FuncTree->OnExpanding = [](TObject*, TTreeNode* node, bool&) {
    node->SetImageIndex(eiLibraryExpanded);
    node->SetSelectedIndex(eiLibraryExpanded);
  };
  FuncTree->OnCollapsing = [](TObject*, TTreeNode* node, bool&) {
    node->SetImageIndex(eiLibrary);
    node->SetSelectedIndex(eiLibrary);
  };
  FuncTree->OnCustomDrawItem = [this](TObject*, TTreeNode* node, TCustomDrawState, bool&) {
    FuncTreeCustomDrawItem(node);
  };
  Splitter = new TSplitter(this);
  Splitter->SetParent(pnlMain);
  // Placed at the tree's right edge, x = 185, before it is aligned, so that it docks to the right
  // of the tree and not to the left.
  Splitter->SetBounds(TreeWidth, 0, 4, pnlMain->Height());
  Splitter->SetAlign(alLeft);
  Splitter->MinSize = 128;
  Splitter->AutoSnap = false;
}

void TEvaluatorForm::ReadSettings() {
  Storage->OpenSection(ParamsSection, false);
  TSectionCloser closer(*Storage);
  chkAuto->SetChecked(Storage->ReadBool("Auto", true));
  chkClear->SetChecked(Storage->ReadBool("Clear", false));
  chkInterfaced->SetChecked(Storage->ReadBool("Interfaced", true));
  // Copied by hand because the click handlers that normally pass these flags on are not attached
  // yet.
  EdList->Auto = chkAuto->Checked();
  EdList->ClearConsole = chkClear->Checked();
}

void TEvaluatorForm::WriteParams() {
  Storage->OpenSection(ParamsSection, true);
  TSectionCloser closer(*Storage);
  Storage->WriteBool("Auto", chkAuto->Checked());
  Storage->WriteBool("Clear", chkClear->Checked());
  Storage->WriteBool("Interfaced", chkInterfaced->Checked());
}

// DataClient is set before the engine is asked, as the refresh calls through it. When the engine
// refuses, the tree stays empty but DataClient stays set, which the destructor needs: it calls
// Forget without a check.
void TEvaluatorForm::RegisterClient(ITarnscript& engine) {
  DataClient = MakeCounted<TEvalerInt>(*this, engine);
  if (engine.AddDataClient(DataClient))
    actRefresh->Execute();
  else
    WriteMessage("Failed to initialize evaluator form", lkError, 0);
}

// The Clear callback holds main by reference, so main has to outlive whoever keeps the host.
TEdHost EvaluatorHost(TMainForm& main) {
  return {main.Engine, main.Syntax.get(), [&main] { main.actClear->Execute(); }};
}

void TEvaluatorForm::Reevaluate() {
  if (Visible() && EdList->Auto) EdList->Evaluate();
}

// Walks the root nodes only, so a routine of the same name cannot match. Without a match nothing
// changes.
void TEvaluatorForm::SelectLibrary(const std::string& name) {
  for (TTreeNode* node = FuncTree->Items().GetFirstNode(); node; node = node->getNextSibling())
    if (SameAsciiText(node->Text(), name)) {
      node->Expand(false);
      return;
    }
}

// ---------------------------------------------------------------- the tree

// The list lets go of the routine first: the nodes' routines may be gone.
void TEvaluatorForm::ClearRoutineTree() {
  EdList->SetRoutine(nullptr);
  // Clearing can report a change of selection; the flag makes FuncTreeChange ignore it, so that no
  // routine that is already gone reaches EdList.
  clearingTree_ = true;
  FuncTree->Items().Clear();
  clearingTree_ = false;
  // Nodes are then added unsorted, and Update sorts them once after the last one.
  FuncTree->SetSortType(stNone);
}

TTreeNode* TEvaluatorForm::AddLibraryNode(const std::string& name) {
  return AddItemNode(nullptr, name, nullptr, eiLibrary);
}

// With "Interfaced" on, only the interfaced script routines.
TTreeNode* TEvaluatorForm::AddRoutineNode(TTreeNode* parent, TFunc* routine) {
  // A routine without a result kind is a procedure. One that is no TProc counts as not interfaced,
  // so it is left out while the box is checked.
  const bool function = routine->ResultKind() != nullptr;
  const auto* proc = dynamic_cast<const TProc*>(routine);
  const bool interfaced = proc && proc->Interfaced();
  if (chkInterfaced->Checked() && !interfaced) return nullptr;
  const int image = interfaced ? (function ? eiInterfacedFunction : eiInterfacedProcedure)
                               : (function ? eiFunction : eiProcedure);
  // Converted to THashNode before it becomes an untyped pointer, because FuncTreeChange reads it
  // back as exactly that type; a TFunc pointer stored directly could have another address.
  return AddItemNode(parent, routine->Name(), static_cast<THashNode*>(routine), image);
}

// With "Interfaced" on, only the parameter constants.
TTreeNode* TEvaluatorForm::AddConstantNode(TTreeNode* parent, TVar* variable) {
  const bool parameter = dynamic_cast<TParamVar*>(variable) != nullptr;
  if (chkInterfaced->Checked() && !parameter) return nullptr;
  return AddItemNode(parent, variable->Name(), static_cast<THashNode*>(variable),
                     parameter ? eiParameterConstant : eiConstant);
}

// A node's data is the THashNode of its routine or constant; a library's is nil.
TTreeNode* TEvaluatorForm::AddItemNode(TTreeNode* parent, const std::string& name, void* item, int image) {
  TTreeNode* node = FuncTree->Items().AddChildObject(parent, DisplayName(name), item);
  node->SetImageIndex(image);
  node->SetSelectedIndex(image);
  return node;
}

// A library empties the list, a routine or constant is shown in it, and a child without data
// leaves the list as it is.
void TEvaluatorForm::FuncTreeChange(TTreeNode* node) {
  if (clearingTree_ || !node) return;
  if (!node->Parent())
    EdList->SetRoutine(nullptr);
  else if (node->Data)
    EdList->SetRoutine(static_cast<THashNode*>(node->Data));
}

void TEvaluatorForm::FuncTreeCustomDrawItem(TTreeNode* node) {
  // The plain style is set explicitly too, as the bold of a library drawn before could otherwise
  // carry over.
  FuncTree->Canvas().Font().SetStyle(node->Parent() ? 0 : fsBold);
}

// ---------------------------------------------------------------- actions and layout

// The idle pass is also where what waited for a run to end is done.
void TEvaluatorForm::actEvaluateUpdate() {
  // Done before the test below, so that CanEvaluate is asked about the state after the catching
  // up.
  EdList->CatchUp();
  actEvaluate->SetEnabled(EdList->CanEvaluate() && !chkAuto->Checked());
}

void TEvaluatorForm::pnlSettsResize() {
  // Keeps the button at the right edge: in a panel 531 wide it goes to 531 - 89 - 8 = 434.
  Button->SetLeft(pnlSetts->ClientWidth() - ButtonWidth - ButtonMargin);
}

// Refused, not clamped: the window keeps its size.
void TEvaluatorForm::FormCanResize(int newWidth, int newHeight, bool& resize) {
  // The limits themselves are allowed: 400 by 200 passes, 399 by 300 is refused. resize is never
  // set to true here, so a refusal made earlier stands.
  if (newWidth < MinWidth || newHeight < MinHeight) resize = false;
}
