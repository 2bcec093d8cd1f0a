/*
 * Puts the edit properties on a native text widget: settings are stored here and either sent to a
 * live window as EM_ messages or applied by recreating it, while CreateParams and CreateWnd give
 * the stored values to a new one. The selection and the modified flag are held by the widget, so
 * the calls for them create the window when needed. Text changes come back as EN_CHANGE, which
 * refreshes the text kept on this side before OnChange runs. A memo's lines are split from that
 * text on demand and written back as a whole, and a labeled edit drags its label along whenever
 * its bounds or parent change.
 */
#include "toolkit/controls/Edit.h"

#include "toolkit/controls/Label.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/WindowBackend.h"

// TCustomEdit

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner) {
  TabStop = true;
  SetBounds(0, 0, 121, 21);
  ControlStyle = csClickEvents | csSetCaption | csDoubleClicks | csCaptureMouse;
}

void TCustomEdit::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.Style |= ES_AUTOHSCROLL;
  if (readOnly_) params.Style |= ES_READONLY;
  if (borderStyle_ == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
  params.WindowClass.lpfnWndProc = &NativeWindowProc;
  // TCustomMemo::CreateParams runs this first and then puts its own widget in this field, so the
  // order of the two matters.
  params.WindowClass.NativeWidget = "QLineEdit";
}

void TCustomEdit::CreateWnd() {
  TWinControl::CreateWnd();
  // The limit is not a window style, so each newly created window has to be told again.
  if (maxLength_ > 0) Perform(EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

void TCustomEdit::SetMaxLength(int length) {
  maxLength_ = length;
  // Here 0 is sent too, unlike in CreateWnd, so that a limit already set on a live window can be
  // lifted.
  if (HandleAllocated()) Perform(EM_LIMITTEXT, static_cast<WPARAM>(length), 0);
}

void TCustomEdit::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  if (HandleAllocated()) Perform(EM_SETREADONLY, readOnly, 0);
}

void TCustomEdit::SetBorderStyle(TBorderStyle style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  // The border is an extended style set in CreateParams, so showing the new one takes a new
  // window.
  RecreateWnd();
}

// Through the record rather than the answer: the answer's 16-bit halves cannot hold long texts' positions.
std::pair<int, int> TCustomEdit::Selection() {
  HandleNeeded();
  DWORD start = 0, end = 0;
  Perform(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

int TCustomEdit::SelStart() { return Selection().first; }

int TCustomEdit::SelLength() {
  const auto [start, end] = Selection();
  return end - start;
}

void TCustomEdit::SetSelStart(int start) {
  HandleNeeded();
  // Equal ends make an empty selection: SetSelStart(4) puts the caret at 4 and drops what was
  // selected. A caller that wants a range therefore sets the start before the length.
  Perform(EM_SETSEL, static_cast<WPARAM>(start), start);
}

void TCustomEdit::SetSelLength(int length) {
  const int start = SelStart();
  // The start is read back and only the end moves: with the start at 4, a length of 3 selects from
  // 4 to 7.
  Perform(EM_SETSEL, static_cast<WPARAM>(start), start + length);
}

std::string TCustomEdit::SelText() {
  const auto [start, end] = Selection();
  // The positions are byte offsets, so they index the string directly: 2 and 5 give the three
  // bytes from offset 2.
  return Text().substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

void TCustomEdit::SetSelText(const std::string& text) {
  HandleNeeded();
  Perform(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TCustomEdit::SelectAll() {
  HandleNeeded();
  // 0 and -1 stand for the whole text, whatever its length.
  Perform(EM_SETSEL, 0, -1);
}

bool TCustomEdit::Modified() {
  HandleNeeded();
  return Perform(EM_GETMODIFY, 0, 0) != 0;
}

void TCustomEdit::SetModified(bool modified) {
  HandleNeeded();
  Perform(EM_SETMODIFY, modified, 0);
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomEdit::Dispatch(TMessage& message) {
  if (message.Msg == CN_COMMAND) {
    CNCommand(message);
    return;
  }
  if (message.Msg == CN_KEYDOWN && ClaimsClipboardKey(static_cast<WORD>(message.WParam))) {
    message.Result = 0;
    return;
  }
  // Handlers run by the inherited dispatch may free this edit, so the watch is asked before a
  // member is touched again.
  const TComponentWatch watch(*this);
  TWinControl::Dispatch(message);
  if (watch.Freed()) return;
  // Entering by keyboard selects the text; a click places the caret instead.
  if (message.Msg == WM_SETFOCUS && AutoSelect && !(ControlState & csLButtonDown) &&
      !(GetWindowLongPtr(Handle(), GWL_STYLE) & ES_MULTILINE))
    SelectAll();
}

// What the user sees selected in the field with the keys is what a copy
// or a cut takes: a window's shortcut of the same key (the main window's
// Copy of the console's lines) waits until nothing is selected here, and
// never comes to an edit that owns the clipboard's keys.
bool TCustomEdit::ClaimsClipboardKey(WORD key) {
  const TClipboardCommand command = ClipboardCommandOf(ShortCut(key, KeyboardShiftState()));
  if (command == ccNone) return false;
  // Paste is claimed only through OwnsClipboardKeys, since a selection says nothing about it. That
  // flag is tested first, so the widget is not asked for its selection when the answer is already
  // known.
  return OwnsClipboardKeys || (command != ccPaste && SelLength() > 0);
}

void TCustomEdit::CNCommand(TMessage& message) {
  if (HIWORD(message.WParam) != EN_CHANGE) return;
  // The kept text is renewed before Change, so that a handler reading it does not get the text
  // from before the edit.
  KeepText(GetWindowText(Handle()));
  Change();
}

// TMemoStrings

std::vector<std::string> TMemoStrings::Lines() const {
  std::vector<std::string> lines;
  const std::string& text = memo_.Text();
  size_t start = 0;
  // A newline ends a line: "a\nb\n" gives a and b, "a\n\nb" has an empty line in the middle, and
  // an empty text gives no lines.
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void TMemoStrings::SetLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  memo_.SetText(text);
}

// The whole text is split for every call, and again by Strings, so a loop over a long memo should
// not ask for both at each step.
int TMemoStrings::Count() const { return static_cast<int>(Lines().size()); }

std::string TMemoStrings::Strings(int index) const {
  const std::vector<std::string> lines = Lines();
  CheckIndex(index, static_cast<int>(lines.size()));
  return lines[static_cast<size_t>(index)];
}

void TMemoStrings::SetStrings(int index, const std::string& text) {
  std::vector<std::string> lines = Lines();
  CheckIndex(index, static_cast<int>(lines.size()));
  lines[static_cast<size_t>(index)] = text;
  SetLines(lines);
}

void TMemoStrings::InsertObject(int index, const std::string& text, TObject*) {
  std::vector<std::string> lines = Lines();
  // One more than the count is allowed, because an index equal to the count appends: with 3 lines,
  // 3 is accepted. The object argument is ignored, as the text has no place for it.
  CheckIndex(index, static_cast<int>(lines.size()) + 1);
  lines.insert(lines.begin() + index, text);
  SetLines(lines);
}

void TMemoStrings::Delete(int index) {
  std::vector<std::string> lines = Lines();
  CheckIndex(index, static_cast<int>(lines.size()));
  lines.erase(lines.begin() + index);
  SetLines(lines);
}

void TMemoStrings::Clear() { memo_.SetText(""); }

// TCustomMemo

TCustomMemo::TCustomMemo(TComponent* owner) : TCustomEdit(owner), lines_(*this) {
  AutoSelect = false;
  SetBounds(Left(), Top(), 185, 89);
}

void TCustomMemo::CreateParams(TCreateParams& params) {
  TCustomEdit::CreateParams(params);
  params.Style |= ES_MULTILINE | ES_AUTOVSCROLL;
  // The base class has asked for horizontal scrolling; it must go for lines to break at the memo's
  // width.
  if (wordWrap_) params.Style &= ~ES_AUTOHSCROLL;
  if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) params.Style |= WS_VSCROLL;
  if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) params.Style |= WS_HSCROLL;
  params.WindowClass.NativeWidget = "QPlainTextEdit";
}

void TCustomMemo::SetWordWrap(bool wordWrap) {
  if (wordWrap == wordWrap_) return;
  wordWrap_ = wordWrap;
  RecreateWnd();
}

void TCustomMemo::SetScrollBars(TScrollStyle scrollBars) {
  if (scrollBars == scrollBars_) return;
  scrollBars_ = scrollBars;
  RecreateWnd();
}

void TCustomMemo::Dispatch(TMessage& message) {
  // The inherited answer has to come first, since the code below only adds or removes bits in its
  // Result.
  TCustomEdit::Dispatch(message);
  if (message.Msg != WM_GETDLGCODE) return;
  if (WantTabs)
    message.Result |= DLGC_WANTTAB;
  else
    message.Result &= ~DLGC_WANTTAB;
  if (!WantReturns) message.Result &= ~DLGC_WANTALLKEYS;
}

// TLabeledEdit

TLabeledEdit::TLabeledEdit(TComponent* owner) : TCustomEdit(owner), editLabel_(new TLabel(this)) {
  editLabel_->SetFocusControl(this);
}

void TLabeledEdit::SetParent(TWinControl* parent) {
  TCustomEdit::SetParent(parent);
  editLabel_->SetParent(parent);
  PlaceLabel();
}

void TLabeledEdit::SetBounds(int left, int top, int width, int height) {
  TCustomEdit::SetBounds(left, top, width, height);
  PlaceLabel();
}

void TLabeledEdit::PlaceLabel() {
  if (!editLabel_) return;
  // With the edit's top at 50, a label 13 high and a spacing of 3, the label's top is 34.
  // LabelSpacing is a plain field, so a new value shows only at the next move or change of parent.
  editLabel_->SetBounds(Left(), Top() - editLabel_->Height() - LabelSpacing, editLabel_->Width(), editLabel_->Height());
}

void TLabeledEdit::Dispatch(TMessage& message) {
  TCustomEdit::Dispatch(message);
  if (message.Msg == CM_VISIBLECHANGED) editLabel_->SetVisible(Visible());
  if (message.Msg == CM_ENABLEDCHANGED) editLabel_->SetEnabled(Enabled());
}
