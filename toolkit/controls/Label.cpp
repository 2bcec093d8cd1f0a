/*
 * Draws one caption and, with AutoSize, fits the control to it. A changed caption, font or layout
 * setting ends in Changed, which refits the bounds and then asks for a repaint; transparency does
 * not alter the size and just repaints. TextFormat and TextBounds serve both measuring and
 * painting, so the two agree on wrapping, tabs and prefixes. Dialog characters come in through
 * Dispatch and may pass the focus to another control.
 */
#include "toolkit/controls/Label.h"

#include "toolkit/controls/WinControl.h"
#include "toolkit/gdi/Bitmap.h"

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  ControlStyle |= csOpaque | csReplicatable;
  SetBounds(0, 0, 65, 17);
  SetParentColor(true);
}

void TLabel::SetAlignment(TAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  Changed();
}

void TLabel::SetLayout(TTextLayout layout) {
  if (layout == layout_) return;
  layout_ = layout;
  Changed();
}

void TLabel::SetAutoSize(bool autoSize) {
  if (autoSize == autoSize_) return;
  autoSize_ = autoSize;
  Changed();
}

void TLabel::SetWordWrap(bool wordWrap) {
  if (wordWrap == wordWrap_) return;
  wordWrap_ = wordWrap;
  Changed();
}

void TLabel::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  // Paint fills the background just when the label is not transparent, so csOpaque has to follow
  // the same setting.
  if (transparent)
    ControlStyle &= ~csOpaque;
  else
    ControlStyle |= csOpaque;
  Invalidate();
}

void TLabel::SetShowAccelChar(bool show) {
  if (show == showAccelChar_) return;
  showAccelChar_ = show;
  Changed();
}

void TLabel::SetFocusControl(TWinControl* control) {
  if (focusControl_) RemoveFreeNotification(focusControl_);
  focusControl_ = control;
  if (control) FreeNotification(control);
}

void TLabel::Changed() {
  AdjustBounds();
  Invalidate();
}

unsigned TLabel::TextFormat() const {
  // Indexed by the alignment's value, so the entries must stay in the order of TAlignment.
  static constexpr unsigned alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  unsigned format = DT_EXPANDTABS | alignments[alignment_];
  if (wordWrap_) format |= DT_WORDBREAK;
  if (!showAccelChar_) format |= DT_NOPREFIX;
  return format;
}

// An empty caption still measures one line.
TRect TLabel::TextBounds(TCanvas& canvas, int width) {
  const std::string& text = Caption().empty() ? std::string(" ") : Caption();
  TRect bounds{0, 0, width, 0};
  canvas.Font().Assign(Font());
  canvas.TextRect(bounds, text, TextFormat() | DT_CALCRECT);
  return bounds;
}

void TLabel::AdjustBounds() {
  if (!autoSize_ || IsLoading()) return;
  TBitmap measure(1, 1);
  // Unwrapped text is measured from width 0 and grows to its own extent; wrapped text breaks at
  // the present width.
  const TRect text = TextBounds(measure.Canvas(), wordWrap_ ? Width() : 0);
  int left = Left();
  // With left 10, width 100 and text 60 wide, right alignment moves left to 50 and keeps the right
  // edge at 110; centring moves it to 30 and keeps the middle at 60.
  if (alignment_ == taRightJustify) left += Width() - text.Width();
  if (alignment_ == taCenter) left += (Width() - text.Width()) / 2;
  SetBounds(left, Top(), text.Width(), text.Height());
}

void TLabel::Paint() {
  TCanvas& canvas = Canvas();
  TRect area = ClientRect();
  if (!transparent_) {
    canvas.Brush().SetColor(Color());
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(area);
  }
  canvas.Brush().SetStyle(bsClear);
  const TRect text = TextBounds(canvas, area.Width());
  // In an area 40 high, text 16 high starts at 12 when centred and at 24 at the bottom.
  if (layout_ == tlCenter) area.Top += (area.Height() - text.Height()) / 2;
  if (layout_ == tlBottom) area.Top = area.Bottom - text.Height();
  // TextBounds has just assigned the label's font to the canvas, so the grey must come after it or
  // be overwritten.
  if (!ShowsEnabled()) canvas.Font().SetColor(clGrayText);
  canvas.TextRect(area, Caption(), TextFormat());
}

void TLabel::Dispatch(TMessage& message) {
  static const TMessageHandlers<TLabel> handlers{
      {CM_TEXTCHANGED, &TLabel::CMTextChanged},
      {CM_FONTCHANGED, &TLabel::CMTextChanged},
      {CM_DIALOGCHAR, &TLabel::CMDialogChar},
  };
  if (!handlers.Dispatch(*this, message)) TGraphicControl::Dispatch(message);
}

void TLabel::CMTextChanged(TMessage&) { Changed(); }

// The label takes no focus: its accelerator focuses FocusControl.
void TLabel::CMDialogChar(TMessage& message) {
  // With ShowAccelChar off the "&" is plain text and marks no accelerator. Result is set only once
  // the focus has been given.
  if (!focusControl_ || !Enabled() || !showAccelChar_ || !IsAccel(static_cast<char32_t>(message.WParam), Caption()))
    return;
  if (!focusControl_->CanFocus()) return;
  focusControl_->SetFocus();
  message.Result = 1;
}

void TLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}
