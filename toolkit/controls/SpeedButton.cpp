/*
 * Runs a button that has no window of its own, from mouse messages to pixels. down_ holds the
 * lasting choice within a group, state_ the look to paint, and dragging_ lasts from a left press
 * until its release or until the button is painted disabled. A group has no shared record: a
 * button going down sends CM_BUTTONPRESSED to its siblings, and each speed button compares the
 * group number and releases itself. Painting draws the face first, which shrinks the rectangle
 * left for glyph and caption.
 */
#include "toolkit/controls/SpeedButton.h"

#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/Frame3D.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/ImageList.h"
#include "toolkit/win/Edges.h"

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
  // With csCaptureMouse the moves and the release of a drag reach the button even outside its
  // bounds; MouseMove and MouseUp count on that to undo the pressed look.
  ControlStyle = csCaptureMouse | csDoubleClicks;
  SetBounds(0, 0, 23, 22);
  SetColor(clBtnFace);
}

// Defined here because the header only declares TImageList, and unique_ptr needs the whole type to
// delete it.
TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetGlyph(const TBitmap& glyph) {
  glyph_ = std::make_unique<TImageList>(glyph.Width(), glyph.Height());
  glyph_->AddMasked(glyph, clDefault);
  Invalidate();
}

void TSpeedButton::CopyImage(const TImageList& images, int index) {
  if (index < 0 || index >= images.Count()) return;
  TBitmap image;
  images.GetBitmap(index, image);
  glyph_ = std::make_unique<TImageList>(images.Width(), images.Height());
  glyph_->Add(image, nullptr);
  Invalidate();
}

bool TSpeedButton::HasGlyph() const { return glyph_ && glyph_->Count() > 0; }

void TSpeedButton::SetLayout(TButtonLayout layout) {
  if (layout == layout_) return;
  layout_ = layout;
  Invalidate();
}

void TSpeedButton::SetSpacing(int spacing) {
  if (spacing == spacing_) return;
  spacing_ = spacing;
  Invalidate();
}

void TSpeedButton::SetFlat(bool flat) {
  if (flat == flat_) return;
  flat_ = flat;
  Invalidate();
}

void TSpeedButton::SetGroupIndex(int index) {
  if (index == groupIndex_) return;
  groupIndex_ = index;
  UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool allow) {
  if (allow == allowAllUp_) return;
  allowAllUp_ = allow;
  UpdateExclusive();
}

// Only grouped buttons stay down; the last one down of a group stays unless AllowAllUp.
void TSpeedButton::SetDown(bool down) {
  if (groupIndex_ == 0) down = false;
  if (down == down_) return;
  // Equal values have returned above, so a button that is down here is being asked to go up. Group
  // releases do not meet this check: CMButtonPressed clears down_ itself.
  if (down_ && !allowAllUp_) return;
  down_ = down;
  if (down)
    state_ = bsExclusive;
  else if (state_ == bsExclusive)
    state_ = bsUp;
  Invalidate();
  if (down) UpdateExclusive();
}

// Tells the siblings whatever their type. This button is skipped, as it would match its own group
// number and release itself.
void TSpeedButton::UpdateExclusive() {
  if (groupIndex_ == 0 || !Parent()) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i)
    if (TControl* sibling = Parent()->Controls(i); sibling != this)
      sibling->Perform(CM_BUTTONPRESSED, static_cast<WPARAM>(groupIndex_), reinterpret_cast<LPARAM>(this));
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::ActionChange(const TAction& action) {
  TGraphicControl::ActionChange(action);
  const TActionList* list = action.ActionList();
  if (list && list->Images && action.ImageIndex() >= 0 && action.ImageIndex() < list->Images->Count())
    CopyImage(*list->Images, action.ImageIndex());
  if (groupIndex_ != 0) SetDown(action.Checked());
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The inherited MouseDown may run a handler that frees this button, so Freed is asked before any
  // member is touched.
  const TComponentWatch watch(*this);
  TGraphicControl::MouseDown(button, shift, x, y);
  if (watch.Freed() || button != mbLeft || !Enabled()) return;
  if (!down_) {
    state_ = bsDown;
    Invalidate();
  }
  // Set for a button that is already down too: its look stays bsExclusive, but the release must
  // still be able to toggle it.
  dragging_ = true;
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
  const TComponentWatch watch(*this);
  TGraphicControl::MouseMove(shift, x, y);
  if (watch.Freed() || !dragging_) return;
  // An up button dragged off shows bsUp, and bsDown again once the mouse returns; one that is down
  // shows bsExclusive in both places.
  const TButtonState inside = down_ ? bsExclusive : bsDown;
  const TButtonState outside = down_ ? bsExclusive : bsUp;
  const TButtonState state = PtInRect(ClientRect(), {x, y}) ? inside : outside;
  if (state == state_) return;
  state_ = state;
  Invalidate();
}

// A release over the button clicks it; a grouped button toggles first.
void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  const TComponentWatch watch(*this);
  TGraphicControl::MouseUp(button, shift, x, y);
  if (watch.Freed() || !dragging_ || button != mbLeft) return;
  dragging_ = false;
  const bool clicked = PtInRect(ClientRect(), {x, y});
  if (groupIndex_ == 0) {
    state_ = bsUp;
    Invalidate();
  } else if (clicked) {
    SetDown(!down_);
    // SetDown may refuse: with AllowAllUp off, a click on the down button leaves down_ true. The
    // look therefore follows down_, not the click.
    state_ = down_ ? bsExclusive : bsUp;
    Invalidate();
  } else {
    state_ = down_ ? bsExclusive : bsUp;
    Invalidate();
  }
  // Comes last, so that the handler finds Down and State settled and no member is used afterwards
  // should it free the button.
  if (clicked) Click();
}

void TSpeedButton::Paint() {
  // Being disabled is noticed at painting: the press is dropped, and once enabled again the look
  // is rebuilt from down_.
  if (!ShowsEnabled()) {
    state_ = bsDisabled;
    dragging_ = false;
  } else if (state_ == bsDisabled) {
    state_ = down_ ? bsExclusive : bsUp;
  }
  TRect rect = ClientRect();
  PaintFace(rect);
  PaintContent(rect, state_ == bsDown || state_ == bsExclusive);
}

// A flat button lies on its parent's colour.
void TSpeedButton::PaintFace(TRect& rect) {
  TCanvas& canvas = Canvas();
  const bool pushed = state_ == bsDown || state_ == bsExclusive;
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(flat_ && Parent() ? Parent()->Color() : Color());
  canvas.FillRect(rect);
  const HDC dc = canvas.Handle();
  if (!flat_)
    DrawEdge(dc, rect, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
  else if (pushed)
    DrawEdge(dc, rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  else if (mouseInControl_ && state_ != bsDisabled)
    DrawEdge(dc, rect, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
  // BF_ADJUST has taken the edge off rect, so the pattern stays inside it. A flat button drops the
  // pattern while the mouse is over it.
  if (state_ == bsExclusive && (!flat_ || !mouseInControl_)) FillCheckedPattern(canvas, rect);
}

// Glyph and caption side by side (or stacked), centred as one block; a
// pushed button moves them one pixel down and right.
void TSpeedButton::PaintContent(const TRect& rect, bool pushed) {
  TCanvas& canvas = Canvas();
  // Assigned afresh at each painting, because the disabled branch below leaves its own colour in
  // the canvas font.
  canvas.Font().Assign(Font());
  canvas.Brush().SetStyle(bsClear);
  TRect text{0, 0, 0, 0};
  if (!Caption().empty()) canvas.TextRect(text, Caption(), DT_SINGLELINE | DT_CALCRECT);
  const TSize glyph = HasGlyph() ? TSize{glyph_->Width(), glyph_->Height()} : TSize{0, 0};
  const bool horizontal = layout_ == blGlyphLeft || layout_ == blGlyphRight;
  const int gap = HasGlyph() && !Caption().empty() ? (spacing_ < 0 ? 4 : spacing_) : 0;
  const int blockWidth = horizontal ? glyph.cx + gap + text.Width() : std::max<int>(glyph.cx, text.Width());
  const int blockHeight = horizontal ? std::max<int>(glyph.cy, text.Height()) : glyph.cy + gap + text.Height();
  // The + 1 rounds an odd remainder up. With blGlyphLeft, a 16x16 glyph, a 30x13 caption and a gap
  // of 4, the block is 50x16; in a 75x25 rectangle at the origin it starts at (13, 5), which puts
  // the glyph there and the caption at (33, 6).
  int left = rect.Left + (rect.Width() - blockWidth + 1) / 2 + (pushed ? 1 : 0);
  int top = rect.Top + (rect.Height() - blockHeight + 1) / 2 + (pushed ? 1 : 0);
  TPoint glyphAt{left, top + (blockHeight - glyph.cy) / 2};
  TPoint textAt{left + glyph.cx + gap, top + (blockHeight - text.Height()) / 2};
  switch (layout_) {
    case blGlyphLeft: break;
    case blGlyphRight:
      textAt.X = left;
      glyphAt.X = left + text.Width() + gap;
      break;
    case blGlyphTop:
      glyphAt = {left + (blockWidth - glyph.cx) / 2, top};
      textAt = {left + (blockWidth - text.Width()) / 2, top + glyph.cy + gap};
      break;
    case blGlyphBottom:
      textAt = {left + (blockWidth - text.Width()) / 2, top};
      glyphAt = {left + (blockWidth - glyph.cx) / 2, top + text.Height() + gap};
      break;
  }
  const bool enabled = state_ != bsDisabled;
  if (HasGlyph()) glyph_->Draw(canvas, glyphAt.X, glyphAt.Y, 0, enabled);
  if (Caption().empty()) return;
  TRect place = Bounds(textAt.X, textAt.Y, text.Width(), text.Height());
  if (!enabled) {
    // Engraved: a highlight copy one pixel down and right under the shadow.
    TRect lit = place;
    OffsetRect(lit, 1, 1);
    canvas.Font().SetColor(clBtnHighlight);
    canvas.TextRect(lit, Caption(), DT_SINGLELINE);
    canvas.Font().SetColor(clBtnShadow);
  }
  canvas.TextRect(place, Caption(), DT_SINGLELINE);
}

void TSpeedButton::Dispatch(TMessage& message) {
  static const TMessageHandlers<TSpeedButton> handlers{
      {CM_BUTTONPRESSED, &TSpeedButton::CMButtonPressed},
      {CM_MOUSEENTER, &TSpeedButton::CMMouseEnter},
      {CM_MOUSELEAVE, &TSpeedButton::CMMouseLeave},
      {CM_ENABLEDCHANGED, &TSpeedButton::CMRepaint},
      {CM_TEXTCHANGED, &TSpeedButton::CMRepaint},
      {CM_FONTCHANGED, &TSpeedButton::CMRepaint},
  };
  if (!handlers.Dispatch(*this, message)) TGraphicControl::Dispatch(message);
}

// Another button of the group went down.
void TSpeedButton::CMButtonPressed(TMessage& message) {
  if (static_cast<int>(message.WParam) != groupIndex_ || !down_) return;
  down_ = false;
  state_ = bsUp;
  Invalidate();
}

void TSpeedButton::CMMouseEnter(TMessage& message) { MouseCrossed(message, true); }

void TSpeedButton::CMMouseLeave(TMessage& message) { MouseCrossed(message, false); }

void TSpeedButton::MouseCrossed(TMessage& message, bool entered) {
  const TComponentWatch watch(*this);
  // The handler table has claimed the message, so the base class gets it from here.
  TGraphicControl::Dispatch(message);
  if (watch.Freed()) return;
  mouseInControl_ = entered;
  if (flat_ && Enabled()) Invalidate();
}

void TSpeedButton::CMRepaint(TMessage& message) {
  TGraphicControl::Dispatch(message);
  Invalidate();
}
