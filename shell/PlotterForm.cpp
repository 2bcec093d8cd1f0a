/*
 * Builds a plotting program from the fields of a tool window and runs it on the engine. The kind
 * buttons set KindTag, and from it follow the fields that are enabled, the ones IsReady demands
 * and the ones Fields passes on. The action, the edits and the axes box all lead to Plot, which
 * checks, collects the fields, makes the text and has it compiled and run. The expressions of a
 * plot that succeeded enter the history, which the drop-down list offers for each expression row
 * and which is saved with the window's settings.
 */
#include "shell/PlotterForm.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <tuple>

#include "console/XEdit.h"
#include "engine/Expression.h"
#include "engine/Kind.h"
#include "engine/Var.h"
#include "engine/MessageChannel.h"
#include "runtime/AsciiCase.h"
#include "runtime/Exceptions.h"
#include "runtime/Help.h"
#include "runtime/NumberText.h"
#include "runtime/Storage.h"
#include "shell/ActionBars.h"
#include "shell/EditorForm.h"
#include "shell/Images.h"
#include "shell/MainForm.h"
#include "shell/XpmPicture.h"
#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/SpeedButton.h"
#include "toolkit/controls/ToolBar.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/win/Keys.h"

// The kind buttons' pictures, drawn by tools/draw-images.py.
#include "resources/images/Plotter.xpm"

TPlotterForm* PlotterForm = nullptr;

namespace {

constexpr const char* SectionName = "PLOTTERFORM";
const TRect Designed = Bounds(300, 200, 400, 316);
constexpr int FormClientWidth = 392;
constexpr int FormClientHeight = 284;
constexpr int EditHeight = 24;
constexpr int FieldLeft = 66;
constexpr int ExpressionWidth = 290;
constexpr int RangeWidth = 80;
constexpr int PointsWidth = 64;
constexpr int HistListHeight = 128;
constexpr int SmallExecuteImage = 7;
const TColor Pink = RGB(255, 192, 192);

struct TKindSpec {
  const char* Hint;
  const char* FLabel;
  const char* Name;
};

// The order is shared: a row's index is the button's Tag, its picture in the image list and, plus
// 1, its TPlotterKind. A new kind has to take the same place in all of them.
constexpr TKindSpec KindSpecs[] = {
    {" Line ", "F( x )", "Line"},
    {" 2D parametric line ", "X( x )", "2D parametric line"},
    {" 3D parametric line ", "X( x )", "3D parametric line"},
    {" 3D Surface ", "F( x, y )", "3D surface"},
    {" Heights map ", "F( x, y )", "Heights map"},
    {" Contour lines ", "F( x, y )", "Contour lines"},
};

// Relies on the order of the enumerators: pkSurface3D and the kinds after it are functions of x
// and y and need the y range.
bool IsMeshKind(TPlotterKind kind) { return kind >= pkSurface3D; }

// The colour is set along with the state, so that a disabled field blends into the form; code that
// colours an edit later must leave disabled ones alone.
void EnableEdit(TWinControl* edit, bool enabled) {
  edit->SetEnabled(enabled);
  edit->SetColor(enabled ? clWindow : clBtnFace);
}

}  // namespace

TPlotterForm::TPlotterForm(TComponent* owner)
    : TToolForm(owner, SectionName, MainForm->actPlotter, Designed, {Designed.Width(), Designed.Height()}, tsFixed) {
  PlotterForm = this;
  Font().SetName("MS Sans Serif");
  Font().SetHeight(-11);
  SetClientSize(FormClientWidth, FormClientHeight);
  ShowHint = true;
  CreateActions();
  CreateKindBar();
  CreateExpressionRows();
  CreateRangeRows();
  CreateSettingsRow();
  CreateHistoryList();
  KeepOwnKeys([this](TStorage& storage) { ReadHistory(storage); },
              [this](TStorage& storage) { WriteHistory(storage); });
  // Comes last, since it touches controls from all the rows made above.
  UpdateKind();
}

// The history is written with the place, while the list still exists.
TPlotterForm::~TPlotterForm() {
  WriteSettings();
  // The edits still exist after this body, while the form is being taken down; without their
  // handlers they can no longer call Plot on it.
  for (TXEdit* edit : {EditF, EditY, EditZ, EditXMin, EditXMax, EditYMin, EditYMax}) edit->OnExecute = nullptr;
  // Another form may have taken the global pointer meanwhile, and then it stays.
  if (PlotterForm == this) PlotterForm = nullptr;
}

// ---------------------------------------------------------------- making the window

void TPlotterForm::CreateActions() {
  ActionList = new TActionList(this);
  ActionList->Images = Images ? &Images->SNorm : nullptr;
  actExecute = MakeAction(this, ActionList, {" Plot ", " Plot the function ", "F9", SmallExecuteImage});
  actExecute->OnExecute = [this](TObject*) { Plot(); };
  // Readiness is worked out afresh at each update, so no field has to tell the action that it
  // changed.
  actExecute->OnUpdate = [this](TObject*) { actExecute->SetEnabled(IsReady()); };
  actHelp = MakeAction(this, ActionList, {"&Help", "", "F1"});
  actHelp->OnExecute = [](TObject*) { ShowHelp("a1_02_10.htm"); };
}

void TPlotterForm::CreateKindBar() {
  TBitmap pictures;
  DecodeXpm(PlotterPictures, pictures);
  KindImages.Add(pictures, nullptr);
  KindBar = new TToolBar(this);
  KindBar->SetParent(this);
  KindBar->SetAlign(alTop);
  KindBar->SetFlat(true);
  KindBar->SetButtonWidth(45);
  KindBar->SetButtonHeight(44);
  KindBar->SetHeight(48);
  KindBar->SetImages(&KindImages);
  for (int tag = 0; tag < static_cast<int>(std::size(KindSpecs)); ++tag) {
    auto* button = new TToolButton(KindBar);
    button->SetStyle(tbsCheck);
    button->SetGrouped(true);
    button->SetImageIndex(tag);
    button->Tag = tag;
    button->Hint = KindSpecs[tag].Hint;
    button->SetDown(tag == 0);
    button->OnClick = [this, tag](TObject*) { ToolButtonClick(tag); };
    button->SetParent(KindBar);
  }
}

// The edit fills a borderless panel of its own: the panel takes the place on the form, and the
// edit's own position is always 0, 0. Code that needs the edit's place on the form must convert
// coordinates, as HistButtonClick does.
TXEdit* TPlotterForm::MakeEdit(int left, int top, int width) {
  auto* panel = new TPanel(this);
  panel->SetParent(this);
  panel->SetBevelOuter(bvNone);
  panel->SetBounds(left, top, width, EditHeight);
  auto* edit = new TXEdit(panel, false);
  edit->SetBounds(0, 0, width, EditHeight);
  edit->SetPrompt("");
  edit->Syntax = MainForm->Syntax.get();
  edit->PlainColors = false;
  edit->ClearLine = false;
  edit->OnExecute = [this](TObject*, const std::string&) { Plot(); };
  return edit;
}

TLabel* TPlotterForm::MakeLabel(const char* caption, int left, int top) {
  auto* label = new TLabel(this);
  label->SetParent(this);
  label->SetCaption(caption);
  label->SetLeft(left);
  // Callers pass the top of the row; the 5 pixels bring the caption nearer the middle of the 24
  // pixel edit beside it.
  label->SetTop(top + 5);
  return label;
}

TEdit* TPlotterForm::MakePointsEdit(int left, int top) {
  auto* edit = new TEdit(this);
  edit->SetParent(this);
  edit->SetBounds(left, top, PointsWidth, EditHeight);
  edit->OnChange = [this, edit](TObject*) { edtIntChange(edit); };
  edit->OnKeyPress = [this](TObject*, char32_t& key) { edtIntKeyPress(key); };
  edtIntChange(edit);
  return edit;
}

void TPlotterForm::CreateExpressionRows() {
  // Addresses of the members, so that one loop can fill them. Row 1, for example, lies at 56 + 30
  // = 86 and sets txtY and EditY.
  TLabel** labels[] = {&txtX, &txtY, &txtZ};
  TXEdit** edits[] = {&EditF, &EditY, &EditZ};
  const char* captions[] = {"F( x )", "Y( x )", "Z( x )"};
  for (int row = 0; row < 3; ++row) {
    const int top = 56 + row * 30;
    *labels[row] = MakeLabel(captions[row], 8, top);
    *edits[row] = MakeEdit(FieldLeft, top, ExpressionWidth);
    auto* button = new TSpeedButton(this);
    button->SetParent(this);
    button->SetBounds(FieldLeft + ExpressionWidth + 4, top, EditHeight, EditHeight);
    button->SetCaption("...");
    button->Hint = " Expression history ";
    // Tags run from 1 to 3 because HistTag uses 0 for a closed list.
    button->Tag = row + 1;
    button->OnClick = [this, row](TObject*) { HistButtonClick(row + 1); };
    HistButtons[row] = button;
  }
}

void TPlotterForm::CreateRangeRows() {
  const auto range = [this](const char* caption, int left, int top, const char* text) {
    TLabel* label = MakeLabel(caption, left, top);
    TXEdit* edit = MakeEdit(left + 40, top, RangeWidth);
    // The preset is put in before the handler is attached, so making the window does not ask the
    // engine to check it.
    edit->SetSource(text);
    edit->OnChange = [this, edit](TObject*) { edtFloatChange(edit); };
    return std::pair{label, edit};
  };
  constexpr int XTop = 152, YTop = 182;
  // The x labels are not kept, as every kind uses the x range; the y labels below are, because
  // UpdateKind enables and disables them.
  EditXMin = range("x min", 8, XTop, "-1").second;
  EditXMax = range("x max", 136, XTop, "1").second;
  MakeLabel("x points", 264, XTop);
  edtXPnt = MakePointsEdit(FormClientWidth - PointsWidth - 8, XTop);
  std::tie(txtYMin, EditYMin) = range("y min", 8, YTop, "-1");
  std::tie(txtYMax, EditYMax) = range("y max", 136, YTop, "1");
  txtYPnt = MakeLabel("y points", 264, YTop);
  edtYPnt = MakePointsEdit(FormClientWidth - PointsWidth - 8, YTop);
}

void TPlotterForm::CreateSettingsRow() {
  txtAxes = MakeLabel("Axes type", 8, 218);
  cmbAxes = new TComboBox(this);
  cmbAxes->SetParent(this);
  cmbAxes->SetStyle(csDropDownList);
  cmbAxes->SetBounds(FieldLeft, 218, 150, cmbAxes->Height());
  cmbAxes->Hint = " Select graph axes type ";
  // The index of the chosen item goes into the program's fields as AxesType, so the order of these
  // texts carries meaning.
  for (const char* type : {" Linear - Linear", " Linear - Log", " Log - Linear", " Log - Log", " Polar"})
    cmbAxes->Items().Add(type);
  cmbAxes->SetItemIndex(0);
  cmbAxes->OnChange = [this](TObject*) { cmbAxesChange(); };
  const auto box = [this](const char* caption, const char* hint, int left) {
    auto* check = new TCheckBox(this);
    check->SetParent(this);
    check->SetCaption(caption);
    check->Hint = hint;
    check->SetBounds(left, 256, 72, 17);
    return check;
  };
  chkAppend = box(" Append", " Append grpah to the previous one ", 8);
  chkSource = box(" Source", " Generate plotting source in the Editor ", 88);
  PlotButton = new TSpeedButton(this);
  PlotButton->SetParent(this);
  PlotButton->SetBounds(FormClientWidth - 96, 250, 88, 27);
  PlotButton->SetLayout(blGlyphRight);
  PlotButton->SetAction(actExecute);
}

// In front of every control, so that it covers them when shown.
void TPlotterForm::CreateHistoryList() {
  HistList = new TListBox(this);
  HistList->SetParent(this);
  HistList->SetVisible(false);
  HistList->OnClick = [this](TObject*) { HistListClick(); };
  HistList->OnKeyDown = [this](TObject*, WORD& key, TShiftState) { HistListKeyDown(key); };
  HistList->OnExit = [this](TObject*) { HistListExit(); };
  HistList->BringToFront();
}

// ---------------------------------------------------------------- checks

bool TPlotterForm::IsRealExpr(const std::string& text) {
  if (text.empty()) return false;
  // The expression is parsed only for this test and freed on return; nothing is evaluated.
  std::unique_ptr<TExpression> tree = MainForm->Engine->ParseExpression(text);
  // The order matters: the kind is asked for only once there is a tree and its check has passed.
  // The result need not be real itself, only assignable to a real.
  return tree && tree->Check() && IsAssignable(BaseKind(kcReal), tree->ResultKind());
}

bool TPlotterForm::IsInteger(const std::string& text) {
  std::int64_t value = 0;
  return TextToInt(text, value);
}

bool TPlotterForm::AreRangesReady(TXEdit* min, TXEdit* max) {
  return IsRealExpr(max->GetSource()) && IsRealExpr(min->GetSource());
}

bool TPlotterForm::AreOptionalPointsReady(TEdit* points) {
  // An empty count is accepted and handed on empty; any other text must be an integer.
  return points->Text().empty() || IsInteger(points->Text());
}

// Nothing is asked of the engine while a program runs.
bool TPlotterForm::IsReady() {
  if (MainForm->Engine->IsRunning()) return false;
  const TPlotterKind kind = PlotKind();
  // The function texts are only tested for being present; whether they are correct shows when the
  // program is compiled. The range ends are parsed here. A 2D parametric line thus needs F, both x
  // ends and Y, while whatever stands in Z or the y range does not matter.
  bool ready = !EditF->GetSource().empty() && AreRangesReady(EditXMin, EditXMax) && AreOptionalPointsReady(edtXPnt);
  if (IsMeshKind(kind)) ready = ready && AreRangesReady(EditYMin, EditYMax) && AreOptionalPointsReady(edtYPnt);
  if (kind == pkParamLine2D || kind == pkParamLine3D) ready = ready && !EditY->GetSource().empty();
  if (kind == pkParamLine3D) ready = ready && !EditZ->GetSource().empty();
  return ready;
}

TPlotterKind TPlotterForm::PlotKind() const {
  // Tags count from 0 and kinds from 1: the fourth button has tag 3 and gives kind 4. The check
  // also covers UpdateKind, which calls this before it indexes KindSpecs with KindTag.
  QASSERT(KindTag >= 0 && KindTag < static_cast<int>(std::size(KindSpecs)), "5D2C8E17");
  return static_cast<TPlotterKind>(KindTag + 1);
}

TPlotterFields TPlotterForm::Fields() const {
  TPlotterFields fields;
  fields.Kind = PlotKind();
  fields.F = EditF->GetSource();
  // A disabled edit keeps its text, so Y and Z are copied only for the kinds that use them. Left
  // empty, they also stay out of the history, since AddToHistory skips empty texts.
  if (fields.Kind == pkParamLine2D || fields.Kind == pkParamLine3D) fields.Y = EditY->GetSource();
  if (fields.Kind == pkParamLine3D) fields.Z = EditZ->GetSource();
  fields.XMin = EditXMin->GetSource();
  fields.XMax = EditXMax->GetSource();
  fields.XPoints = edtXPnt->Text();
  fields.YMin = EditYMin->GetSource();
  fields.YMax = EditYMax->GetSource();
  fields.YPoints = edtYPnt->Text();
  fields.Append = chkAppend->Checked();
  // The index is -1 when no item is chosen, which becomes 0, the first type.
  fields.AxesType = std::max(0, cmbAxes->ItemIndex());
  return fields;
}

// ---------------------------------------------------------------- plotting

// A plot counts as done only when its run reported no error: CompileText
// answers true after a run-time error too.
void TPlotterForm::Plot() {
  if (!IsReady()) return;
  CloseHistList();
  // Taken once, so that the program and the history come from the same texts whatever happens to
  // the edits during the run.
  const TPlotterFields fields = Fields();
  const std::string text = PlotterProgramText(fields);
  // Opened before the run, so the source is there to look at even when the plot fails.
  if (chkSource->Checked() && EditorForm) EditorForm->OpenProgramText(text);
  // Without this an error left from earlier work would pass for one of this run and keep the
  // expressions out of the history.
  ClearLastError();
  if (!MainForm->Engine->CompileText(text) || !GetLastErrorText().empty()) return;
  // Each goes to the front in turn, so the last one ends up first: with F "sin(x)" and Y "cos(x)"
  // the list begins with "cos(x)", then "sin(x)".
  for (const std::string* expression : {&fields.F, &fields.Y, &fields.Z}) AddToHistory(*expression);
}

void TPlotterForm::AddToHistory(const std::string& text) {
  // Newest first. An expression already listed keeps its place and its first spelling. The list is
  // not cut here; the limit applies when it is read or written.
  if (!text.empty() && !InHistory(text)) History.insert(History.begin(), text);
}

// Letter case aside, ASCII only: the bytes of other text are compared as they are.
bool TPlotterForm::InHistory(const std::string& text) const {
  return std::any_of(History.begin(), History.end(),
                     [&text](const std::string& entry) { return SameAsciiText(entry, text); });
}

// ---------------------------------------------------------------- kinds and fields

void TPlotterForm::UpdateKind() {
  const TPlotterKind kind = PlotKind();
  const bool usesY = kind == pkParamLine2D || kind == pkParamLine3D;
  const bool usesZ = kind == pkParamLine3D;
  const bool usesYRange = IsMeshKind(kind);
  const bool usesAxes = kind == pkLine || kind == pkParamLine2D;
  EnableEdit(EditY, usesY);
  txtY->SetEnabled(usesY);
  // HistButtons counts from 0, so index 1 is the Y row and 2 the Z row. The button of the first
  // row is left alone, since every kind has a first expression.
  HistButtons[1]->SetEnabled(usesY);
  EnableEdit(EditZ, usesZ);
  txtZ->SetEnabled(usesZ);
  HistButtons[2]->SetEnabled(usesZ);
  // The casts give the list one element type, as the range ends and the points field are of
  // different classes.
  for (TWinControl* edit : {static_cast<TWinControl*>(EditYMin), static_cast<TWinControl*>(EditYMax),
                            static_cast<TWinControl*>(edtYPnt)})
    EnableEdit(edit, usesYRange);
  for (TLabel* label : {txtYMin, txtYMax, txtYPnt}) label->SetEnabled(usesYRange);
  cmbAxes->SetEnabled(usesAxes);
  txtAxes->SetEnabled(usesAxes);
  // Goes back to the first type at every change of kind, so that a kind whose box is disabled
  // passes 0 rather than an earlier choice.
  cmbAxes->SetItemIndex(0);
  txtX->SetCaption(KindSpecs[KindTag].FLabel);
  SetCaption(std::string(" Plotter - ") + KindSpecs[KindTag].Name);
}

void TPlotterForm::ToolButtonClick(int tag) {
  // Must be set first, because UpdateKind reads the kind through it.
  KindTag = tag;
  UpdateKind();
}

// Colours stay as they are while a program runs: the check needs the engine.
void TPlotterForm::edtFloatChange(TXEdit* edit) {
  // A disabled edit is skipped so that the grey given by EnableEdit is not painted over.
  if (MainForm->Engine->IsRunning() || !edit->Enabled()) return;
  edit->SetColor(IsRealExpr(edit->GetSource()) ? clWindow : Pink);
}

void TPlotterForm::edtIntChange(TEdit* edit) {
  edit->Font().SetColor(IsInteger(edit->Text()) ? clWindowText : clRed);
}

void TPlotterForm::edtIntKeyPress(char32_t& key) {
  if (key != '\r') return;
  // Clearing the key uses up the Enter, so the edit does not handle it as well.
  key = 0;
  Plot();
}

void TPlotterForm::cmbAxesChange() {
  if (IsReady()) Plot();
}

// ---------------------------------------------------------------- history

void TPlotterForm::HistButtonClick(int tag) {
  // A second click on the same button closes the list; a click on another row's button goes on
  // below, where the open list is refilled and moved to that row.
  if (HistList->Visible() && HistTag == tag) {
    CloseHistList();
    return;
  }
  TXEdit* field = tag == 1 ? EditF : tag == 2 ? EditY : EditZ;
  HistTarget = field;
  HistTag = tag;
  HistList->Items().Clear();
  // Items are added in the order of History, so an item's index is also its index there;
  // HistListClick depends on it.
  for (const std::string& entry : History) HistList->Items().Add(entry);
  // The field's coordinates are those of its panel while the list lies on the form, so the point
  // goes by way of the screen. The extra 1 leaves a pixel between field and list.
  const TPoint below = ScreenToClient(field->ClientToScreen({0, field->Height() + 1}));
  HistList->SetBounds(below.X, below.Y, field->Width(), HistListHeight);
  HistList->Show();
  // With the focus in the list Esc reaches its key handler, and leaving it closes it through
  // OnExit.
  HistList->SetFocus();
}

void TPlotterForm::HistListClick() {
  // Target and index are taken before the list is closed, because CloseHistList forgets the
  // target.
  TXEdit* field = HistTarget;
  const int index = HistList->ItemIndex();
  CloseHistList();
  // The index is -1 when a click chose no entry; the list is then closed and the field keeps its
  // text.
  if (!field || index < 0 || index >= static_cast<int>(History.size())) return;
  field->SetSource(History[static_cast<size_t>(index)]);
  field->SetFocus();
}

void TPlotterForm::HistListKeyDown(WORD& key) {
  if (key == VK_ESCAPE) CloseHistList();
}

void TPlotterForm::HistListExit() { CloseHistList(); }

void TPlotterForm::CloseHistList() {
  HistTarget = nullptr;
  HistTag = 0;
  // Also called with the list already closed, as Plot does before each run; then only the two
  // fields are reset.
  if (HistList->Visible()) HistList->Hide();
}

// A count that is damaged reads what is there, at most the limit.
void TPlotterForm::ReadHistory(TStorage& storage) {
  const std::int64_t count = storage.ReadInteger("HistCount", -1);
  // A missing or negative count means up to HistoryLimit entries are tried. The smaller value is
  // chosen in 64 bits, before the cast, so a huge stored count cannot turn into a wrong int.
  const int limit = count < 0 ? HistoryLimit : static_cast<int>(std::min<std::int64_t>(count, HistoryLimit));
  for (int i = 0; i < limit; ++i) {
    const std::string entry = storage.ReadString("Hist_" + std::to_string(i), "");
    // Appended, because the entries were written newest first; putting them in front as
    // AddToHistory does would reverse the list. An empty or repeated entry is passed over and
    // reading goes on with the next number.
    if (!entry.empty() && !InHistory(entry)) History.push_back(entry);
  }
}

void TPlotterForm::WriteHistory(TStorage& storage) const {
  // The newest entries stand in front, so cutting at the limit drops the oldest.
  const int count = std::min(HistoryLimit, static_cast<int>(History.size()));
  storage.WriteInteger("HistCount", count);
  for (int i = 0; i < count; ++i) storage.WriteString("Hist_" + std::to_string(i), History[static_cast<size_t>(i)]);
}
