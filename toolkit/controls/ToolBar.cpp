/*
 * Lays out, paints and operates tool buttons that the bar keeps in one list, whose order gives
 * both their position and their index. The bar handles the mouse for them, and the hot, pressed
 * and dropped button pointers it sets there decide how each button looks. Custom drawing and
 * drop-downs make a round trip: the bar sends WM_NOTIFY to its parent window, gets it back as
 * CN_NOTIFY, runs the event handler or menu there, and goes on according to the answer. Buttons
 * join and leave through SetParent, and removing one also clears the pointers to it.
 */
#include "toolkit/controls/ToolBar.h"

#include <algorithm>
#include <cstring>

#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/Frame3D.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/Edges.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/SysMetrics.h"

namespace {

// A button handler's flags travel back in the high bits of its custom-draw answer.
constexpr LRESULT TBCDRF_NOEDGES = 0x00010000;
constexpr LRESULT TBCDRF_HILITEHOTTRACK = 0x00020000;
constexpr LRESULT TBCDRF_NOOFFSET = 0x00040000;
constexpr LRESULT TBCDRF_NOMARK = 0x00080000;
constexpr LRESULT TBCDRF_NOETCHEDEFFECT = 0x00100000;

constexpr int SeparatorWidth = 8;
constexpr int CaptionPadding = 8;

struct TFlagAnswer {
  TTBCustomDrawFlags Flag;
  LRESULT Answer;
};
// Read in both directions, by AnswerOfFlags and by FlagsOfAnswer, so a new flag needs just one row
// here.
constexpr TFlagAnswer FlagAnswers[] = {
    {tbNoEdges, TBCDRF_NOEDGES},   {tbHiliteHotTrack, TBCDRF_HILITEHOTTRACK}, {tbNoOffset, TBCDRF_NOOFFSET},
    {tbNoMark, TBCDRF_NOMARK},     {tbNoEtchedEffect, TBCDRF_NOETCHEDEFFECT},
};

LRESULT AnswerOfFlags(TTBCustomDrawFlags flags) {
  LRESULT answer = 0;
  for (const TFlagAnswer& pair : FlagAnswers)
    if (flags & pair.Flag) answer |= pair.Answer;
  return answer;
}

// The reverse of AnswerOfFlags. Bits without a row in the table, such as CDRF_NOTIFYPOSTPAINT,
// drop out.
TTBCustomDrawFlags FlagsOfAnswer(LRESULT answer) {
  TTBCustomDrawFlags flags = 0;
  for (const TFlagAnswer& pair : FlagAnswers)
    if (answer & pair.Answer) flags |= pair.Flag;
  return flags;
}

bool IsSeparator(const TToolButton& button) {
  return button.Style() == tbsSeparator || button.Style() == tbsDivider;
}

// These messages have consecutive numbers; the wheel message lies above the range and is not
// included.
bool IsMouseMessage(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK; }

}  // namespace

// ---------------------------------------------------------------- TToolButton

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) {
  ControlStyle = csCaptureMouse | csSetCaption;
  SetBounds(0, 0, 23, 22);
}

TToolButton::~TToolButton() {
  // Matters when a button is destroyed before its bar. The bar's destructor sets toolBar_ to null
  // first, so nothing is called back then.
  if (toolBar_) toolBar_->RemoveButton(this);
}

void TToolButton::SetParent(TWinControl* parent) {
  if (parent == Parent()) return;
  // The button leaves the old bar before the base class changes the parent, and joins the new one
  // afterwards, so the layout run by InsertButton finds it under its new parent. Under a parent
  // that is not a tool bar, toolBar_ stays null.
  if (toolBar_) toolBar_->RemoveButton(this);
  TGraphicControl::SetParent(parent);
  if (auto* bar = dynamic_cast<TToolBar*>(parent)) bar->InsertButton(this);
}

// Looked up on each call rather than stored, so it stays right when buttons before this one are
// removed. It is -1 without a bar.
int TToolButton::Index() const {
  if (!toolBar_) return -1;
  const auto& buttons = toolBar_->buttons_;
  return static_cast<int>(std::find(buttons.begin(), buttons.end(), this) - buttons.begin());
}

void TToolButton::SetStyle(TToolButtonStyle style) {
  if (style == style_) return;
  const bool wasSeparator = IsSeparator(*this);
  style_ = style;
  // Only the step from another style to a separator sets the width. Changing between separator and
  // divider keeps the present one, which ButtonSize takes over as it is.
  if (IsSeparator(*this) && !wasSeparator) SetWidth(SeparatorWidth);
  Rearrange();
}

void TToolButton::SetImageIndex(int index) {
  if (index == imageIndex_) return;
  imageIndex_ = index;
  Changed();
}

void TToolButton::SetDown(bool down) {
  if (down == down_) return;
  down_ = down;
  // down_ is already set here; ReleaseGroup passes over this button and lifts the others in its
  // group. AllowAllUp has no say in this method, only in ToggleCheck, so code can lift the last
  // button that is down.
  if (down && toolBar_) toolBar_->ReleaseGroup(*this);
  Changed();
}

void TToolButton::SetGrouped(bool grouped) { grouped_ = grouped; }

void TToolButton::SetAllowAllUp(bool allow) { allowAllUp_ = allow; }

void TToolButton::SetIndeterminate(bool indeterminate) {
  if (indeterminate == indeterminate_) return;
  indeterminate_ = indeterminate;
  Changed();
}

void TToolButton::SetMarked(bool marked) {
  if (marked == marked_) return;
  marked_ = marked;
  Changed();
}

void TToolButton::SetWrap(bool wrap) {
  if (wrap == wrap_) return;
  wrap_ = wrap;
  Rearrange();
}

void TToolButton::Click() { TGraphicControl::Click(); }

void TToolButton::ActionChange(const TAction& action) {
  TGraphicControl::ActionChange(action);
  SetImageIndex(action.ImageIndex());
  // Other styles ignore the action's Checked and keep their own down state.
  if (style_ == tbsCheck) SetDown(action.Checked());
}

void TToolButton::Changed() {
  if (toolBar_) toolBar_->RepaintButton(this);
}

void TToolButton::Rearrange() {
  if (!toolBar_) return;
  toolBar_->ArrangeButtons();
  // The repaint is needed even if the layout leaves the bounds as they were, for example when a
  // new caption fits the same width.
  toolBar_->RepaintButton(this);
}

void TToolButton::Dispatch(TMessage& message) {
  static const TMessageHandlers<TToolButton> handlers{
      {CM_TEXTCHANGED, &TToolButton::CMRearrange},
      {CM_VISIBLECHANGED, &TToolButton::CMRearrange},
      {CM_ENABLEDCHANGED, &TToolButton::CMChanged},
  };
  if (!handlers.Dispatch(*this, message)) TGraphicControl::Dispatch(message);
}

void TToolButton::CMChanged(TMessage& message) {
  TGraphicControl::Dispatch(message);
  Changed();
}

void TToolButton::CMRearrange(TMessage& message) {
  TGraphicControl::Dispatch(message);
  Rearrange();
}

// ---------------------------------------------------------------- TToolBar

TToolBar::TToolBar(TComponent* owner) : TToolWindow(owner) {
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
  SetColor(clBtnFace);
  // A change inside one of the lists only repaints. Attaching a different list goes through
  // LinkImages, which also arranges the buttons again, as the image width counts in their size.
  for (TChangeLink* link : {&imageLink_, &hotImageLink_, &disabledImageLink_}) link->OnChange = [this] { Invalidate(); };
}

TToolBar::~TToolBar() {
  // The buttons go with the bar's other children; they must not call back.
  for (TToolButton* button : buttons_) button->toolBar_ = nullptr;
  buttons_.clear();
}

void TToolBar::SetFlat(bool flat) {
  if (flat == flat_) return;
  flat_ = flat;
  Invalidate();
}

void TToolBar::SetAutoSize(bool autoSize) {
  if (autoSize == autoSize_) return;
  autoSize_ = autoSize;
  ArrangeButtons();
}

void TToolBar::SetShowCaptions(bool show) {
  if (show == showCaptions_) return;
  showCaptions_ = show;
  ArrangeButtons();
  Invalidate();
}

void TToolBar::SetList(bool list) {
  if (list == list_) return;
  list_ = list;
  ArrangeButtons();
  Invalidate();
}

void TToolBar::SetWrapable(bool wrapable) {
  if (wrapable == wrapable_) return;
  wrapable_ = wrapable;
  ArrangeButtons();
}

void TToolBar::SetButtonWidth(int width) {
  if (width == buttonWidth_) return;
  buttonWidth_ = width;
  ArrangeButtons();
  Invalidate();
}

void TToolBar::SetButtonHeight(int height) {
  if (height == buttonHeight_) return;
  buttonHeight_ = height;
  ArrangeButtons();
  Invalidate();
}

void TToolBar::LinkImages(TChangeLink& link, TImageList* images) {
  if (images == link.Sender()) return;
  link.Attach(images);
  ArrangeButtons();
  Invalidate();
}

void TToolBar::SetImages(TImageList* images) { LinkImages(imageLink_, images); }

void TToolBar::SetHotImages(TImageList* images) { LinkImages(hotImageLink_, images); }

void TToolBar::SetDisabledImages(TImageList* images) { LinkImages(disabledImageLink_, images); }

void TToolBar::InsertButton(TToolButton* button) {
  // New buttons go to the end, so the order in which they join is the order on the bar.
  buttons_.push_back(button);
  button->toolBar_ = this;
  ArrangeButtons();
}

void TToolBar::RemoveButton(TToolButton* button) {
  // The index is taken and the parent told while the button is still in the list, so the receiver
  // can still ask for it by that index.
  const int index = button->Index();
  if (HandleAllocated() && GetParent(Handle())) {
    NMTOOLBAR record;
    record.hdr = {Handle(), 0, TBN_DELETINGBUTTON};
    record.iItem = index;
    SendMessage(GetParent(Handle()), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&record));
  }
  buttons_.erase(std::remove(buttons_.begin(), buttons_.end(), button), buttons_.end());
  button->toolBar_ = nullptr;
  // Painting and the mouse handlers read these three pointers later; one left behind would point
  // at a button that may be gone.
  if (hot_ == button) hot_ = nullptr;
  if (pressed_ == button) pressed_ = nullptr;
  if (dropped_ == button) dropped_ = nullptr;
  if (!IsDestroying()) ArrangeButtons();
}

// The arrow part follows the system's scroll bar width: 17 gives 15 pixels.
int TToolBar::DropDownWidth() { return GetSystemMetrics(SM_CXVSCROLL) - 2; }

int TToolBar::CaptionWidth(TToolButton& button) {
  if (!showCaptions_ || button.Caption().empty()) return 0;
  // The drawing code changes this canvas's font, so the bar's font is set again before measuring.
  Canvas().Font().Assign(Font());
  return Canvas().TextWidth(button.Caption());
}

// Captions below the images give every button the width of the widest
// (widestCaption); captions beside them make each as wide as its own.
TSize TToolBar::ButtonSize(TToolButton& button, int widestCaption) {
  if (IsSeparator(button)) return {button.Width(), buttonHeight_};
  int width = buttonWidth_;
  if (showCaptions_ && list_) {
    // With 16-pixel images and a 40-pixel caption the button needs 16 + 6 + 40 + 8 = 70 pixels;
    // ButtonWidth is the minimum. The same image width + 6 is where DrawCaption starts the text.
    const int imageWidth = Images() ? Images()->Width() + 6 : 1;
    width = std::max(width, imageWidth + CaptionWidth(button) + CaptionPadding);
  } else if (showCaptions_) {
    width = std::max(width, widestCaption + CaptionPadding);
  }
  // The arrow part comes on top of the width, so the face keeps the size of a plain button's.
  if (button.Style() == tbsDropDown) width += DropDownWidth();
  return {width, buttonHeight_};
}

void TToolBar::ArrangeButtons() {
  // AlignControls calls this method too, so a size set below could lead back here; arranging_ ends
  // such a nested call at once.
  if (arranging_ || IsDestroying()) return;
  arranging_ = true;
  const int clientWidth = ClientWidth();
  int widestCaption = 0;
  // Measured once for the whole bar. Hidden buttons count as well, so showing one does not widen
  // the rest.
  if (showCaptions_ && !list_)
    for (TToolButton* button : buttons_) widestCaption = std::max(widestCaption, CaptionWidth(*button));
  int x = 0;
  int y = 0;
  int rowHeight = 0;
  for (TToolButton* button : buttons_) {
    if (!button->Visible()) continue;
    const TSize size = ButtonSize(*button, widestCaption);
    // In a client width of 100, four buttons of 23 end at 92; the fifth would end at 115 and
    // starts a new row. The test x > 0 keeps a button wider than the bar from leaving an empty row
    // above it. A separator is not moved down, but may run past the edge.
    if (x > 0 && wrapable_ && x + size.cx > clientWidth && !IsSeparator(*button)) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    button->SetBounds(x, y, size.cx, size.cy);
    x += size.cx;
    rowHeight = std::max(rowHeight, size.cy);
    // Wrap ends the row after this button, even when the bar is not Wrapable. If it is the last
    // button, y already includes its row and rowHeight is 0, so the sum used for the height below
    // still holds.
    if (button->Wrap()) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
  }
  // With these three alignments the height comes from the parent's layout, so AutoSize must not
  // set it.
  if (autoSize_ && Align() != alLeft && Align() != alRight && Align() != alClient) {
    const TRect widths = NonClientWidths();
    // A bar without visible buttons keeps the height of one row. The rows are measured in client
    // coordinates, so the borders are added to get the outer height.
    const int height = std::max(y + rowHeight, buttonHeight_) + widths.Top + widths.Bottom;
    if (height != Height()) SetHeight(height);
  }
  arranging_ = false;
}

void TToolBar::AlignControls(TRect& rect) {
  ArrangeButtons();
  TToolWindow::AlignControls(rect);
}

// A disabled button ends the search with null, and separators are passed over, so none of them
// becomes hot or pressed.
TToolButton* TToolBar::ButtonAtPos(TPoint point) const {
  for (TToolButton* button : buttons_)
    if (button->Visible() && !IsSeparator(*button) && PtInRect(button->BoundsRect(), point))
      return button->Enabled() ? button : nullptr;
  return nullptr;
}

// A plain button with a menu drops it wherever it is pressed.
bool TToolBar::InDropDownArrow(const TToolButton& button, TPoint point) const {
  if (button.Style() == tbsButton) return button.DropdownMenu != nullptr;
  // Only x is tested, as MouseDown has already found the button at this point. For a button at 100
  // that is 38 wide, with an arrow part of 15, the arrow begins at x = 123.
  return button.Style() == tbsDropDown && point.X >= button.Left() + button.Width() - DropDownWidth();
}

TCustomDrawState TToolBar::ButtonState(const TToolButton& button) const {
  TCustomDrawState state = 0;
  if (!button.Enabled()) state |= cdsDisabled;
  if (button.Down()) state |= cdsChecked;
  // A pressed button looks pressed only while the mouse is over it, but pressed_ stays set
  // outside, so dragging back presses it again. A button with its menu open looks pressed wherever
  // the mouse is.
  if ((pressed_ == &button && pressedInside_) || dropped_ == &button) state |= cdsSelected;
  // Only flat bars track the hot button themselves.
  if (flat_ && hot_ == &button && button.Enabled()) state |= cdsHot;
  if (button.Indeterminate()) state |= cdsIndeterminate;
  if (button.Marked()) state |= cdsMarked;
  return state;
}

// ---------------------------------------------------------------- painting

LRESULT TToolBar::SendCustomDraw(DWORD stage, const TRect& rect, TToolButton* button, TCustomDrawState state) {
  const HWND parent = GetParent(Handle());
  // Without a parent window no handler can be reached, and the bar draws itself in the default
  // way.
  if (!parent) return CDRF_DODEFAULT;
  NMTBCUSTOMDRAW record;
  record.nmcd.hdr = {Handle(), 0, NM_CUSTOMDRAW};
  record.nmcd.dwDrawStage = stage;
  record.nmcd.hdc = Canvas().Handle();
  record.nmcd.rc = rect;
  record.nmcd.dwItemSpec = button ? static_cast<UINT_PTR>(button->Index()) : 0;
  record.nmcd.uItemState = state;
  // CNNotify finds the button through this pointer. dwItemSpec cannot tell it, since 0 stands for
  // the bar as well as for the first button.
  record.nmcd.lItemlParam = reinterpret_cast<LPARAM>(button);
  record.clrText = ColorToRGB(Font().Color());
  record.clrBtnFace = ColorToRGB(clBtnFace);
  record.clrHighlightHotTrack = ColorToRGB(clHighlight);
  record.rcText = rect;
  return SendMessage(parent, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&record));
}

// Erasing has painted the background already: the pre-paint stage paints over it.
void TToolBar::Paint() {
  const TRect client = ClientRect();
  const LRESULT answer = SendCustomDraw(CDDS_PREPAINT, client, nullptr, 0);
  // A handler that took over the bar at this stage replaces everything: no button is drawn and no
  // post-paint stage follows.
  if (answer & CDRF_SKIPDEFAULT) return;
  const TRect clip = Canvas().ClipRect();
  // Walks a copy of the list, because a draw handler that adds or removes buttons would otherwise
  // invalidate the loop's iterators.
  for (TToolButton* button : std::vector<TToolButton*>(buttons_)) {
    TRect overlap;
    if (button->Visible() && IntersectRect(overlap, button->BoundsRect(), clip)) PaintButton(*button, answer);
  }
  if (answer & CDRF_NOTIFYPOSTPAINT) SendCustomDraw(CDDS_POSTPAINT, client, nullptr, 0);
}

void TToolBar::PaintButton(TToolButton& button, LRESULT barAnswer) {
  // The state is worked out once, so both custom-draw stages and the default drawing agree on it.
  // If the bar's answer did not ask for item stages, the item's answer is 0: default drawing, no
  // flags and no post-paint stage.
  const TCustomDrawState state = ButtonState(button);
  const LRESULT answer =
      (barAnswer & CDRF_NOTIFYITEMDRAW) ? SendCustomDraw(CDDS_ITEMPREPAINT, button.BoundsRect(), &button, state) : 0;
  if (!(answer & CDRF_SKIPDEFAULT)) DrawButton(button, state, FlagsOfAnswer(answer));
  if (answer & CDRF_NOTIFYPOSTPAINT) SendCustomDraw(CDDS_ITEMPOSTPAINT, button.BoundsRect(), &button, state);
}

void TToolBar::DrawButton(TToolButton& button, TCustomDrawState state, TTBCustomDrawFlags flags) {
  TCanvas& canvas = Canvas();
  const TRect bounds = button.BoundsRect();
  const HDC dc = canvas.Handle();
  if (IsSeparator(button)) {
    // A divider (and a flat bar's separator) is an etched line down the middle.
    if (button.Style() == tbsDivider || flat_) {
      // The box is two pixels wide: for a separator 8 wide at 40 it runs from 43 to 45. BF_LEFT
      // draws only its left side, which gives a single etched line.
      TRect line{bounds.Left + bounds.Width() / 2 - 1, bounds.Top + 2, bounds.Left + bounds.Width() / 2 + 1,
                 bounds.Bottom - 2};
      DrawEdge(dc, line, EDGE_ETCHED, BF_LEFT);
    }
    return;
  }
  const bool pushed = (state & cdsSelected) != 0;
  const bool checked = (state & cdsChecked) != 0;
  const int arrow = button.Style() == tbsDropDown ? DropDownWidth() : 0;
  // Face and arrow part meet without a gap: bounds from 100 to 138 with an arrow of 15 split at
  // 123. For other styles arrow is 0 and the face is the whole button.
  TRect face{bounds.Left, bounds.Top, bounds.Right - arrow, bounds.Bottom};
  TRect arrowPart{face.Right, bounds.Top, bounds.Right, bounds.Bottom};
  if (!(flags & tbNoEdges)) {
    // On a flat bar an edge appears only when the button is hot, pushed or checked; otherwise it
    // is there all the time.
    const bool lit = flat_ ? (state & cdsHot) != 0 : true;
    const UINT edge = flat_ ? ((pushed || checked) ? BDR_SUNKENOUTER : BDR_RAISEDINNER)
                            : ((pushed || checked) ? EDGE_SUNKEN : EDGE_RAISED);
    TRect inside = face;
    if (lit || pushed || checked) DrawEdge(dc, inside, edge, BF_RECT | BF_ADJUST);
    // BF_ADJUST has shrunk inside by the edge just drawn, so the pattern does not cover it. It
    // gives way while the button is pushed or hot.
    if (checked && !pushed && !(state & cdsHot)) FillCheckedPattern(canvas, inside);
    // The arrow part has its own edge. On a flat bar, being checked alone does not bring it out.
    if (arrow && (lit || pushed)) {
      TRect arrowInside = arrowPart;
      DrawEdge(dc, arrowInside, dropped_ == &button ? (flat_ ? BDR_SUNKENOUTER : EDGE_SUNKEN) : edge,
               BF_RECT | BF_ADJUST);
    }
  }
  const bool offset = (pushed || checked) && !(flags & tbNoOffset);
  DrawGlyph(button, state, offset);
  if (showCaptions_) DrawCaption(button, state, offset);
  if (arrow) DrawDropDownArrow(button, state);
}

// Disabled buttons take DisabledImages, else their image greyed; hot and
// pressed ones HotImages when it has the image.
void TToolBar::DrawGlyph(TToolButton& button, TCustomDrawState state, bool pushed) {
  const int index = button.ImageIndex();
  TImageList* list = Images();
  // An index outside the list, such as -1, means a button without an image.
  if (!list || index < 0 || index >= list->Count()) return;
  // An indeterminate button looks disabled here, though ButtonAtPos still lets it be clicked.
  const bool enabled = !(state & (cdsDisabled | cdsIndeterminate));
  TImageList* disabled = DisabledImages();
  TImageList* hot = HotImages();
  if (!enabled && disabled && index < disabled->Count())
    list = disabled;
  else if (enabled && (state & (cdsHot | cdsSelected)) && hot && index < hot->Count())
    list = hot;
  const int width = button.Width();
  const int height = button.Height();
  int x = 5;
  int y = (height - list->Height()) / 2;
  if (!list_) {
    Canvas().Font().Assign(Font());
    const int captionHeight = showCaptions_ ? Canvas().TextHeight("A") + 3 : 0;
    // With captions off, a 16-pixel image in a button of 23 by 22 lands at x = (23 - 16) / 2 + 1 =
    // 4 and y = (22 - 16) / 2 = 3. A drop-down button's image moves 8 pixels left, towards the
    // middle of its face.
    x = (width - list->Width()) / 2 - (button.Style() == tbsDropDown ? 8 : 0) + 1;
    y = (height - list->Height() - captionHeight) / 2;
  }
  if (pushed) ++x, ++y;
  // The last argument is also true for DisabledImages: its pictures already look disabled and must
  // not be greyed again.
  list->Draw(Canvas(), button.Left() + x, button.Top() + y, index, enabled || list == disabled);
}

void TToolBar::DrawCaption(TToolButton& button, TCustomDrawState state, bool pushed) {
  if (button.Caption().empty()) return;
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  const int contentWidth = button.Width() - (button.Style() == tbsDropDown ? DropDownWidth() : 0);
  const int height = button.Height();
  TRect text;
  if (list_) {
    text = {Images() ? Images()->Width() + 6 : 1, 2, contentWidth - 2, height - 2};
  } else {
    const int textWidth = canvas.TextWidth(button.Caption());
    const int textHeight = canvas.TextHeight("A");
    const TImageList* images = Images();
    // Image and caption are centred as one block with 3 pixels between them. With height 40,
    // images of 16 and text of 13, y is 4, and the caption runs from 4 + 16 + 3 = 23 to 40 - 4 =
    // 36. DrawGlyph arrives at the same y, so a change to the gap must be made in both.
    const int y = images ? (height - images->Height() - textHeight - 3) / 2 : (height - textHeight) / 2;
    text = {(contentWidth - textWidth) / 2 - 1, images ? y + images->Height() + 3 : y,
            contentWidth - (contentWidth - textWidth) / 2 + 2, height - y};
  }
  // Up to here the box is relative to the button; the canvas is the bar's, so the button's
  // position is added.
  OffsetRect(text, button.Left() + (pushed ? 1 : 0), button.Top() + (pushed ? 1 : 0));
  canvas.Brush().SetStyle(bsClear);
  // The grey stays on the shared canvas font until the next Assign from the bar's font, which is
  // why this method begins with one.
  if (state & cdsDisabled) canvas.Font().SetColor(clGrayText);
  canvas.TextRect(text, button.Caption(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// A small triangle pointing down, centred in the arrow part.
void TToolBar::DrawDropDownArrow(TToolButton& button, TCustomDrawState state) {
  TCanvas& canvas = Canvas();
  const int arrow = DropDownWidth();
  const int shift = dropped_ == &button ? 1 : 0;
  const int left = button.Left() + button.Width() - arrow + (arrow - 5) / 2 + shift;
  const int top = button.Top() + (button.Height() - 3) / 2 + shift;
  canvas.Pen().SetColor((state & cdsDisabled) ? clGrayText : clBtnText);
  // LineTo leaves out its end point, so the rows are 5, 3 and 1 pixels long, each starting one
  // pixel further right.
  for (int row = 0; row < 3; ++row) {
    canvas.MoveTo(left + row, top + row);
    canvas.LineTo(left + 5 - row, top + row);
  }
}

// Accepts null, so callers can pass on a former hot_ or dropped_ without testing it.
void TToolBar::RepaintButton(TToolButton* button) {
  if (button) button->Invalidate();
}

// ---------------------------------------------------------------- mouse

// The bar takes the mouse over its buttons itself, as the platform's tool
// bar does; the mouse is then over the bar, not over a button.
void TToolBar::WndProc(TMessage& message) {
  if (IsMouseMessage(message.Msg)) {
    const TPoint point{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
    // A pressed button keeps the messages coming this way even when the mouse has left it, so
    // MouseMove and MouseUp can finish the press.
    if (dynamic_cast<TToolButton*>(ControlAtPos(point, true)) || pressed_) {
      const TComponentWatch watch(*this);
      if (message.Msg == WM_MOUSEMOVE) TrackMouseControl(this);
      // TControl's handler is called directly: TToolWindow::WndProc, which takes the other
      // messages, is passed over so that the bar itself gets the mouse.
      if (!watch.Freed()) TControl::WndProc(message);
      return;
    }
  }
  TToolWindow::WndProc(message);
}

void TToolBar::SetHotButton(TToolButton* button) {
  if (button == hot_) return;
  // hot_ has its new value before either repaint, so the old button loses its hot look and the new
  // one gains it.
  RepaintButton(std::exchange(hot_, button));
  RepaintButton(hot_);
  if (!hot_) return;
  TRACKMOUSEEVENT track;
  // A leave request is used up once the mouse has left, so it is made again for each new hot
  // button. The WM_MOUSELEAVE that follows clears hot_.
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = Handle();
  TrackMouseEvent(track);
}

void TToolBar::MouseDown(TMouseButton mouseButton, TShiftState shift, int x, int y) {
  // The base class may run a handler that frees the bar. After that no member may be touched,
  // which the watch reveals; MouseMove and MouseUp do the same.
  const TComponentWatch watch(*this);
  TToolWindow::MouseDown(mouseButton, shift, x, y);
  if (watch.Freed() || mouseButton != mbLeft) return;
  TToolButton* button = ButtonAtPos({x, y});
  if (!button) return;
  // A press that drops a menu does not set pressed_, so letting go of the mouse makes no click.
  if (InDropDownArrow(*button, {x, y})) {
    DropDown(*button);
    return;
  }
  pressed_ = button;
  pressedInside_ = true;
  RepaintButton(button);
}

void TToolBar::MouseMove(TShiftState shift, int x, int y) {
  const TComponentWatch watch(*this);
  TToolWindow::MouseMove(shift, x, y);
  if (watch.Freed()) return;
  SetHotButton(ButtonAtPos({x, y}));
  if (!pressed_) return;
  const bool inside = PtInRect(pressed_->BoundsRect(), {x, y});
  if (inside == pressedInside_) return;
  pressedInside_ = inside;
  RepaintButton(pressed_);
}

void TToolBar::MouseUp(TMouseButton mouseButton, TShiftState shift, int x, int y) {
  const TComponentWatch watch(*this);
  TToolWindow::MouseUp(mouseButton, shift, x, y);
  if (watch.Freed() || mouseButton != mbLeft || !pressed_) return;
  // pressed_ is cleared before the click, so the button is repainted as released and the click
  // handler finds no press in progress. Letting go outside the button ends the press without a
  // click.
  TToolButton* button = std::exchange(pressed_, nullptr);
  RepaintButton(button);
  if (!PtInRect(button->BoundsRect(), {x, y})) return;
  // Toggled first, so that the click handler sees the new Down.
  if (button->Style() == tbsCheck) ToggleCheck(*button);
  button->Click();
}

// A grouped check button that is down stays down unless AllowAllUp.
void TToolBar::ToggleCheck(TToolButton& button) {
  if (button.Grouped() && button.down_ && !button.allowAllUp_) return;
  button.down_ = !button.down_;
  if (button.down_) ReleaseGroup(button);
  RepaintButton(&button);
}

// The group: the Grouped check buttons side by side with the button.
void TToolBar::ReleaseGroup(TToolButton& button) {
  if (!button.Grouped()) return;
  const auto inGroup = [this](int i) {
    return i >= 0 && i < ButtonCount() && Buttons(i)->Style() == tbsCheck && Buttons(i)->Grouped();
  };
  // Goes left to the start of the unbroken run, then right through it. With check buttons A and B,
  // a separator and check button C, all Grouped, pressing B lifts A but leaves C alone.
  int first = button.Index();
  while (inGroup(first - 1)) --first;
  for (int i = first; inGroup(i); ++i) {
    TToolButton* other = Buttons(i);
    if (other == &button || !other->down_) continue;
    other->down_ = false;
    RepaintButton(other);
  }
}

// ---------------------------------------------------------------- drop-down menus

void TToolBar::DropDown(TToolButton& button) {
  dropped_ = &button;
  RepaintButton(&button);
  // SendMessage below returns only after the parent has answered, and the menu runs within that
  // call by way of CNNotify and TrackMenu. The pressed look must therefore be painted now.
  Update();
  NMTOOLBAR record;
  record.hdr = {Handle(), 0, TBN_DROPDOWN};
  record.iItem = button.Index();
  record.rcButton = button.BoundsRect();
  const TComponentWatch watch(*this);
  if (const HWND parent = GetParent(Handle())) SendMessage(parent, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&record));
  if (watch.Freed()) return;
  // With a menu, the CN_DROPDOWNCLOSED posted by TrackMenu clears dropped_; without one that
  // message does not come, so it is done here. dropped_ is compared first because RemoveButton
  // clears it: if a handler deleted the button, its DropdownMenu is not read.
  if (dropped_ == &button && !button.DropdownMenu) {
    dropped_ = nullptr;
    RepaintButton(&button);
  }
}

void TToolBar::TrackMenu(TToolButton& button) {
  const TPoint at = ClientToScreen({button.Left(), button.Top() + button.Height()});
  button.DropdownMenu->PopupComponent = &button;
  const TComponentWatch watch(*this);
  button.DropdownMenu->Popup(at.X, at.Y);
  // Posted, so the button keeps its pressed look until the message loop delivers it. A menu
  // command may have freed the bar, and then there is no window to post to.
  if (!watch.Freed()) PostMessage(Handle(), CN_DROPDOWNCLOSED, 0, 0);
}

// ---------------------------------------------------------------- messages

void TToolBar::Dispatch(TMessage& message) {
  static const TMessageHandlers<TToolBar> handlers{
      {CN_NOTIFY, &TToolBar::CNNotify},
      {CN_DROPDOWNCLOSED, &TToolBar::CNDropDownClosed},
      {WM_MOUSELEAVE, &TToolBar::WMMouseLeave},
      {TB_BUTTONCOUNT, &TToolBar::TBButtonCount},
      {TB_GETBUTTON, &TToolBar::TBGetButton},
      {TB_GETITEMRECT, &TToolBar::TBGetItemRect},
      {TB_GETBUTTONTEXT, &TToolBar::TBGetButtonText},
      {TB_GETIMAGELIST, &TToolBar::TBGetImageList},
      {TB_GETHOTIMAGELIST, &TToolBar::TBGetHotImageList},
      {TB_GETDISABLEDIMAGELIST, &TToolBar::TBGetDisabledImageList},
  };
  if (!handlers.Dispatch(*this, message)) TToolWindow::Dispatch(message);
}

LRESULT TToolBar::CustomDrawBar(DWORD stage, const TRect& rect) {
  bool defaultDraw = true;
  if (OnAdvancedCustomDraw) OnAdvancedCustomDraw(this, rect, stage == CDDS_PREPAINT ? cdPrePaint : cdPostPaint, defaultDraw);
  // The answer matters at the pre-paint stage only. Default drawing asks for the button stages and
  // a post-paint stage; otherwise Paint stops there.
  if (stage != CDDS_PREPAINT) return CDRF_DODEFAULT;
  return defaultDraw ? CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT : CDRF_SKIPDEFAULT;
}

LRESULT TToolBar::CustomDrawButton(DWORD stage, TToolButton& button, TCustomDrawState state) {
  if (!OnAdvancedCustomDrawButton) return CDRF_DODEFAULT;
  bool defaultDraw = true;
  TTBCustomDrawFlags flags = 0;
  const TCustomDrawStage drawStage = stage == CDDS_ITEMPREPAINT ? cdPrePaint : cdPostPaint;
  OnAdvancedCustomDrawButton(this, &button, state, drawStage, flags, defaultDraw);
  if (drawStage != cdPrePaint) return CDRF_DODEFAULT;
  // The handler's flags travel with the answer, and PaintButton turns them back with
  // FlagsOfAnswer. A handler that clears defaultDraw gets no post-paint stage for this button, and
  // its flags are dropped.
  return defaultDraw ? AnswerOfFlags(flags) | CDRF_NOTIFYPOSTPAINT : CDRF_SKIPDEFAULT;
}

// The bar's own notifications come back from the parent here.
void TToolBar::CNNotify(TMessage& message) {
  const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
  if (header->code == NM_CUSTOMDRAW) {
    const auto& draw = *reinterpret_cast<const NMTBCUSTOMDRAW*>(message.LParam);
    auto* button = reinterpret_cast<TToolButton*>(draw.nmcd.lItemlParam);
    const DWORD stage = draw.nmcd.dwDrawStage;
    if (stage == CDDS_PREPAINT || stage == CDDS_POSTPAINT)
      message.Result = CustomDrawBar(stage, draw.nmcd.rc);
    else if (button && (stage == CDDS_ITEMPREPAINT || stage == CDDS_ITEMPOSTPAINT))
      message.Result = CustomDrawButton(stage, *button, draw.nmcd.uItemState);
    return;
  }
  if (header->code == TBN_DROPDOWN) {
    const auto& record = *reinterpret_cast<const NMTOOLBAR*>(message.LParam);
    // Without a DropdownMenu nothing opens here, and DropDown takes the pressed look back when the
    // notification returns.
    if (record.iItem >= 0 && record.iItem < ButtonCount() && Buttons(record.iItem)->DropdownMenu)
      TrackMenu(*Buttons(record.iItem));
    message.Result = TBDDRET_DEFAULT;
    return;
  }
  // Other codes, TBN_DELETINGBUTTON among them, need nothing from the bar itself.
  DefaultHandler(message);
}

void TToolBar::CNDropDownClosed(TMessage&) {
  // dropped_ is null before the repaint, so ButtonState no longer reports the button as selected.
  // It is already null if the button was removed while its menu was open.
  RepaintButton(std::exchange(dropped_, nullptr));
}

void TToolBar::WMMouseLeave(TMessage& message) {
  // Only the hot look ends; a press in progress goes on until MouseUp.
  SetHotButton(nullptr);
  TToolWindow::Dispatch(message);
}

void TToolBar::TBButtonCount(TMessage& message) { message.Result = ButtonCount(); }

void TToolBar::TBGetButton(TMessage& message) {
  const int index = static_cast<int>(message.WParam);
  auto* record = reinterpret_cast<TBBUTTON*>(message.LParam);
  if (index < 0 || index >= ButtonCount() || !record) return;
  const TToolButton& button = *Buttons(index);
  // Indexed by the button's style, so the entries must keep the order of TToolButtonStyle, and a
  // new style needs an entry here.
  static constexpr BYTE styles[] = {BTNS_BUTTON, BTNS_CHECK, BTNS_DROPDOWN, BTNS_SEP, BTNS_SEP};
  record->iBitmap = button.ImageIndex();
  // The command is just the present index, so it no longer fits once a button before this one is
  // removed.
  record->idCommand = index;
  record->fsStyle = styles[button.Style()] | (button.Grouped() ? BTNS_GROUP : 0);
  record->fsState = (button.Enabled() ? TBSTATE_ENABLED : 0) | (button.Down() ? TBSTATE_CHECKED : 0) |
                    ((ButtonState(button) & cdsSelected) ? TBSTATE_PRESSED : 0) |
                    (button.Visible() ? 0 : TBSTATE_HIDDEN) | (button.Indeterminate() ? TBSTATE_INDETERMINATE : 0) |
                    (button.Wrap() ? TBSTATE_WRAP : 0);
  record->dwData = reinterpret_cast<UINT_PTR>(&button);
  record->iString = -1;
  message.Result = 1;
}

void TToolBar::TBGetItemRect(TMessage& message) {
  const int index = static_cast<int>(message.WParam);
  auto* rect = reinterpret_cast<TRect*>(message.LParam);
  if (index < 0 || index >= ButtonCount() || !rect) return;
  *rect = Buttons(index)->BoundsRect();
  message.Result = 1;
}

// WParam is the command, which is the button's index; -1 for no such button.
void TToolBar::TBGetButtonText(TMessage& message) {
  const int index = static_cast<int>(message.WParam);
  message.Result = -1;
  if (index < 0 || index >= ButtonCount()) return;
  const std::string& text = Buttons(index)->Caption();
  // The buffer must have room for the text and its closing zero. A null buffer asks for the length
  // alone, so a caller can first ask, then allocate length + 1 bytes.
  if (auto* buffer = reinterpret_cast<char*>(message.LParam)) std::memcpy(buffer, text.c_str(), text.size() + 1);
  message.Result = static_cast<LRESULT>(text.size());
}

// The answer is a TImageList pointer, null without a list, and the caller must cast it back to
// that type. The two methods below do the same.
void TToolBar::TBGetImageList(TMessage& message) { message.Result = reinterpret_cast<LRESULT>(Images()); }

void TToolBar::TBGetHotImageList(TMessage& message) { message.Result = reinterpret_cast<LRESULT>(HotImages()); }

void TToolBar::TBGetDisabledImageList(TMessage& message) {
  message.Result = reinterpret_cast<LRESULT>(DisabledImages());
}
