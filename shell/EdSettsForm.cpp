/*
 * Edits a working copy of the editor's colours and settings and shows it in a preview. The token
 * attributes live in the dialog's own Syntax, the colours and the gutter in the preview itself,
 * the saving and profiling options in their check boxes. SetSymAttrs and SetEditorSetts load these
 * before the dialog is shown, the handlers change them, and GetSymAttrs and GetEditorSetts read
 * them back. While code fills the controls, showing_ makes the handlers that test it return at
 * once.
 */
#include "shell/EdSettsForm.h"

#include <algorithm>
#include <functional>

#include "console/Syntax.h"
#include "runtime/Help.h"
#include "runtime/Params.h"
#include "shell/DialogLayout.h"
#include "shell/EditorForm.h"
#include "shell/MainForm.h"
#include "shell/WindowParams.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/ColorBox.h"
#include "toolkit/controls/ComboBox.h"
#include "toolkit/controls/GroupBox.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/Panel.h"

TEdSettsForm* EdSettsForm = nullptr;

namespace {

// Entry i stands for (i + 1) * GutterStep pixels. Index and width are computed from each other
// without reading the texts, so the entries must stay successive multiples of 8, starting at 8.
constexpr const char* GutterWidths[] = {" 8 ", " 16", " 24", " 32", " 40", " 48", " 56", " 64", " 72", " 80"};
constexpr int GutterStep = 8;
constexpr int UnusedGutterWidthIndex = 5;  // 48 pixels, offered when the gutter is off

// In the order of TSchemeIndex, then of NamedSchemes: " Classic", index 3, is NamedSchemes[0] and
// " Soft", index 6, is NamedSchemes[3]. A new named scheme needs an entry at the matching place in
// both tables.
constexpr const char* SchemeNames[] = {" No highlight ", " Custom", " Default", " Classic", " Midnight", " Blues", " Soft"};
enum TSchemeIndex { NoHighlight, Custom, Default, FirstNamedScheme };

// A named scheme: the background, then the colours of the token classes.
// Every class but Binaries and Gutter takes the base colour without style
// first; Binaries takes the Hexs' colour; the gutter text stays.
struct TEditorScheme {
  TColor Background;
  TColor Base;
  TColor Reserved;  // bold
  TColor Comments;
  TFontStyles CommentStyle;
  TColor Symbols;
  TColor Strings;
  TColor Numbers;  // Integers and Floats
  TColor Hexs;     // Hexs and Binaries
};

constexpr TEditorScheme NamedSchemes[] = {
    // Classic
    {clNavy, clYellow, clWhite, clSilver, 0, clYellow, clFuchsia, clLime, clLime},
    // Midnight
    {clBlack, clWhite, clAqua, clSilver, fsItalic, clAqua, clYellow, clFuchsia, clLime},
    // Blues
    {clSkyBlue, clNavy, clBlue, clGray, fsItalic, clBlue, clPurple, clMaroon, clGreen},
    // Soft
    {clGray, clWhite, clYellow, clNavy, fsItalic, clSkyBlue, clAqua, clLime, clLime},
};

constexpr const char* PreviewLines[] = {
    "(* Syntax Highlighting *)", "procedure Example;",       "// single line comment",
    "var ",                      "     a, b : float;",       "     c : string;",
    "begin",                     "     a := 123 + $FF - 3.1415;", "     b := sqrt( Pi + #1010 );",
    "     c := 'Hello' + 'World';", "end;",
};

constexpr TColorBoxStyle NamedColours = cbStandardColors | cbExtendedColors | cbSystemColors | cbPrettyNames;

// The loop first gives its kinds the base colour and no style, then the lines after it overwrite
// single classes. In the other order the loop would wipe them.
void ApplyNamedScheme(TSymAttrs& attrs, const TEditorScheme& scheme) {
  for (int kind = skText; kind <= skType; ++kind) {
    attrs.GetAttr(kind).Color = scheme.Base;
    attrs.GetAttr(kind).Styles = 0;
  }
  attrs.Reserved().Color = scheme.Reserved;
  attrs.Reserved().Styles = fsBold;
  attrs.Comments().Color = scheme.Comments;
  attrs.Comments().Styles = scheme.CommentStyle;
  attrs.Symbols().Color = scheme.Symbols;
  attrs.Strings().Color = scheme.Strings;
  attrs.Integers().Color = attrs.Floats().Color = scheme.Numbers;
  attrs.Hexs().Color = attrs.Binaries().Color = scheme.Hexs;
  attrs.Binaries().Styles = 0;
}

}  // namespace

// Syntax has to exist before CreateColoursPage, which hands its pointer to the preview, and both
// tab sheets before the methods that place controls on them.
TEdSettsForm::TEdSettsForm(TComponent* owner) : TForm(owner) {
  if (!EdSettsForm) EdSettsForm = this;
  ShapeDialog(*this, "Editor Settings", bsDialog, 520, 440);
  Syntax = std::make_unique<TSyntax>();
  Syntax->Classifier = MainForm->Syntax->Classifier;
  PageControl = Place<TPageControl>(this, this, 8, 8, 504, 392);
  GeneralPage = new TTabSheet(this);
  GeneralPage->SetCaption("General");
  GeneralPage->SetPageControl(PageControl);
  ColoursPage = new TTabSheet(this);
  ColoursPage->SetCaption("Colours");
  ColoursPage->SetPageControl(PageControl);
  CreateGeneralPage();
  CreateColoursPage();
  CreateButtons();
  PageControl->SetActivePage(GeneralPage);
  SetActiveControl(PageControl);
}

// The preview goes before the syntax it paints with.
TEdSettsForm::~TEdSettsForm() {
  delete Preview;
  Preview = nullptr;
  if (EdSettsForm == this) EdSettsForm = nullptr;
}

void TEdSettsForm::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  ApplyWinsInTask(params, TWindowRole::ModalDialog, EditorForm ? EditorForm->Handle() : nullptr);
}

// ---------------------------------------------------------------- making the dialog

void TEdSettsForm::CreateGeneralPage() {
  TWinControl* page = GeneralPage;
  auto* gutter = Place<TGroupBox>(this, page, " Gutter ", 8, 8, 230, 100);
  chkGutter = Place<TCheckBox>(this, gutter, "Enable", 12, 20, 200, 17);
  Place<TLabel>(this, gutter, "Width", 12, 48, 50, 13);
  cmbGutWidth = PlaceDropDownList(this, gutter, GutterWidths, 64, 44, 64);
  chkGutLines = Place<TCheckBox>(this, gutter, "Line numbers", 12, 74, 200, 17);
  auto* saving = Place<TGroupBox>(this, page, " Saving ", 250, 8, 230, 72);
  chkSaveAuto = Place<TCheckBox>(this, saving, "Save automatically", 12, 20, 200, 17);
  chkPrompt = Place<TCheckBox>(this, saving, "Prompt user", 12, 44, 200, 17);
  auto* profiling = Place<TGroupBox>(this, page, " Profiling ", 250, 88, 230, 72);
  chkExectime = Place<TCheckBox>(this, profiling, "Show execution time ", 12, 20, 200, 17);
  chkShowmem = Place<TCheckBox>(this, profiling, "Show memory allocated", 12, 44, 200, 17);

  // The handlers are connected after the controls are placed, so the first index set by
  // PlaceDropDownList reaches none of them.
  chkGutter->OnClick = [this](TObject*) { chkGutterClick(); };
  cmbGutWidth->OnChange = [this](TObject*) {
    ChangePreview([&](TEditorColors& colors) { colors.GutterWidth = (cmbGutWidth->ItemIndex() + 1) * GutterStep; });
  };
  chkGutLines->OnClick = [this](TObject*) {
    ChangePreview([&](TEditorColors& colors) { colors.GutLines = chkGutLines->Checked(); });
  };
  chkSaveAuto->OnClick = [this](TObject*) { EnablePrompt(); };
}

void TEdSettsForm::CreateColoursPage() {
  TWinControl* page = ColoursPage;
  Place<TLabel>(this, page, "Colour schemes", 8, 0, 150, 13);
  cmbScheme = PlaceDropDownList(this, page, SchemeNames, 8, 14, 150);
  cmbScheme->SetItemIndex(Default);
  Place<TLabel>(this, page, "Elements", 8, 40, 150, 13);
  lsbElement = Place<TListBox>(this, page, 8, 54, 150, 232);
  Place<TLabel>(this, page, "Editor colour", 170, 0, 150, 13);
  clbEditor = PlaceColorBox(this, page, NamedColours | cbCustomColor, 170, 14, 150);
  Place<TLabel>(this, page, "Element colour", 170, 40, 150, 13);
  clbElement = PlaceColorBox(this, page, NamedColours | cbCustomColor, 170, 54, 150);
  chkBold = Place<TCheckBox>(this, page, "Bold", 170, 82, 60, 17);
  chkItalic = Place<TCheckBox>(this, page, "Italic", 236, 82, 60, 17);
  Place<TLabel>(this, page, "Gutter colour", 332, 0, 150, 13);
  clbGutter = PlaceColorBox(this, page, NamedColours, 332, 14, 160);
  Place<TLabel>(this, page, "Preview", 170, 106, 150, 13);
  PreviewPanel = Place<TPanel>(this, page, 170, 120, 322, 236);
  PreviewPanel->SetBevelOuter(bvLowered);
  CreatePreview();

  cmbScheme->OnChange = [this](TObject*) { cmbSchemeChange(); };
  lsbElement->OnClick = [this](TObject*) { lsbElementClick(); };
  clbElement->OnChange = [this](TObject*) { ChangeElement(clbElement->Selected(), SelectedAttr().Styles); };
  const auto styleClick = [this](TObject*) {
    // Style bits that have no box here survive a click; bold and italic are cleared and set anew
    // from both boxes.
    const TFontStyles others = SelectedAttr().Styles & ~(fsBold | fsItalic);
    ChangeElement(SelectedAttr().Color, others | (chkBold->Checked() ? fsBold : 0) | (chkItalic->Checked() ? fsItalic : 0));
  };
  chkBold->OnClick = styleClick;
  chkItalic->OnClick = styleClick;
  clbEditor->OnChange = [this](TObject*) { clbEditorChange(); };
  clbGutter->OnChange = [this](TObject*) {
    ChangePreview([&](TEditorColors& colors) { colors.GutterColor = clbGutter->Selected(); });
  };
}

void TEdSettsForm::CreatePreview() {
  Preview = new TTarnEditor(PreviewPanel);
  Preview->SetParent(PreviewPanel);
  Preview->SetAlign(alClient);
  // The preview keeps a plain pointer to the dialog's Syntax. Changes are therefore made inside
  // that object, which is not replaced, and a repaint is enough to show them.
  Preview->Syntax = Syntax.get();
  Preview->HideCaret = true;
  // Read-only with no caret, it could never show that it holds the keys.
  Preview->TabStop = false;
  std::string text;
  for (const char* line : PreviewLines) text += std::string(line) + "\n";
  Preview->Lines().SetText(text);
  Preview->SetFlagProperty(1, true);
  Preview->Modified = false;
}

void TEdSettsForm::CreateButtons() {
  const TDialogButtons buttons = PlaceDialogButtons(*this, 271, 408);
  OKButton = buttons.OK;
  CancelButton = buttons.Cancel;
  HelpButton = buttons.Help;
  HelpButton->OnClick = [](TObject*) { ShowHelp("a1_02_05.htm"); };
}

// ---------------------------------------------------------------- loading and reading back

void TEdSettsForm::SetSymAttrs(const TSymAttrs& attrs) {
  // Copied into the dialog's own attributes, so a cancelled dialog leaves the caller's untouched.
  // The list below gets one line for each kind, in order, since SelectedAttr uses the line's index
  // as the kind.
  Syntax->Attrs().Assign(attrs);
  lsbElement->Items().Clear();
  for (int kind = 0; kind < SymKindCount; ++kind) lsbElement->Items().Add(" " + Syntax->Attrs().GetAttr(kind).Name());
  lsbElement->SetItemIndex(0);
  lsbElementClick();
  Preview->Repaint();
}

const TSymAttrs& TEdSettsForm::GetSymAttrs() const { return Syntax->Attrs(); }

// A width the list does not offer shows its nearest entry; the preview
// keeps the width until the user chooses one.
void TEdSettsForm::SetEditorSetts(const TEditorSetts& setts) {
  Preview->SetColors(setts);
  showing_ = true;
  clbEditor->SetSelected(setts.Color);
  clbGutter->SetSelected(setts.GutterColor);
  chkSaveAuto->SetChecked(setts.SaveAuto);
  chkPrompt->SetChecked(setts.SavePrompt);
  chkShowmem->SetChecked(Params.MemTaken);
  chkExectime->SetChecked(Params.ExecTime);
  chkGutter->SetChecked(setts.GutterWidth > 0);
  const int lastWidth = static_cast<int>(std::size(GutterWidths)) - 1;
  // The division rounds down and the clamp keeps the index in the list: 48 gives 48 / 8 - 1 = 5,
  // 20 gives 1 (" 16"), 5 gives -1 and becomes 0, 100 gives 11 and becomes 9.
  cmbGutWidth->SetItemIndex(setts.GutterWidth > 0 ? std::clamp(setts.GutterWidth / GutterStep - 1, 0, lastWidth)
                                                  : UnusedGutterWidthIndex);
  chkGutLines->SetChecked(setts.GutLines);
  showing_ = false;
  // Called here because chkGutterClick returns before enabling anything while showing_ is set.
  EnableGutterControls();
  EnablePrompt();
}

TEditorSetts TEdSettsForm::GetEditorSetts() {
  TEditorSetts setts;
  // The colour part comes from the preview and not from the controls, so a width the list does not
  // offer is kept. As Params changes below too, call this only once the dialog was accepted.
  static_cast<TEditorColors&>(setts) = Preview->GetColors();
  setts.SaveAuto = chkSaveAuto->Checked();
  setts.SavePrompt = chkPrompt->Checked();
  Params.MemTaken = chkShowmem->Checked();
  Params.ExecTime = chkExectime->Checked();
  return setts;
}

// With no line chosen the list's -1 becomes 0, the first element.
TSymAttr& TEdSettsForm::SelectedAttr() { return Syntax->Attrs().GetAttr(std::max(lsbElement->ItemIndex(), 0)); }

// ---------------------------------------------------------------- handlers

void TEdSettsForm::lsbElementClick() {
  const TSymAttr& attr = SelectedAttr();
  // Without the flag, setting chkBold could run its handler while chkItalic still shows the
  // element chosen before, and that element's italic would be stored in the new one.
  showing_ = true;
  chkBold->SetChecked(attr.Styles & fsBold);
  chkItalic->SetChecked(attr.Styles & fsItalic);
  clbElement->SetSelected(attr.Color);
  showing_ = false;
}

void TEdSettsForm::ChangeElement(TColor color, TFontStyles styles) {
  if (showing_) return;
  SelectedAttr().Color = color;
  SelectedAttr().Styles = styles;
  Preview->Repaint();
  ChooseCustom();
}

void TEdSettsForm::clbEditorChange() {
  if (showing_) return;
  ChangePreview([&](TEditorColors& colors) { colors.Color = clbEditor->Selected(); });
  // Changing the gutter's colour or width has no such step, as the schemes hold neither.
  ChooseCustom();
}

void TEdSettsForm::chkGutterClick() {
  if (showing_) return;
  EnableGutterControls();
  // Switching the gutter off stores 0 but leaves the combo alone, so switching it on again brings
  // the chosen width back: index 3 gives (3 + 1) * 8 = 32.
  ChangePreview([&](TEditorColors& colors) { colors.GutterWidth = chkGutter->Checked() ? (cmbGutWidth->ItemIndex() + 1) * GutterStep : 0; });
}

void TEdSettsForm::EnableGutterControls() {
  for (TControl* control : std::initializer_list<TControl*>{cmbGutWidth, clbGutter, chkGutLines})
    control->SetEnabled(chkGutter->Checked());
}

void TEdSettsForm::EnablePrompt() { chkPrompt->SetEnabled(!chkSaveAuto->Checked()); }

void TEdSettsForm::cmbSchemeChange() {
  const int scheme = cmbScheme->ItemIndex();
  // " Custom" names the colours as they are, so choosing it changes nothing. The other schemes
  // write the attributes in place and the background into a copy of the preview's colours, which
  // keeps the gutter as it was.
  if (scheme < 0 || scheme == Custom) return;
  TSymAttrs& attrs = Syntax->Attrs();
  TEditorColors colors = Preview->GetColors();
  showing_ = true;
  if (scheme == NoHighlight) {
    attrs.ResetAll();
    colors.Color = clWindow;
  } else if (scheme == Default) {
    attrs.SetDefaults();
    colors.Color = clWindow;
    clbEditor->SetSelected(clWindow);
  } else {
    // Index 4, " Midnight", is NamedSchemes[4 - 3], the second entry.
    const TEditorScheme& named = NamedSchemes[scheme - FirstNamedScheme];
    ApplyNamedScheme(attrs, named);
    colors.Color = named.Background;
    clbEditor->SetSelected(named.Background);
  }
  showing_ = false;
  Preview->SetColors(colors);
  // Brings the colour and style boxes of the chosen element up to the new attributes. It sets and
  // clears showing_ itself, so it comes after the block above.
  lsbElementClick();
}

// Should this run cmbSchemeChange, that returns at once for Custom and the user's change stays.
void TEdSettsForm::ChooseCustom() { cmbScheme->SetItemIndex(Custom); }

void TEdSettsForm::ChangePreview(const std::function<void(TEditorColors& colors)>& change) {
  // The colours are read, changed and written back as a whole, so a callback sets just the fields
  // it is about and the others keep their values.
  TEditorColors colors = Preview->GetColors();
  change(colors);
  Preview->SetColors(colors);
}
