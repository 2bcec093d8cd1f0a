/*
 * Offers a tree of tasks and ends its modal showing with the code of the one chosen. BuildTree
 * fills the tree from the Groups table and stores each entry's code in its node; the tree's own
 * handlers draw the rows. Choosing runs through the selection: TreeChanging lets only entries or
 * nothing be selected, and TreeChange then puts the code in TaskCode and sets the modal result.
 * FormShow clears the selection before each showing.
 */
#include "shell/WelcomeForm.h"

#include <cstdint>

#include "graphics/RGBColor.h"
#include "runtime/AsciiCase.h"
#include "runtime/Storage.h"
#include "shell/Splash.h"
#include "shell/WindowParams.h"
#include "shell/XpmPicture.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/TreeView.h"
#include "toolkit/gdi/Bitmap.h"

// The heading pictures, drawn by tools/draw-images.py.
#include "resources/images/Welcome.xpm"

TWelcomeForm* WelcomeForm = nullptr;

namespace {

constexpr const char* Section = "WELCOME";
constexpr int FormWidth = 370;
constexpr int FormHeight = 461;
constexpr int PictureSize = 16;
// Where a row's drawing starts, and how much further an entry's does.
constexpr int RowMargin = 8;
constexpr int EntryIndent = 24;

struct TWelcomeEntry {
  const char* Caption;
  int Code;
};

struct TWelcomeGroup {
  const char* Heading;
  std::initializer_list<TWelcomeEntry> Entries;
};

// In order; each heading shows the picture of its place.
const TWelcomeGroup Groups[] = {
    {"Calculations",
     {{"Console in the full mode", 4},
      {"Console in the compact mode", 5},
      {"Toolboxes", 6},
      {"Dimensions conversion", 7},
      {"Algebra solving", 8},
      {"Geometry solving", 9},
      {"Constants", 10}}},
    {"Programming", {{"Create new program", 2}, {"Create new library", 3}, {"Open source file ...", 1}}},
    {"Plotting 2D or 3D graphs", {{"Function or expression plots", 11}, {"Data plots", 12}}},
    {"Data analysis", {{"Data import", 13}, {"Data analysis", 14}}},
};

// The node's data pointer carries the number itself, not an address, so it must never be
// dereferenced or freed. CodeOf reverses the conversion.
void* CodeData(int code) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(code)); }
int CodeOf(const TTreeNode& node) { return static_cast<int>(reinterpret_cast<std::intptr_t>(node.Data)); }

// Entries are the nodes with a parent; headings and the empty rows stand at the top level.
bool IsEntry(const TTreeNode* node) { return node && node->Parent(); }

}  // namespace

TWelcomeForm::TWelcomeForm(TComponent* owner) : TForm(owner), Images(PictureSize, PictureSize) {
  SetBorderStyle(bsToolWindow);
  Position = poScreenCenter;
  Font().SetName("MS Sans Serif");
  Font().SetHeight(-11);
  SetClientSize(FormWidth, FormHeight);
  // Without a splash the version text is made from an empty TInfo, so the window can be built on
  // its own.
  const std::string version = frmSplash ? frmSplash->GetVersionText() : VersionText(TInfo());
  SetCaption(" Welcome to " + AsciiUppered(Application().Title()) + " " + version);
  TBitmap pictures;
  DecodeXpm(WelcomePictures, pictures);
  Images.Add(pictures, nullptr);
  CreateControls();
  {
    Storage->OpenSection(Section, false);
    // Closes the section at the end of this block, before the tree is built.
    TSectionCloser closer(*Storage);
    chkShow->SetChecked(Storage->ReadBool("ShowStart", true));
  }
  BuildTree();
  // The table's codes run from 1 to 14, so 0 stands for no task chosen yet.
  TaskCode = 0;
  OnShow = [this](TObject*) { FormShow(); };
}

TWelcomeForm::~TWelcomeForm() {
  // The check box is still there at this point, and its state is what gets written.
  WriteIgnoringFailure([this] { SaveSettings(); });
  if (WelcomeForm == this) WelcomeForm = nullptr;
}

// With WinsInTask a tool window of the main window's.
void TWelcomeForm::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  TForm* main = Application().MainForm();
  // The main window's handle is used only if it already exists; otherwise none is passed on.
  ApplyWinsInTask(params, TWindowRole::ModalDialog, main && main->HandleAllocated() ? main->Handle() : nullptr);
}

void TWelcomeForm::SaveSettings() {
  if (!Storage) return;
  // Opened for rewriting, unlike the reading in the constructor, which passes false.
  Storage->OpenSection(Section, true);
  TSectionCloser closer(*Storage);
  Storage->WriteBool("ShowStart", GetShowAtStart());
}

bool TWelcomeForm::GetShowAtStart() const { return chkShow->Checked(); }

void TWelcomeForm::CreateControls() {
  Tree = new TTreeView(this);
  Tree->SetParent(this);
  Tree->SetBounds(4, 4, 362, 422);
  Tree->SetAnchors(akLeft | akTop | akRight | akBottom);
  Tree->SetParentFont(false);
  Tree->Font().SetName("Verdana");
  Tree->Font().SetHeight(-13);
  Tree->Font().SetStyle(fsBold);
  Tree->SetHotTrack(true);
  Tree->SetImages(&Images);
  Tree->SetIndent(19);
  Tree->SetReadOnly(true);
  Tree->SetShowButtons(false);
  Tree->SetShowLines(false);
  Tree->SetShowRoot(false);
  Tree->OnAdvancedCustomDraw = [this](TObject*, const TRect& rect, TCustomDrawStage stage, bool&) {
    // The background is painted only in the stage before the rows; in a later one it would cover
    // them.
    if (stage == cdPrePaint) TreeAdvancedCustomDraw(rect);
  };
  Tree->OnCustomDrawItem = [this](TObject*, TTreeNode* node, TCustomDrawState state, bool& defaultDraw) {
    // The tree's own drawing is switched off for every row, so TreeCustomDrawItem has to draw all
    // that a row shows.
    defaultDraw = false;
    TreeCustomDrawItem(node, state & cdsHot);
  };
  Tree->OnChanging = [this](TObject*, TTreeNode* node, bool& allowChange) { TreeChanging(node, allowChange); };
  // Groups stay open: with the buttons hidden, a collapsed one would give no sign of how to open
  // it again.
  Tree->OnCollapsing = [](TObject*, TTreeNode*, bool& allowCollapse) { allowCollapse = false; };
  Tree->OnChange = [this](TObject*, TTreeNode* node) { TreeChange(node); };

  chkShow = new TCheckBox(this);
  chkShow->SetParent(this);
  chkShow->SetCaption("Show at startup");
  chkShow->SetBounds(8, 436, 150, 17);
  chkShow->SetAnchors(akLeft | akBottom);
  chkShow->SetChecked(true);

  CloseButton = new TButton(this);
  CloseButton->SetParent(this);
  CloseButton->SetCaption("Close");
  CloseButton->SetBounds(287, 432, 75, 25);
  CloseButton->SetAnchors(akRight | akBottom);
  CloseButton->SetDefault(true);
  // Escape closes the window as well, with the same result as a click on the button.
  CloseButton->Cancel = true;
  CloseButton->ModalResult = mrCancel;
}

// An empty row stands before every heading.
void TWelcomeForm::BuildTree() {
  TTreeNodes& items = Tree->Items();
  items.BeginUpdate();
  // Counts headings only, so the order of Groups must match the order of the pictures in the image
  // list.
  int picture = 0;
  for (const TWelcomeGroup& group : Groups) {
    // Its empty text is what makes TreeCustomDrawItem skip the row, leaving a gap.
    items.Add(nullptr, "");
    TTreeNode* heading = items.Add(nullptr, group.Heading);
    heading->SetImageIndex(picture);
    heading->SetSelectedIndex(picture);
    heading->SetStateIndex(picture);
    ++picture;
    for (const TWelcomeEntry& entry : group.Entries) {
      TTreeNode* node = items.AddChildObject(heading, entry.Caption, CodeData(entry.Code));
      // Entries have no picture; the drawing code tests for an index of 0 or more.
      node->SetImageIndex(-1);
      node->SetSelectedIndex(-1);
      node->SetStateIndex(-1);
    }
    // Expanded only after its entries are added, so that there is something to open.
    heading->Expand(false);
  }
  items.EndUpdate();
}

void TWelcomeForm::TreeAdvancedCustomDraw(const TRect& rect) {
  FillGradient(Tree->Canvas(), rect, clWhite, SkyBlue, SkyBlue, SkyBlue);
}

void TWelcomeForm::TreeCustomDrawItem(TTreeNode* node, bool hot) {
  // Leaves the spacer rows to the background alone.
  if (!node || node->Text().empty()) return;
  TCanvas& canvas = Tree->Canvas();
  const TRect row = node->DisplayRect(false);
  const bool entry = IsEntry(node);
  // With the row starting at 0, a heading's picture is at 8 and its text at 8 + 16 + 8 = 32. An
  // entry starts at 8 + 24 = 32 and has its text at 56, as the picture's width is added even
  // though it shows none.
  int x = row.Left + RowMargin + (entry ? EntryIndent : 0);
  // Centred in the row's height: a 16-pixel picture in a row from 40 to 60 is drawn at (100 - 16)
  // / 2 = 42.
  if (node->ImageIndex() >= 0) Images.Draw(canvas, x, (row.Top + row.Bottom - Images.Height()) / 2, node->ImageIndex());
  x += Images.Width() + RowMargin;
  canvas.Font().Assign(Tree->Font());
  if (entry) {
    canvas.Font().SetColor(clBlack);
    // Replaces the tree's bold style, so entries are plain and the one under the mouse is
    // underlined; headings keep the bold.
    canvas.Font().SetStyle(hot ? fsUnderline : 0);
  }
  // Without a text background the gradient stays visible between the letters.
  canvas.Brush().SetStyle(bsClear);
  canvas.TextOut(x, (row.Top + row.Bottom - canvas.TextHeight(node->Text())) / 2, node->Text());
}

// A change of selection is what runs an entry: the entry chosen last time
// must run again at its first click.
void TWelcomeForm::FormShow() { Tree->SetSelected(nullptr); }

// Nothing selected is allowed too: that is how each showing starts.
void TWelcomeForm::TreeChanging(TTreeNode* node, bool& allowChange) { allowChange = !node || IsEntry(node); }

void TWelcomeForm::TreeChange(TTreeNode* node) {
  // Clearing the selection in FormShow may arrive here with no node, and that must not end the
  // showing.
  if (!IsEntry(node)) return;
  // The code is stored before the modal result is set, so it is in place when the caller learns
  // that a task was chosen.
  TaskCode = CodeOf(*node);
  SetModalResult(mrOk);
}
