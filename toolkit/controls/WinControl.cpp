/*
 * Gives a control a platform window, turns that window's messages into method calls and events,
 * and manages the children inside it. CreateWnd makes the window on demand, and ControlWindowProc
 * binds it to its control, so that messages reach WndProc and the handlers listed in Dispatch;
 * DefaultHandler passes on what the window's own procedure should see. Children without a window
 * live on their parent's, which routes the mouse to them and paints them. The order of controls_
 * is the stacking order, last on top, while tabList_ holds the windowed children in tab order.
 * Captured and UnderMouse are shared by all controls.
 */
#include "toolkit/controls/WinControl.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "runtime/Exceptions.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/Cursor.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/WindowBackend.h"

namespace {

// The map lives inside the function, so it exists at the first call, even one made while other
// static objects are still being set up.
std::unordered_map<HWND, TWinControl*>& ControlOfWindow() {
  static std::unordered_map<HWND, TWinControl*> controls;
  return controls;
}

// The control whose window CreateWindowEx is making: its first messages bind them.
TWinControl* CreationControl = nullptr;
// May be a windowless control, which the platform's own capture cannot name; the window that holds
// the capture for it is its parent's.
TControl* Captured = nullptr;
TControl* UnderMouse = nullptr;
TShortCutSearch ShortCutSearch;

// The macros keep the sign: while the mouse is captured, a point left of or above the window has
// negative coordinates.
TPoint PointOf(LPARAM param) { return {GET_X_LPARAM(param), GET_Y_LPARAM(param)}; }

// The range ends before the wheel message, whose position is in screen and not client coordinates
// and so could not be routed by the same arithmetic.
bool IsClientMouseMessage(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK; }

bool IsWindowed(const TControl* control) { return dynamic_cast<const TWinControl*>(control) != nullptr; }

// Aligned children in the order they take their places: the first of each
// side is the one nearest to that side.
std::vector<TControl*> AlignedInOrder(const std::vector<TControl*>& controls, TAlign align) {
  std::vector<TControl*> result;
  for (TControl* control : controls)
    if (control->Align() == align && control->Visible()) result.push_back(control);
  // A smaller key takes its place earlier. For the bottom and right sides the far edge is negated:
  // bottoms at 300 and 280 give -300 and -280, so the child reaching down to 300 comes first and
  // stays outermost.
  const auto key = [align](const TControl* c) {
    switch (align) {
      case alTop: return c->Top();
      case alBottom: return -(c->Top() + c->Height());
      case alLeft: return c->Left();
      case alRight: return -(c->Left() + c->Width());
      default: return 0;
    }
  };
  // The sort is stable, so children with equal keys keep their order in controls_ and do not swap
  // places from one alignment to the next.
  std::stable_sort(result.begin(), result.end(), [&key](TControl* a, TControl* b) { return key(a) < key(b); });
  return result;
}

// Returns the control's place and cuts it off rect, which the next control then gets. With rect
// 0,0,200,100 a top control 20 high gets 0,0,200,20 and leaves 0,20,200,100. A client control
// takes what is left without cutting it, so several of them get the same rectangle.
TRect PlaceAligned(TControl& control, TRect& rect) {
  switch (control.Align()) {
    case alTop: {
      const TRect place{rect.Left, rect.Top, rect.Right, rect.Top + control.Height()};
      rect.Top = place.Bottom;
      return place;
    }
    case alBottom: {
      const TRect place{rect.Left, rect.Bottom - control.Height(), rect.Right, rect.Bottom};
      rect.Bottom = place.Top;
      return place;
    }
    case alLeft: {
      const TRect place{rect.Left, rect.Top, rect.Left + control.Width(), rect.Bottom};
      rect.Left = place.Right;
      return place;
    }
    case alRight: {
      const TRect place{rect.Right - control.Width(), rect.Top, rect.Right, rect.Bottom};
      rect.Right = place.Left;
      return place;
    }
    default: return rect;
  }
}

}  // namespace

TControl* CaptureControl() { return Captured; }

// Climbs to the topmost parent and answers null when that is not a form, as for a control not yet
// placed on one, or when control is null.
TForm* GetParentForm(const TControl* control) {
  while (control && control->Parent()) control = control->Parent();
  return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

void SetShortCutSearch(TShortCutSearch search) { ShortCutSearch = std::move(search); }

// Only forgets the two controls: the platform's capture is not released and no CM_MOUSELEAVE is
// sent.
void ResetControlInputState() {
  Captured = nullptr;
  UnderMouse = nullptr;
}

void SetCaptureControl(TControl* control) {
  // Set before the platform is told, because ReleaseCapture sends WM_CAPTURECHANGED at once and
  // its handler looks at Captured.
  Captured = control;
  if (!control) {
    ReleaseCapture();
    return;
  }
  auto* windowed = dynamic_cast<TWinControl*>(control);
  // A windowless control captures through its parent's window; RouteMouseToChild then hands it the
  // messages wherever the mouse is. Without a window to capture with, only Captured changes.
  if (!windowed) windowed = control->Parent();
  if (windowed && windowed->HandleAllocated()) SetCapture(windowed->Handle());
}

// Both pointers are raw, so a control that goes away has to be taken out of them before the next
// mouse message is routed.
void ForgetMouseControl(TControl* control) {
  if (UnderMouse == control) UnderMouse = nullptr;
  if (Captured == control) Captured = nullptr;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  Destroying();
  // The window goes first, and the children's windows go with it; WMNCDestroy clears each handle_.
  // Derived parts of this object are already destroyed, so virtual calls made by these last
  // messages end in this class. The loop below relies on each deleted child taking itself out of
  // controls_.
  if (handle_) DestroyWindow(handle_);
  while (!controls_.empty()) delete controls_.back();
}

LRESULT TWinControl::ControlWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TWinControl* control = FindControl(window);
  if (!control) {
    if (!CreationControl) return DefWindowProc(window, message, wParam, lParam);
    // Messages arrive before CreateWindowEx returns, so the first one for an unknown window must
    // belong to the control being created. Clearing the pointer at once keeps windows made during
    // that creation from being bound to the same control.
    control = std::exchange(CreationControl, nullptr);
    control->handle_ = window;
    ControlOfWindow()[window] = control;
  }
  TMessage record{message, wParam, lParam, 0};
  control->MainWndProc(record);
  return record.Result;
}

// An exception must not travel through the platform's code that called the window procedure, so it
// ends here; the caller gets whatever Result held by then.
void TWinControl::MainWndProc(TMessage& message) {
  try {
    WindowProc.Call(message);
  } catch (...) {
    Application().HandleException(std::current_exception());
  }
}

TWinControl* TWinControl::FindControl(HWND window) {
  const auto found = ControlOfWindow().find(window);
  return found == ControlOfWindow().end() ? nullptr : found->second;
}

// Asking for the handle creates the window, and the parents' windows too. Code that only wants to
// know whether there is one uses HandleAllocated.
HWND TWinControl::Handle() {
  HandleNeeded();
  return handle_;
}

void TWinControl::HandleNeeded() {
  if (handle_) return;
  if (Parent()) Parent()->HandleNeeded();
  // Not a repetition: the parent's CreateWnd calls UpdateShowing on its windowed children, which
  // may already have made this window. Without the second check a visible child would get two.
  if (handle_) return;
  CreateWnd();
}

void TWinControl::CreateParams(TCreateParams& params) {
  params.Caption = Text();
  // WS_VISIBLE is left out, so the window starts hidden and appears through UpdateShowing, after
  // CM_SHOWINGCHANGED was heard.
  params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (ControlStyle & csAcceptsControls) params.Style |= WS_CLIPCHILDREN;
  if (!Enabled()) params.Style |= WS_DISABLED;
  if (TabStop) params.Style |= WS_TABSTOP;
  params.X = Left();
  params.Y = Top();
  params.Width = Width();
  params.Height = Height();
  // Parent()->Handle() makes the parent's window if needed; ParentWindow serves a control that has
  // no parent control.
  params.WndParent = Parent() ? Parent()->Handle() : ParentWindow;
  params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  params.WindowClass.lpfnWndProc = &DefWindowProc;
  params.WindowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  params.WinClassName = ClassName();
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  // Kept before the window exists, since its first messages may already reach DefaultHandler. The
  // class itself is registered with ControlWindowProc, so this is the only place where the
  // procedure named by CreateParams survives.
  DefWndProc = params.WindowClass.lpfnWndProc;
  nativeWidget_ = !params.WindowClass.NativeWidget.empty();
  WNDCLASS registered;
  // A class is registered once per name, by the first control that needs it; later controls of
  // that name share its style and cursor whatever their own params say.
  if (!GetClassInfo(params.WinClassName, registered)) {
    WNDCLASS windowClass = params.WindowClass;
    windowClass.lpfnWndProc = &ControlWindowProc;
    windowClass.lpszClassName = params.WinClassName;
    RegisterClass(windowClass);
  }
  if ((params.Style & WS_CHILD) && !params.WndParent) throw EInvalidOperation("Control has no parent window");
  ControlState |= csCreating;
  CreationControl = this;
  CreateWindowHandle(params);
  // If creation failed before any message came, the pointer is still set and would bind the next
  // unknown window to this control.
  CreationControl = nullptr;
  ControlState &= ~csCreating;
  // handle_ is set by ControlWindowProc and not from a return value, so null means that no message
  // ever bound a window.
  if (!handle_) throw EQuantrelError("Error creating window");
  if (nativeWidget_) ApplyNativeLook();
  UpdateBounds();
  // The children get their windows while this one is still hidden; the UpdateShowing after the
  // loop shows it and then tells them. The list is copied because creating a child's window can
  // run code that changes controls_.
  for (TControl* control : std::vector<TControl*>(controls_))
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) windowed->UpdateShowing();
  UpdateShowing();
}

void TWinControl::CreateWindowHandle(const TCreateParams& params) {
  CreateWindowEx(params.ExStyle, params.WinClassName, params.Caption, params.Style, params.X, params.Y, params.Width,
                 params.Height, params.WndParent, nullptr, params.Param);
}

void TWinControl::DestroyWnd() { DestroyWindow(handle_); }

void TWinControl::DestroyHandle() {
  if (!handle_) return;
  // Children go first, one by one, so that each one's DestroyWnd runs while its window still
  // exists; destroying the parent's window alone would take theirs away without it.
  for (TControl* control : controls_)
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) windowed->DestroyHandle();
  ControlState |= csDestroyingHandle;
  DestroyWnd();
  ControlState &= ~csDestroyingHandle;
  // A window that goes with its handle is not hidden: the next window starts
  // unannounced.
  showingAnnounced_ = false;
}

// Does nothing without a window, since the next CreateWnd reads the current properties anyway. A
// hidden control loses its window here and gets a new one only when the handle is next needed.
void TWinControl::RecreateWnd() {
  if (!handle_) return;
  DestroyHandle();
  UpdateShowing();
}

// A windowed child gets its window once its parent has one; the window
// shows while the control is visible.
void TWinControl::UpdateShowing() {
  const bool wanted = Visible() && (Parent() ? Parent()->HandleAllocated() : true);
  // Creating the window runs CreateWnd, which calls this method again. On return the state is
  // already announced, so the comparison below finds no difference and CM_SHOWINGCHANGED is not
  // sent twice.
  if (wanted) HandleNeeded();
  if (!handle_) return;
  const bool showing = wanted && (!Parent() || Parent()->Showing());
  // An unchanged state still goes to ShowOwnWindow: a visible child of a hidden parent is not
  // showing before or after, yet its window must carry the visible style to appear together with
  // the parent.
  if (showing != showingAnnounced_)
    AnnounceShowing(showing);
  else
    ShowOwnWindow();
  AnnounceChildrenShowing();
}

// The control hears CM_SHOWINGCHANGED with Showing already answering the
// new state; passing it on shows or hides the window. So a handler can
// prepare a window before it appears.
void TWinControl::AnnounceShowing(bool showing) {
  showingAnnounced_ = showing;
  announcing_ = true;
  try {
    Perform(CM_SHOWINGCHANGED, 0, 0);
  } catch (...) {
    // If the flag stayed set, Showing would go on answering the announced state instead of asking
    // the window.
    announcing_ = false;
    throw;
  }
  announcing_ = false;
}

// Showing or hiding a window changes whether its windowed children show;
// each one whose state changed hears of it once.
void TWinControl::AnnounceChildrenShowing() {
  for (TControl* control : std::vector<TControl*>(controls_)) {
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (!windowed || !windowed->handle_) continue;
    // IsWindowVisible also takes the windows above into account, so hiding a parent turns it false
    // for each child although the child's own Visible has not changed.
    if (const bool showing = IsWindowVisible(windowed->handle_); showing != windowed->showingAnnounced_)
      windowed->AnnounceShowing(showing);
    windowed->AnnounceChildrenShowing();
  }
}

void TWinControl::ShowOwnWindow() {
  if (!handle_) return;
  if (Visible() && (Parent() ? Parent()->HandleAllocated() : true)) {
    // SW_SHOWNA shows a child without activating it, so the focus stays where it is; a window
    // without a parent control is activated as it appears.
    if (!IsWindowVisible(handle_) || !(GetWindowLongPtr(handle_, GWL_STYLE) & WS_VISIBLE))
      ShowWindow(handle_, Parent() ? SW_SHOWNA : SW_SHOW);
  } else {
    ShowWindow(handle_, SW_HIDE);
  }
}

void TWinControl::CMShowingChanged(TMessage&) { ShowOwnWindow(); }

void TWinControl::InsertControl(TControl* control) {
  // A new control goes to the end, which is the top of the stack. The control must have left its
  // former parent before, as nothing here takes it out of that list.
  controls_.push_back(control);
  control->parent_ = this;
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) tabList_.push_back(windowed);
  // Needs parent_ set above, because UpdateShowing asks the parent. Without a window here the
  // child waits: CreateWnd will make its window later.
  if (auto* windowed = dynamic_cast<TWinControl*>(control); windowed && handle_) windowed->UpdateShowing();
  Realign();
  control->Invalidate();
}

void TWinControl::RemoveControl(TControl* control) {
  // A parent being destroyed neither repaints nor realigns for each child it loses.
  const bool leaving = !IsDestroying();
  // Told now, while the way from the control up to the form still stands.
  if (TForm* form = GetParentForm(this)) form->ForgetActiveControlWithin(*control);
  if (leaving) control->Invalidate();
  // Only the window goes, while parent_ is still set; the control itself is not freed and may be
  // inserted elsewhere.
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) windowed->DestroyHandle();
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), control), tabList_.end());
  control->parent_ = nullptr;
  if (leaving) Realign();
}

void TWinControl::MoveControl(TControl* control, bool toFront) {
  const auto found = std::find(controls_.begin(), controls_.end(), control);
  if (found == controls_.end()) return;
  controls_.erase(found);
  // The end of the list is the front, matching ControlAtPos, which searches from the back, and
  // PaintControls, which paints from the beginning. The tab order in tabList_ is not touched.
  controls_.insert(toFront ? controls_.end() : controls_.begin(), control);
  if (auto* windowed = dynamic_cast<TWinControl*>(control); windowed && windowed->HandleAllocated())
    SetWindowPos(windowed->Handle(), toFront ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  control->Invalidate();
}

TControl* TWinControl::ControlAtPos(TPoint point, bool allowDisabled) const {
  // Searches from the top of the stack down. Windowed children are passed over because they
  // receive their own mouse messages, and a disabled one that is not allowed lets a control
  // beneath it be found.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* control = *it;
    if (!IsWindowed(control) && control->Visible() && (allowDisabled || control->Enabled()) &&
        PtInRect(control->BoundsRect(), point))
      return control;
  }
  return nullptr;
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  if (!handle_) {
    TControl::SetBounds(left, top, width, height);
    return;
  }
  // The new bounds are not stored here: WMSize and WMMove read them back from the window, after
  // WMWindowPosChanging may have corrected the size. So BoundsRect below is what the window
  // accepted, not necessarily what was asked for.
  SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  RememberAnchorBase(BoundsRect());
  // An aligned control has no free choice of place, so the parent lays its children out again;
  // while the parent is itself aligning, Realign ignores this.
  if (Parent() && Align() != alNone) Parent()->Realign();
}

TRect TWinControl::ClientRect() const {
  if (!handle_) return TControl::ClientRect();
  TRect rect;
  GetClientRect(handle_, rect);
  return rect;
}

TPoint TWinControl::ClientOrigin() const {
  if (!handle_) return TControl::ClientOrigin();
  TPoint origin{0, 0};
  ::ClientToScreen(handle_, origin);
  return origin;
}

// While the change is announced the window still has its old state.
bool TWinControl::Showing() const { return handle_ && (announcing_ ? showingAnnounced_ : IsWindowVisible(handle_)); }

void TWinControl::Invalidate() {
  // An opaque control paints its whole area itself, so its background is not erased first, which
  // would flicker.
  if (handle_) InvalidateRect(handle_, nullptr, !(ControlStyle & csOpaque));
}

void TWinControl::Update() {
  if (handle_) UpdateWindow(handle_);
}

void TWinControl::Realign() {
  // Placing a child calls its SetBounds, which may ask this parent to realign again; the flag ends
  // that recursion.
  if (ControlState & csAligning) return;
  ControlState |= csAligning;
  TRect rect = ClientRect();
  AlignControls(rect);
  ControlState &= ~csAligning;
}

void TWinControl::PaintTo(HDC dc, int x, int y) {
  const int level = SaveDC(dc);
  // Moving the window origin by -x, -y makes the control's point 0,0 land on x, y: with x 10 the
  // origin is -10, and 0 - (-10) = 10. SaveDC and RestoreDC give the caller the DC back as it was.
  OffsetWindowOrgEx(dc, -x, -y, nullptr);
  SendMessage(Handle(), WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT | PRF_ERASEBKGND | PRF_CLIENT | PRF_CHILDREN);
  RestoreDC(dc, level);
}

void TWinControl::AlignControls(TRect& rect) {
  // The order of the sides decides the corners: top and bottom take the full width, left and right
  // fit between them, and client gets the rest. In 200 by 100, a top control 20 high and a left
  // one 50 wide leave the client 50,20,200,100.
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient})
    for (TControl* control : AlignedInOrder(controls_, align)) {
      const TRect place = PlaceAligned(*control, rect);
      control->SetBounds(place.Left, place.Top, place.Width(), place.Height());
    }
  AnchorControls();
}

// Anchors act once the window exists: before, the client size is not yet the final one.
void TWinControl::AnchorControls() {
  if (!handle_) return;
  const TSize size{ClientWidth(), ClientHeight()};
  for (TControl* control : std::vector<TControl*>(controls_)) {
    // Anchored left and top only, a control keeps its place whatever the parent's size, so there
    // is nothing to compute.
    if (control->Align() != alNone || control->Anchors() == (akLeft | akTop)) continue;
    const TRect place = control->AnchoredBounds(size);
    control->anchoring_ = true;
    control->SetBounds(place.Left, place.Top, place.Width(), place.Height());
    control->anchoring_ = false;
  }
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->tabList_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

// The control is taken out first, so order counts places among the others. With three others, 9
// becomes 3 (the end) and -1 becomes 0.
void TWinControl::SetTabOrder(int order) {
  if (!Parent()) return;
  auto& list = Parent()->tabList_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  order = std::clamp(order, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + order, this);
}

// Depth first: each control is followed by its own children before its next sibling, so A holding
// B and C, then D, gives A, B, C, D.
void TWinControl::CollectTabOrder(std::vector<TWinControl*>& list) const {
  for (TWinControl* control : tabList_) {
    list.push_back(control);
    control->CollectTabOrder(list);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const {
  std::vector<TWinControl*> list;
  CollectTabOrder(list);
  if (list.empty()) return nullptr;
  if (!goForward) std::reverse(list.begin(), list.end());
  const auto found = std::find(list.begin(), list.end(), current);
  // For a current control not in the list the search starts at the last place, so that the first
  // step wraps to index 0: with four entries, (3 + 1) % 4 = 0. The list is already reversed for
  // going backward, so that finds the last control first.
  const size_t start = found == list.end() ? list.size() - 1 : static_cast<size_t>(found - list.begin());
  for (size_t step = 1; step <= list.size(); ++step) {
    TWinControl* candidate = list[(start + step) % list.size()];
    if (candidate != current && candidate->CanFocus() && (!checkTabStop || candidate->TabStop)) return candidate;
  }
  return nullptr;
}

bool TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  TWinControl* next = FindNextControl(current, goForward, checkTabStop);
  if (!next) return false;
  next->SetFocus();
  return true;
}

void TWinControl::SetFocus() {
  // A control that is hidden or disabled, or lies within one that is, ignores the call.
  if (CanFocus()) ::SetFocus(Handle());
}

bool TWinControl::Focused() const { return handle_ && GetFocus() == handle_; }

bool TWinControl::CanFocus() const {
  for (const TWinControl* control = this; control; control = control->Parent())
    if (!control->Visible() || !control->Enabled()) return false;
  return true;
}

// A message a windowless child took still gets the window's default
// handling unless the child answered it: a right button's release over a
// paint box must still bring the context menu.
void TWinControl::WndProc(TMessage& message) {
  // The child's handler may free this control, and DefaultHandler would then read a destroyed
  // object.
  const TComponentWatch watch(*this);
  if (IsClientMouseMessage(message.Msg) && RouteMouseToChild(message)) {
    if (message.Result == 0 && !watch.Freed()) DefaultHandler(message);
    return;
  }
  TControl::WndProc(message);
}

// Windowless children take the mouse messages over their area, or all of
// them while they hold the capture.
bool TWinControl::RouteMouseToChild(TMessage& message) {
  const TPoint point = PointOf(message.LParam);
  TControl* target = Captured && Captured->Parent() == this && !IsWindowed(Captured) ? Captured : nullptr;
  // While some other control holds the capture, no child is looked up by position, so windowless
  // children are not disturbed by another control's dragging.
  if (!target && (!Captured || Captured == this)) target = ControlAtPos(point, false);
  if (message.Msg == WM_MOUSEMOVE) {
    // The mouse's leaving and entering may free the control it comes to.
    const TComponentWatch watch(target ? *target : *this);
    TrackMouseControl(target ? target : this);
    // The control the message was meant for is gone. True stops the routing here, and WndProc's
    // own watch decides whether DefaultHandler may still run.
    if (watch.Freed()) return true;
  }
  if (!target) return false;
  // The child gets the point in its own coordinates: 50,40 over a child at Left 30, Top 10 arrives
  // as 20,30.
  message.Result = target->Perform(message.Msg, message.WParam,
                                   MAKELPARAM(point.X - target->Left(), point.Y - target->Top()));
  return true;
}

// The control left and the control entered hear of it first: either may
// free this control or the other one.
void TWinControl::TrackMouseControl(TControl* control) {
  if (control == UnderMouse) return;
  // The new control is stored before anyone is told, so a handler that causes further mouse
  // messages does not have the same change announced again.
  TControl* left = std::exchange(UnderMouse, control);
  const TComponentWatch watch(*this);
  const TComponentWatch entered(*control);
  if (left) left->Perform(CM_MOUSELEAVE, 0, 0);
  if (!entered.Freed()) control->Perform(CM_MOUSEENTER, 0, 0);
  if (watch.Freed()) return;
  TRACKMOUSEEVENT track;
  // The platform sends WM_MOUSELEAVE once for each request, so it is asked for again at every
  // change of control.
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = handle_;
  TrackMouseEvent(track);
}

// Calls the procedure kept by CreateWnd, which for a native widget is the widget's own. Without a
// window Result stays as it was.
void TWinControl::DefaultHandler(TMessage& message) {
  if (!handle_) return;
  message.Result = CallWindowProc(DefWndProc, handle_, message.Msg, message.WParam, message.LParam);
}

void TWinControl::Dispatch(TMessage& message) {
  // Built once and shared by all windowed controls. Entries are member functions, so a new message
  // needs a handler with this signature; what the table does not take goes on to TControl.
  static const TMessageHandlers<TWinControl> handlers{
      {WM_PAINT, &TWinControl::WMPaint},
      {WM_PRINTCLIENT, &TWinControl::WMPrintClient},
      {WM_ERASEBKGND, &TWinControl::WMEraseBkgnd},
      {WM_SIZE, &TWinControl::WMSize},
      {WM_MOVE, &TWinControl::WMMove},
      {WM_SETFOCUS, &TWinControl::WMSetFocus},
      {WM_KILLFOCUS, &TWinControl::WMKillFocus},
      {WM_KEYDOWN, &TWinControl::WMKeyDown},
      {WM_SYSKEYDOWN, &TWinControl::WMKeyDown},
      {WM_KEYUP, &TWinControl::WMKeyUp},
      {WM_SYSKEYUP, &TWinControl::WMKeyUp},
      {WM_CHAR, &TWinControl::WMChar},
      {WM_SETCURSOR, &TWinControl::WMSetCursor},
      {WM_CONTEXTMENU, &TWinControl::WMContextMenu},
      {WM_MOUSELEAVE, &TWinControl::WMMouseLeave},
      {WM_CAPTURECHANGED, &TWinControl::WMCaptureChanged},
      {WM_NCDESTROY, &TWinControl::WMNCDestroy},
      {CM_VISIBLECHANGED, &TWinControl::CMVisibleChanged},
      {CM_SHOWINGCHANGED, &TWinControl::CMShowingChanged},
      {CM_ENABLEDCHANGED, &TWinControl::CMEnabledChanged},
      {CM_TEXTCHANGED, &TWinControl::CMTextChanged},
      {CM_COLORCHANGED, &TWinControl::CMLookChanged},
      {CM_FONTCHANGED, &TWinControl::CMLookChanged},
      {CN_KEYDOWN, &TWinControl::CNKeyDown},
      {CN_SYSKEYDOWN, &TWinControl::CNKeyDown},
      {CN_CHAR, &TWinControl::CNChar},
      {CN_SYSCHAR, &TWinControl::CNSysChar},
      {CM_DIALOGKEY, &TWinControl::CMDialogKey},
      {CM_DIALOGCHAR, &TWinControl::CMDialogChar},
      {WM_WINDOWPOSCHANGING, &TWinControl::WMWindowPosChanging},
      {WM_COMMAND, &TWinControl::WMCommand},
      {WM_NOTIFY, &TWinControl::WMNotify},
      {WM_DRAWITEM, &TWinControl::WMDrawItem},
      {WM_MEASUREITEM, &TWinControl::WMMeasureItem},
  };
  if (!handlers.Dispatch(*this, message)) TControl::Dispatch(message);
}

void TWinControl::NotifyControls(UINT message) {
  for (TControl* control : std::vector<TControl*>(controls_)) control->Perform(message, 0, 0);
}

void TWinControl::Broadcast(TMessage& message) {
  // The copy lets a handler add children or change their order without upsetting the loop. The
  // first child to answer non-zero ends it, and that answer stays in Result.
  for (TControl* control : std::vector<TControl*>(controls_)) {
    message.Result = control->Perform(message.Msg, message.WParam, message.LParam);
    if (message.Result != 0) return;
  }
}

void TWinControl::CNKeyDown(TMessage& message) {
  // Result 1 says the key is used up and 0 lets it go on to the control as an ordinary key. It is
  // set first so that the early returns below mean used up; shortcuts are asked before any dialog
  // key.
  message.Result = 1;
  const auto key = static_cast<WORD>(message.WParam);
  const TShiftState shift = KeyboardShiftState();
  if (ShortCutSearch && ShortCutSearch(*this, key, shift)) return;
  // Ctrl+Tab switches pages, also from a control that takes Tab.
  const bool pageKey = key == VK_TAB && (shift & ssCtrl);
  // The WM_GETDLGCODE answer by which a control claims this key. A key with mask 0, such as a
  // letter, is never offered to the form as a dialog key.
  LRESULT mask = 0;
  switch (key) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_EXECUTE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    default: break;
  }
  // The control is asked in two ways, and either claim keeps the key from the form. Tab in a
  // control answering DLGC_WANTTAB stays there, but Ctrl+Tab skips both questions. If the form
  // does not take the key either, it falls through to Result 0.
  if (pageKey ||
      (mask && Perform(CM_WANTSPECIALKEY, key, message.LParam) == 0 && !(Perform(WM_GETDLGCODE, 0, 0) & mask)))
    if (TForm* form = GetParentForm(this); form && form->Perform(CM_DIALOGKEY, key, message.LParam) != 0) return;
  message.Result = 0;
}

// A character the control does not take may be a mnemonic of the form's controls.
void TWinControl::CNChar(TMessage& message) {
  message.Result = 0;
  if (Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) return;
  if (TForm* form = GetParentForm(this)) message.Result = form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam) != 0;
}

void TWinControl::CNSysChar(TMessage& message) {
  message.Result = 0;
  // Alt+Space is left to the platform, which opens the window's system menu with it.
  if (message.WParam == ' ') return;
  if (TForm* form = GetParentForm(this)) message.Result = form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam) != 0;
}

// Each windowed child that receives this broadcasts it to its own children in turn, so the key
// travels down the tree until some control answers non-zero.
void TWinControl::CMDialogKey(TMessage& message) { Broadcast(message); }

void TWinControl::CMDialogChar(TMessage& message) { Broadcast(message); }

void TWinControl::WMWindowPosChanging(TMessage& message) {
  auto* position = reinterpret_cast<WINDOWPOS*>(message.LParam);
  // With SWP_NOSIZE the size fields mean nothing. Otherwise CheckNewSize may adjust both values or
  // refuse, which puts the present size back; the platform then uses what is left in the record.
  if (!(position->flags & SWP_NOSIZE) && (position->cx != Width() || position->cy != Height())) {
    int width = position->cx;
    int height = position->cy;
    if (!CheckNewSize(width, height)) {
      width = Width();
      height = Height();
    }
    position->cx = width;
    position->cy = height;
  }
  DefaultHandler(message);
}

// Returns a parent's notification to the child it came from, as the same message plus CN_BASE, so
// the control can handle its own events. True means the child was found, even if its Result is 0.
bool TWinControl::ReflectToChild(HWND child, TMessage& message) {
  TWinControl* control = FindControl(child);
  if (!control || control == this) return false;
  message.Result = control->Perform(message.Msg + CN_BASE, message.WParam, message.LParam);
  return true;
}

void TWinControl::WMCommand(TMessage& message) {
  // A menu's command carries no window in LParam, so no child is found and the default handling
  // gets it.
  if (!ReflectToChild(ParamToHandle<HWND>(message.LParam), message)) DefaultHandler(message);
}

void TWinControl::WMNotify(TMessage& message) {
  const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
  if (!ReflectToChild(header->hwndFrom, message)) DefaultHandler(message);
}

void TWinControl::WMDrawItem(TMessage& message) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
  // For a menu item hwndItem holds a menu and not a window, so it must not be looked up as a
  // child.
  if (item->CtlType == ODT_MENU || !ReflectToChild(item->hwndItem, message)) DefaultHandler(message);
}

// The item's control is the child window whose id the record names.
void TWinControl::WMMeasureItem(TMessage& message) {
  const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(message.LParam);
  if (item->CtlType != ODT_MENU)
    for (TWinControl* control : tabList_)
      if (control->HandleAllocated() && GetWindowLongPtr(control->handle_, GWL_ID) == static_cast<LONG_PTR>(item->CtlID) &&
          ReflectToChild(control->handle_, message))
        return;
  DefaultHandler(message);
}

void TWinControl::PaintWindow(HDC dc) {
  TMessage message{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
  DefaultHandler(message);
}

void TWinControl::PaintHandler(TMessage& message) {
  PAINTSTRUCT paint;
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  // A DC in WParam belongs to the sender, as with WM_PRINTCLIENT, and is only painted on.
  // BeginPaint and EndPaint are paired just when there is none. Windowless children come last,
  // over the control's own painting.
  if (!dc) dc = BeginPaint(handle_, paint);
  PaintWindow(dc);
  PaintControls(dc);
  if (!message.WParam) EndPaint(handle_, paint);
}

void TWinControl::PaintControls(HDC dc) {
  for (TControl* control : std::vector<TControl*>(controls_)) {
    if (IsWindowed(control) || !control->Visible()) continue;
    // Each child paints as if its corner were 0,0 and cannot draw outside its bounds; restoring
    // the DC keeps its origin, clipping and selected objects from reaching the next child.
    const int level = SaveDC(dc);
    OffsetWindowOrgEx(dc, -control->Left(), -control->Top(), nullptr);
    IntersectClipRect(dc, 0, 0, control->Width(), control->Height());
    control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, level);
  }
}

void TWinControl::WMPaint(TMessage& message) { PaintHandler(message); }

void TWinControl::WMPrintClient(TMessage& message) {
  if ((message.LParam & PRF_CHECKVISIBLE) && !Visible()) {
    DefaultHandler(message);
    return;
  }
  PaintHandler(message);
}

void TWinControl::WMEraseBkgnd(TMessage& message) {
  const HBRUSH brush = CreateSolidBrush(ColorToRGB(Color()));
  FillRect(reinterpret_cast<HDC>(message.WParam), ClientRect(), brush);
  DeleteObject(brush);
  // Tells the platform that the background is done, so it does not erase it again.
  message.Result = 1;
}

void TWinControl::UpdateBounds() {
  TRect rect;
  GetWindowRect(handle_, rect);
  // The window's rectangle comes in screen coordinates, and a child's bounds are relative to its
  // parent's client area: a child at 130,90 whose parent's client area starts at 100,50 gets
  // 30,40. A top-level window keeps screen coordinates.
  if (GetWindowLongPtr(handle_, GWL_STYLE) & WS_CHILD) {
    TPoint corners[2] = {rect.TopLeft(), rect.BottomRight()};
    MapWindowPoints(nullptr, GetParent(handle_), corners, 2);
    rect = {corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
  }
  UpdateBoundsRect(rect);
}

void TWinControl::WMSize(TMessage& message) {
  // The stored bounds are renewed first, so that the children's alignment and the Resize event
  // already see the new size. While loading, the children are placed but Resize is not called.
  UpdateBounds();
  DefaultHandler(message);
  Realign();
  if (!IsLoading()) Resize();
}

void TWinControl::WMMove(TMessage& message) {
  UpdateBounds();
  DefaultHandler(message);
}

void TWinControl::WMSetFocus(TMessage& message) {
  const TComponentWatch watch(*this);
  DefaultHandler(message);
  if (watch.Freed()) return;
  Screen().SetActiveControl(this);
  // A form that gets the focus itself is not reported to itself as its focused control.
  if (TForm* form = GetParentForm(this); form && form != this) form->ControlFocused(this);
  if (OnEnter) OnEnter(this);
}

void TWinControl::WMKillFocus(TMessage& message) {
  const TComponentWatch watch(*this);
  DefaultHandler(message);
  if (!watch.Freed() && OnExit) OnExit(this);
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char32_t& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

// The key event may change the key, or swallow it by making it 0.
void TWinControl::HandleKey(TMessage& message, void (TWinControl::*event)(WORD&, TShiftState)) {
  auto key = static_cast<WORD>(message.WParam);
  const TComponentWatch watch(*this);
  (this->*event)(key, KeyboardShiftState());
  if (key == 0 || watch.Freed()) return;
  // The default handling sees the key the event left, not the one that was pressed.
  message.WParam = key;
  DefaultHandler(message);
}

void TWinControl::WMKeyDown(TMessage& message) { HandleKey(message, &TWinControl::KeyDown); }

void TWinControl::WMKeyUp(TMessage& message) { HandleKey(message, &TWinControl::KeyUp); }

void TWinControl::WMChar(TMessage& message) {
  auto key = static_cast<char32_t>(message.WParam);
  const TComponentWatch watch(*this);
  KeyPress(key);
  if (key == 0 || watch.Freed()) return;
  message.WParam = key;
  DefaultHandler(message);
}

// The screen's cursor wins; else the cursor of the control under the mouse.
void TWinControl::WMSetCursor(TMessage& message) {
  // Only the client area of this very window is handled here; over borders and captions the
  // default handling sets the sizing and arrow cursors.
  if (reinterpret_cast<HWND>(message.WParam) == handle_ && LOWORD(static_cast<uintptr_t>(message.LParam)) == HTCLIENT) {
    TCursor cursor = Screen().Cursor();
    if (cursor == crDefault) {
      TPoint point;
      GetCursorPos(point);
      const TControl* control = ControlAtPos(ScreenToClient(point), false);
      cursor = (control ? control : this)->Cursor();
    }
    if (cursor != crDefault) {
      ::SetCursor(Screen().Cursors(cursor));
      message.Result = 1;
      return;
    }
  }
  DefaultHandler(message);
}

// LParam -1 comes from the keyboard: the menu opens at the top-left of the
// control that holds the keys (WParam), also when the menu is a parent's,
// the holder having none (DefWindowProc passes the message up).
void TWinControl::WMContextMenu(TMessage& message) {
  const bool fromKeyboard = message.LParam == -1;
  const auto holder = reinterpret_cast<HWND>(message.WParam);
  TPoint point = PointOf(message.LParam);
  if (fromKeyboard) {
    point = {};
    ::ClientToScreen(IsWindow(holder) ? holder : Handle(), point);
  }
  bool handled = false;
  const TComponentWatch watch(*this);
  // The handler gets client coordinates, or -1,-1 when the keyboard asked, as then no mouse
  // position applies. Setting handled keeps any menu from opening and ends the message here.
  if (OnContextPopup) OnContextPopup(this, fromKeyboard ? TPoint{-1, -1} : ScreenToClient(point), handled);
  if (watch.Freed()) return;
  // A windowless child under the mouse shows its own menu.
  TControl* shower = fromKeyboard ? nullptr : ControlAtPos(ScreenToClient(point), false);
  // A child without a menu of its own leaves the choice to this control. If it has none either,
  // the message goes to DefaultHandler and so on to the parent.
  if (!shower || !shower->PopupMenu()) shower = this;
  if (TPopupMenu* menu = shower->PopupMenu(); !handled && menu && menu->AutoPopup) {
    menu->PopupComponent = shower;
    menu->Popup(point.X, point.Y);
    handled = true;
  }
  if (handled) {
    message.Result = 1;
    return;
  }
  DefaultHandler(message);
}

void TWinControl::WMMouseLeave(TMessage& message) {
  // When the mouse went into another control's window, TrackMouseControl may already have sent the
  // leave message and changed UnderMouse; the test keeps this late message from taking that
  // control's hot state away.
  if (UnderMouse && (UnderMouse == this || UnderMouse->Parent() == this)) {
    TControl* left = std::exchange(UnderMouse, nullptr);
    const TComponentWatch watch(*this);
    left->Perform(CM_MOUSELEAVE, 0, 0);
    if (watch.Freed()) return;
  }
  DefaultHandler(message);
}

void TWinControl::WMCaptureChanged(TMessage& message) {
  // The capture was taken by the platform or another window, so a control that held it through
  // this window must stop receiving every mouse message.
  if (Captured && (Captured == this || Captured->Parent() == this)) Captured = nullptr;
  DefaultHandler(message);
}

void TWinControl::WMNCDestroy(TMessage& message) {
  // This is the window's last message. The default handling comes first because DefaultHandler
  // needs handle_; afterwards the control is without a window, and HandleNeeded can make a new
  // one.
  DefaultHandler(message);
  ControlOfWindow().erase(handle_);
  handle_ = nullptr;
}

void TWinControl::CMVisibleChanged(TMessage&) { UpdateShowing(); }

// A control and its children are drawn as its enabled state now shows
// them; a form keeps its look.
void TWinControl::CMEnabledChanged(TMessage&) {
  // Nothing is lost without a window: CreateParams reads Enabled when one is made.
  if (!handle_) return;
  EnableWindow(handle_, Enabled());
  if (Parent()) RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TWinControl::CMTextChanged(TMessage&) {
  if (handle_) SetWindowText(handle_, Text());
}

void TWinControl::CMLookChanged(TMessage&) {
  // A native widget paints with the font and colours it was told, so it must be told again; other
  // controls read theirs as they paint, and the repaint is enough.
  if (nativeWidget_ && handle_) ApplyNativeLook();
  Invalidate();
}

void TWinControl::ApplyNativeLook() {
  Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), 0);
  Perform(CM_NATIVECOLORS, ColorToRGB(Color()), static_cast<LPARAM>(ColorToRGB(Font().Color())));
}
