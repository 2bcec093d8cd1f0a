/*
 * Paints a bevelled container and lays out its children inside the frame. The setters return early
 * when nothing changes; a new frame size realigns the children and repaints, while a new border
 * style makes the window again, because CreateParams reads it only then. FrameWidth adds up the
 * same bevels and band that Paint draws, so the two have to change together.
 */
#include "toolkit/controls/Panel.h"

#include "toolkit/controls/Frame3D.h"

namespace {

// Lowered bevels are shaded on top; raised and spaced ones lit.
void DrawBevel(TCanvas& canvas, TRect& rect, TPanelBevel bevel, int width) {
  if (bevel == bvNone) return;
  const bool lowered = bevel == bvLowered;
  Frame3D(canvas, rect, lowered ? clBtnShadow : clBtnHighlight, lowered ? clBtnHighlight : clBtnShadow, width);
}

}  // namespace

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) {
  ControlStyle |= csAcceptsControls | csOpaque;
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TPanel::SetBevelOuter(TPanelBevel bevel) {
  if (bevel == bevelOuter_) return;
  bevelOuter_ = bevel;
  FrameChanged();
}

void TPanel::SetBevelInner(TPanelBevel bevel) {
  if (bevel == bevelInner_) return;
  bevelInner_ = bevel;
  FrameChanged();
}

void TPanel::SetBevelWidth(int width) {
  if (width == bevelWidth_) return;
  bevelWidth_ = width;
  FrameChanged();
}

void TPanel::SetBorderWidth(int width) {
  if (width == borderWidth_) return;
  borderWidth_ = width;
  FrameChanged();
}

void TPanel::SetBorderStyle(TBorderStyle style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  RecreateWnd();
}

void TPanel::SetAlignment(TAlignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  Invalidate();
}

// With both bevels on, a bevel width of 2 and a border width of 3, the children start 2 + 3 + 2 =
// 7 pixels in.
int TPanel::FrameWidth() const {
  int width = borderWidth_;
  if (bevelOuter_ != bvNone) width += bevelWidth_;
  if (bevelInner_ != bvNone) width += bevelWidth_;
  return width;
}

void TPanel::FrameChanged() {
  Realign();
  Invalidate();
}

void TPanel::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (borderStyle_ == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TPanel::AlignControls(TRect& rect) {
  InflateRect(rect, -FrameWidth(), -FrameWidth());
  TCustomControl::AlignControls(rect);
}

void TPanel::Paint() {
  TCanvas& canvas = Canvas();
  TRect rect = ClientRect();
  DrawBevel(canvas, rect, bevelOuter_, bevelWidth_);
  // The band is a frame with the panel's own colour on both sides.
  Frame3D(canvas, rect, Color(), Color(), borderWidth_);
  DrawBevel(canvas, rect, bevelInner_, bevelWidth_);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(rect);
  // A panel that only holds controls never loads its font.
  if (Caption().empty()) return;
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().Assign(Font());
  // The caption's line is centred on the face by the height of "W".
  const int height = canvas.TextHeight("W");
  // With a face from 1 to 40 and a text height of 13, the line runs from (1 + 40 - 13) / 2 = 14 to
  // 27.
  rect.Top = (rect.Top + rect.Bottom - height) / 2;
  rect.Bottom = rect.Top + height;
  // Indexed by alignment_, so the order here has to follow the values of TAlignment.
  static constexpr unsigned alignments[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  canvas.TextRect(rect, Caption(), DT_EXPANDTABS | DT_VCENTER | alignments[alignment_]);
}

void TPanel::Dispatch(TMessage& message) {
  static const TMessageHandlers<TPanel> handlers{{CM_TEXTCHANGED, &TPanel::CMTextChanged}};
  if (!handlers.Dispatch(*this, message)) TCustomControl::Dispatch(message);
}

void TPanel::CMTextChanged(TMessage& message) {
  TCustomControl::Dispatch(message);
  Invalidate();
}
