/*
 * The base of all controls: place and size, look inherited from the parent, mouse handling and the
 * link to an action. A message travels from Perform through WindowProc to Deliver, then WndProc
 * and Dispatch, where a table picks the handler; what has none ends in DefaultHandler. Property
 * setters store the value first and then perform a CM_ message, so derived classes react by
 * handling messages. Handlers that may run foreign code hold a TComponentWatch and stop once the
 * control is freed.
 */
#include "toolkit/controls/Control.h"

#include <algorithm>

#include "runtime/AsciiCase.h"
#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/controls/WinControl.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"

namespace {

// The macros keep the sign: under capture the mouse can be left of or above the control, and a low
// word of 0xFFFB must give -5, not 65531.
TPoint PointOf(LPARAM param) { return {GET_X_LPARAM(param), GET_Y_LPARAM(param)}; }

// Button releases handled by any control so far: a press whose default
// handling let messages in (a handler that ran a script) sees whether the
// button was released meanwhile.
unsigned ButtonReleases = 0;

// Whether the control or a window it lies in is being destroyed: a control
// owned elsewhere (an in-place editor) goes with the window it lies in.
bool Going(const TControl& control) {
  for (const TControl* inside = &control; inside; inside = inside->Parent())
    if (inside->IsDestroying()) return true;
  return false;
}

// The bottom of every control's WindowProc. The handlers of a control being
// destroyed may reach its owner, whose destructor may have run already.
void Deliver(TControl& control, TMessage& message) {
  // The two destroy messages still pass, so that the window's own teardown is handled; the others
  // skip WndProc and with it the events.
  if (message.Msg != WM_DESTROY && message.Msg != WM_NCDESTROY && Going(control))
    control.DefaultHandler(message);
  else
    control.WndProc(message);
}

}  // namespace

TShiftState ShiftStateOfKeys(WPARAM keys) {
  TShiftState shift = 0;
  if (keys & MK_SHIFT) shift |= ssShift;
  if (keys & MK_CONTROL) shift |= ssCtrl;
  if (keys & MK_LBUTTON) shift |= ssLeft;
  if (keys & MK_RBUTTON) shift |= ssRight;
  if (keys & MK_MBUTTON) shift |= ssMiddle;
  // The MK_ flags of a mouse message have no bit for Alt, so its state is asked for; the high bit,
  // 0x8000, means the key is down.
  if (GetKeyState(VK_MENU) & 0x8000) shift |= ssAlt;
  return shift;
}

// The first single '&' decides, and "&&" is skipped as a literal ampersand: in "R&&D &Run" the key
// is R, not D. An '&' at the very end marks nothing. Writing the bound as i + 1 < size keeps an
// empty caption from wrapping below zero. Keys from 0x80 up do not match.
bool IsAccel(char32_t key, const std::string& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return key < 0x80 && AsciiLower(caption[i + 1]) == AsciiLower(static_cast<char>(key));
  }
  return false;
}

// For callers without a mouse message at hand: the state comes from the keyboard alone and has no
// button flags.
TShiftState KeyboardShiftState() {
  TShiftState shift = 0;
  if (GetKeyState(VK_SHIFT) & 0x8000) shift |= ssShift;
  if (GetKeyState(VK_CONTROL) & 0x8000) shift |= ssCtrl;
  if (GetKeyState(VK_MENU) & 0x8000) shift |= ssAlt;
  return shift;
}

TControl::TControl(TComponent* owner) : TComponent(owner) {
  // WindowProc can be replaced to see messages first; Deliver is what stands at its bottom.
  WindowProc = [this](TMessage& message) { Deliver(*this, message); };
  font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
  // Marked first, so that messages caused by the steps below go to DefaultHandler. The lasting
  // pointers to this control held elsewhere are dropped next, and the parent is left last because
  // GetParentForm needs the chain of parents.
  Destroying();
  ForgetMouseControl(this);
  Screen().ForgetControl(this);
  Application().ControlDestroyed(this);
  // A form being destroyed is no longer a form here.
  if (TForm* form = GetParentForm(this)) form->ForgetActiveControl(this);
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) parent_->RemoveControl(this);
  if (parent) {
    // The insertion comes first: the handlers behind TakeParentLook do nothing without parent_.
    parent->InsertControl(this);
    TakeParentLook();
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // CheckNewSize takes both numbers by reference and may change them. A refusal keeps the old
  // size, yet the new position still applies.
  if ((width != width_ || height != height_) && !CheckNewSize(width, height)) {
    width = width_;
    height = height_;
  }
  // Done before the early return, so that setting the same bounds again still makes them the base
  // for anchoring.
  RememberAnchorBase(Bounds(left, top, width, height));
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const bool sized = width != width_ || height != height_;
  // Marks the old place for repainting while the fields still hold it; Invalidate below does the
  // same for the new place.
  InvalidatePlace(true);
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
  if (parent_) parent_->Realign();
  if (sized && !IsLoading()) Resize();
}

TRect TControl::ClientRect() const { return {0, 0, width_, height_}; }

void TControl::SetClientSize(int width, int height) {
  const TRect client = ClientRect();
  // Adds the frame around the client area: a control 200 wide with a client width of 190, asked
  // for 300, becomes 310 wide.
  SetBounds(left_, top_, width_ - client.Width() + width, height_ - client.Height() + height);
}

// Adds up the positions along the chain of parents; a control without a parent starts from its own
// left and top.
TPoint TControl::ClientOrigin() const {
  if (!parent_) return {left_, top_};
  const TPoint origin = parent_->ClientOrigin();
  return {origin.X + left_, origin.Y + top_};
}

TPoint TControl::ClientToScreen(TPoint point) const {
  const TPoint origin = ClientOrigin();
  return {point.X + origin.X, point.Y + origin.Y};
}

TPoint TControl::ScreenToClient(TPoint point) const {
  const TPoint origin = ClientOrigin();
  return {point.X - origin.X, point.Y - origin.Y};
}

void TControl::SetAnchors(TAnchors anchors) {
  anchors_ = anchors;
  RememberAnchorBase(BoundsRect());
}

void TControl::RememberAnchorBase(const TRect& bounds) {
  // While anchoring_ is set the base stays, so bounds given then do not become the place that
  // later moves are measured from.
  if (anchoring_) return;
  // Stays zero when the parent has no window yet, which AnchoredBounds takes as not known.
  TSize parentSize;
  if (parent_ && parent_->HandleAllocated()) parentSize = {parent_->ClientWidth(), parent_->ClientHeight()};
  anchorBase_ = {bounds, parentSize};
}

// Anchored to neither of two opposite edges, a control keeps its place
// as if anchored to the first.
TRect TControl::AnchoredBounds(TSize parentSize) {
  // With no parent size remembered, the size given now becomes the reference, so the first call
  // moves nothing.
  if (anchorBase_.ParentSize == TSize{}) anchorBase_.ParentSize = parentSize;
  const TRect& base = anchorBase_.Bounds;
  const int dx = parentSize.cx - anchorBase_.ParentSize.cx;
  const int dy = parentSize.cy - anchorBase_.ParentSize.cy;
  TRect rect = base;
  // For a base from 10 to 110 and a parent grown from 300 to 400, dx is 100. Anchored left and
  // right, the control stretches to 10 to 210; anchored right alone, it moves to 110 to 210.
  // Working from the base each time keeps repeated resizing from adding up errors.
  if (anchors_ & akRight) {
    rect.Right += dx;
    if (!(anchors_ & akLeft)) rect.Left += dx;
  }
  if (anchors_ & akBottom) {
    rect.Bottom += dy;
    if (!(anchors_ & akTop)) rect.Top += dy;
  }
  return rect;
}

bool TControl::ShowsHints() const {
  if (ShowHint) return true;
  return ParentShowHint && parent_ && parent_->ShowsHints();
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  if (parent_) parent_->Realign();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  // Must come before visible_ changes, as InvalidatePlace does nothing for a hidden control.
  if (!visible) InvalidatePlace(true);
  visible_ = visible;
  Perform(CM_VISIBLECHANGED, visible, 0);
  if (visible) Invalidate();
  // Showing or hiding can change the room the parent shares out among its aligned controls.
  if (parent_) parent_->Realign();
}

bool TControl::Showing() const { return visible_ && parent_ && parent_->Showing(); }

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

// A disabled ancestor makes the control look disabled too. The loop stops at the topmost control
// without asking it, so a disabled form leaves the look of its controls alone, and a control with
// no parent gives true.
bool TControl::ShowsEnabled() const {
  for (const TControl* control = this; control->parent_; control = control->parent_)
    if (!control->Enabled()) return false;
  return true;
}

void TControl::SetColor(TColor color) {
  // Cleared even when the colour is the same: setting a colour by hand ends the following of the
  // parent.
  parentColor_ = false;
  if (color == color_) return;
  color_ = color;
  Perform(CM_COLORCHANGED, 0, 0);
  NotifyControls(CM_PARENTCOLORCHANGED);
}

void TControl::SetParentColor(bool value) {
  parentColor_ = value;
  // Without a parent only the flag is kept; TakeParentLook fetches the colour once SetParent gives
  // one.
  if (value && parent_) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetParentFont(bool value) {
  parentFont_ = value;
  if (value && parent_) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

// Runs on changes to font_, whoever makes them, and so ends the following of the parent;
// CMParentFontChanged has to set the flag again afterwards.
void TControl::FontChanged() {
  parentFont_ = false;
  Perform(CM_FONTCHANGED, 0, 0);
  NotifyControls(CM_PARENTFONTCHANGED);
}

void TControl::SetCursor(TCursor cursor) {
  if (cursor == cursor_) return;
  cursor_ = cursor;
  Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::TakeParentLook() {
  if (parentColor_) Perform(CM_PARENTCOLORCHANGED, 0, 0);
  if (parentFont_) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

// There are no child controls to tell at this level.
void TControl::NotifyControls(UINT) {}

// Synchronous: the handlers have finished when it returns. Going through WindowProc lets a
// replacement see performed messages as well. The record is on the stack, so its result can be
// read even if the control was freed meanwhile.
LRESULT TControl::Perform(UINT message, WPARAM wParam, LPARAM lParam) {
  TMessage record{message, wParam, lParam, 0};
  if (WindowProc)
    WindowProc.Call(record);
  else
    Deliver(*this, record);
  return record.Result;
}

void TControl::WndProc(TMessage& message) {
  // The range takes in moves and the presses, releases and double clicks of three buttons, but not
  // the wheel, whose number comes after it.
  if (message.Msg >= WM_MOUSEMOVE && message.Msg <= WM_MBUTTONDBLCLK) Application().HintMouseMessage(this, message);
  if (message.Msg == WM_KEYDOWN || message.Msg == WM_SYSKEYDOWN) Application().CancelHint();
  // The flag is updated before Dispatch, so handlers already see the new state of the button.
  if (message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK) ControlState |= csLButtonDown;
  if (message.Msg == WM_LBUTTONUP) ControlState &= ~csLButtonDown;
  Dispatch(message);
}

void TControl::Dispatch(TMessage& message) {
  // Built once and shared by all controls. A handler listed here has to call DefaultHandler itself
  // when the default handling is wanted.
  static const TMessageHandlers<TControl> handlers{
      {WM_LBUTTONDOWN, &TControl::WMLButtonDown},   {WM_RBUTTONDOWN, &TControl::WMRButtonDown},
      {WM_MBUTTONDOWN, &TControl::WMMButtonDown},   {WM_LBUTTONDBLCLK, &TControl::WMLButtonDblClk},
      {WM_RBUTTONDBLCLK, &TControl::WMRButtonDblClk}, {WM_MBUTTONDBLCLK, &TControl::WMMButtonDblClk},
      {WM_LBUTTONUP, &TControl::WMLButtonUp},       {WM_RBUTTONUP, &TControl::WMRButtonUp},
      {WM_MBUTTONUP, &TControl::WMMButtonUp},       {WM_MOUSEMOVE, &TControl::WMMouseMove},
      {WM_MOUSEWHEEL, &TControl::WMMouseWheel},     {CM_MOUSEENTER, &TControl::CMMouseEnter},
      {CM_MOUSELEAVE, &TControl::CMMouseLeave},     {CM_PARENTCOLORCHANGED, &TControl::CMParentColorChanged},
      {CM_PARENTFONTCHANGED, &TControl::CMParentFontChanged}, {CM_ENABLEDCHANGED, &TControl::CMEnabledChanged},
  };
  if (!handlers.Dispatch(*this, message)) DefaultHandler(message);
}

void TControl::DefaultHandler(TMessage&) {}

// An opaque control paints its whole area, so erasing the background first would only flicker.
void TControl::Invalidate() { InvalidatePlace(!(ControlStyle & csOpaque)); }

void TControl::InvalidatePlace(bool erase) {
  if (!parent_ || !parent_->HandleAllocated() || !visible_) return;
  // The bounds are in the parent's client coordinates and the area lies in the parent's window, so
  // that window is the one to repaint.
  const TRect area = BoundsRect();
  InvalidateRect(parent_->Handle(), &area, erase);
}

void TControl::Update() {
  if (parent_) parent_->Update();
}

void TControl::BringToFront() {
  if (parent_) parent_->MoveControl(this, true);
}

void TControl::SendToBack() {
  if (parent_) parent_->MoveControl(this, false);
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
  // The old menu's link goes first; the new one lets Notification clear popupMenu_ when the menu
  // is freed, so no dangling pointer stays behind.
  if (popupMenu_) RemoveFreeNotification(popupMenu_);
  popupMenu_ = menu;
  if (menu) FreeNotification(menu);
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
}

TAction* TControl::Action() const { return actionLink_ ? actionLink_->Action() : nullptr; }

void TControl::SetAction(TAction* action) {
  // The link is made on first use, so controls without an action carry none.
  if (!actionLink_) actionLink_ = std::make_unique<TActionLink>([this](const TAction& source) { ActionChange(source); });
  actionLink_->SetAction(action);
}

// Overwrites the control's own caption, hint, enabled and visible state with the action's values.
void TControl::ActionChange(const TAction& action) {
  SetCaption(action.Caption());
  Hint = action.Hint();
  SetEnabled(action.Enabled());
  SetVisible(action.Visible());
}

void TControl::Click() {
  // An action takes the place of OnClick: the handler is not called from here while one is set.
  if (Action())
    actionLink_->Execute(this);
  else if (OnClick)
    OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
  return handled;
}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

bool TControl::CanResize(int& newWidth, int& newHeight) {
  bool resize = true;
  if (OnCanResize) OnCanResize(this, newWidth, newHeight, resize);
  return resize;
}

// The event may adjust the size through the references. The minimums come after it, so it cannot
// go below them: a width of 30 with a MinWidth of 50 gives 50.
bool TControl::CheckNewSize(int& newWidth, int& newHeight) {
  if (!CanResize(newWidth, newHeight)) return false;
  newWidth = std::max(newWidth, Constraints.MinWidth);
  newHeight = std::max(newHeight, Constraints.MinHeight);
  return true;
}

// Only records the rectangle: no size check, repainting, realigning or Resize, unlike SetBounds.
void TControl::UpdateBoundsRect(const TRect& rect) {
  left_ = rect.Left;
  top_ = rect.Top;
  width_ = rect.Width();
  height_ = rect.Height();
}

bool TControl::MouseCapture() const { return CaptureControl() == this; }

// A false value clears the capture whichever control holds it, so callers ask MouseCapture first.
void TControl::SetMouseCapture(bool capture) { SetCaptureControl(capture ? this : nullptr); }

void TControl::HandleMouseDown(TMessage& message, TMouseButton button, TShiftState extra) {
  // Only equality with the later count matters, so a wrap of the counter does no harm.
  const unsigned releasesBefore = ButtonReleases;
  const TComponentWatch watch(*this);
  DefaultHandler(message);
  if (watch.Freed()) return;
  // After the default handling: DblClick sees what the window made of the
  // double click (an edit's word selection).
  if (button == mbLeft && (extra & ssDouble) && (ControlStyle & csDoubleClicks)) DblClick();
  if (watch.Freed()) return;
  // A capture taken after the release would hold the mouse with no release
  // to end it: the next click would come here, wherever it is made.
  if (ButtonReleases == releasesBefore) {
    if (ControlStyle & csCaptureMouse) SetMouseCapture(true);
    // Remembers that the press began here; HandleMouseUp turns it into a Click. Double clicks pass
    // here too, so with csClickEvents and csDoubleClicks a quick pair gives Click, DblClick,
    // Click.
    if (button == mbLeft && (ControlStyle & csClickEvents)) ControlState |= csClicked;
  }
  // Leaves out the mouse event only; capture and click tracking are already set.
  if (ControlStyle & csNoStdEvents) return;
  const TPoint point = PointOf(message.LParam);
  MouseDown(button, ShiftStateOfKeys(message.WParam) | extra, point.X, point.Y);
}

void TControl::HandleMouseUp(TMessage& message, TMouseButton button) {
  // Counted before anything else, so that a HandleMouseDown still waiting in its default handling
  // notices the release.
  ++ButtonReleases;
  const TComponentWatch watch(*this);
  DefaultHandler(message);
  if (watch.Freed()) return;
  // Given up before Click, whose handler may open a window that needs the mouse.
  if (MouseCapture()) SetMouseCapture(false);
  const TPoint point = PointOf(message.LParam);
  if (button == mbLeft && (ControlState & csClicked)) {
    // Cleared before Click, so that messages handled during the event cannot raise it twice.
    ControlState &= ~csClicked;
    // Dragging off the control cancels the click: with a width of 80, a release at x = 90 raises
    // MouseUp alone.
    if (PtInRect(ClientRect(), point)) Click();
    if (watch.Freed()) return;
  }
  if (!(ControlStyle & csNoStdEvents)) MouseUp(button, ShiftStateOfKeys(message.WParam), point.X, point.Y);
}

void TControl::WMLButtonDown(TMessage& message) { HandleMouseDown(message, mbLeft, 0); }
void TControl::WMRButtonDown(TMessage& message) { HandleMouseDown(message, mbRight, 0); }
void TControl::WMMButtonDown(TMessage& message) { HandleMouseDown(message, mbMiddle, 0); }

void TControl::WMLButtonDblClk(TMessage& message) { HandleMouseDown(message, mbLeft, ssDouble); }

void TControl::WMRButtonDblClk(TMessage& message) { HandleMouseDown(message, mbRight, ssDouble); }
void TControl::WMMButtonDblClk(TMessage& message) { HandleMouseDown(message, mbMiddle, ssDouble); }
void TControl::WMLButtonUp(TMessage& message) { HandleMouseUp(message, mbLeft); }
void TControl::WMRButtonUp(TMessage& message) { HandleMouseUp(message, mbRight); }
void TControl::WMMButtonUp(TMessage& message) { HandleMouseUp(message, mbMiddle); }

void TControl::WMMouseMove(TMessage& message) {
  const TComponentWatch watch(*this);
  DefaultHandler(message);
  if (watch.Freed() || (ControlStyle & csNoStdEvents)) return;
  const TPoint point = PointOf(message.LParam);
  MouseMove(ShiftStateOfKeys(message.WParam), point.X, point.Y);
}

void TControl::WMMouseWheel(TMessage& message) {
  // Wheel messages carry screen coordinates, unlike the other mouse messages, and OnMouseWheel
  // gets them unconverted.
  const TPoint point{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
  // The key flags fill only the low word here; the high word holds the wheel's movement.
  const TShiftState shift = ShiftStateOfKeys(LOWORD(message.WParam));
  if (DoMouseWheel(shift, GET_WHEEL_DELTA_WPARAM(message.WParam), point))
    message.Result = 1;
  else
    DefaultHandler(message);
}

void TControl::CMMouseEnter(TMessage&) {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage&) {
  // A hint that belongs to another control is left alone.
  if (Application().HintControl() == this) Application().CancelHint();
  if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::CMParentColorChanged(TMessage&) {
  if (!parentColor_ || !parent_) return;
  SetColor(parent_->Color());
  // SetColor has cleared the flag; without this the control would follow its parent only once.
  // SetColor also tells the children, so a colour travels down the tree until it meets a control
  // that does not follow.
  parentColor_ = true;
}

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage&) {
  if (!parentFont_ || !parent_) return;
  // Assign sets off FontChanged, which clears parentFont_, so the flag has to be set after it.
  font_.Assign(parent_->Font());
  parentFont_ = true;
}
