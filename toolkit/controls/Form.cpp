/*
 * Carries a top-level or MDI window from creation to release: stored properties become window
 * styles in CreateParams, and Dispatch routes messages through a table to the handlers. Close asks
 * CloseQuery and then hides or releases the form or ends the program, but for a modal form it only
 * sets a result. ShowModal runs its own message loop until such a result stands, with the other
 * forms disabled. An MDI frame owns a client window that is asked for its children each time, and
 * a child's menu joins the frame's bar when that child is activated.
 */
#include "toolkit/controls/Form.h"

#include <vector>

#include "runtime/Exceptions.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/gdi/Icon.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/MdiClient.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Window.h"

namespace {

// The other forms a modal form disables while it runs, given back afterwards.
std::vector<TForm*> DisableOtherForms(const TForm* modal) {
  std::vector<TForm*> disabled;
  for (int i = 0; i < Screen().FormCount(); ++i) {
    TForm* form = Screen().Forms(i);
    // Only forms enabled at this moment are taken. One that an outer modal form has already
    // disabled is left off the list, so it stays disabled when this modal form ends.
    if (form != modal && form->Visible() && form->Enabled()) {
      form->SetEnabled(false);
      disabled.push_back(form);
    }
  }
  return disabled;
}

}  // namespace

TForm::TForm(TComponent* owner) : TScrollingWinControl(owner), icon_(std::make_unique<TIcon>()) {
  SetVisible(false);
  SetColor(clBtnFace);
  SetAutoScroll(false);
  SetBounds(0, 0, 320, 240);
  // The form is listed before it has a window, so code that walks the list, such as MdiFrame, can
  // meet forms without a handle.
  Screen().AddForm(this);
}

TForm::~TForm() {
  Destroying();
  // The frame's bar has to let go of this form's menu before the form is gone.
  if (formStyle_ == fsMDIChild) MergeMenu(false);
  Screen().RemoveForm(this);
  Application().FormDestroyed(this);
}

void TForm::SetIcon(const TIcon& icon) { icon_->Assign(icon); }

void TForm::SetBorderStyle(TFormBorderStyle style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  RecreateWnd();
}

void TForm::SetMenu(TMainMenu* menu) {
  if (menu == menu_) return;
  if (menu_) {
    if (formStyle_ == fsMDIChild) MergeMenu(false);
    if (HandleAllocated()) ::SetMenu(Handle(), nullptr);
    RemoveFreeNotification(menu_);
  }
  menu_ = menu;
  if (!menu_) return;
  // Should the menu be destroyed first, Notification is called and clears menu_, which would
  // otherwise dangle.
  FreeNotification(menu_);
  if (HandleAllocated()) menu_->SetWindowHandle(Handle());
  const TForm* frame = formStyle_ == fsMDIChild ? MdiFrame() : nullptr;
  // An inactive child only stores its menu; WMMDIActivate merges it once the child is activated.
  if (frame && frame->ActiveMDIChild() == this) MergeMenu(true);
  // A frame's new bar knows nothing of the active child's items, so the child merges them again.
  if (TForm* child = formStyle_ == fsMDIForm ? ActiveMDIChild() : nullptr) child->MergeMenu(true);
}

void TForm::MergeMenu(bool merge) {
  TForm* frame = MdiFrame();
  TMainMenu* bar = frame ? frame->Menu() : nullptr;
  // Without a frame, or with a frame that has no menu, merging and unmerging do nothing.
  if (!bar) return;
  if (merge)
    bar->Merge(menu_);
  else
    bar->Unmerge(menu_);
}

void TForm::Notification(TComponent* component, TOperation operation) {
  TScrollingWinControl::Notification(component, operation);
  if (operation == opRemove && component == menu_) menu_ = nullptr;
}

void TForm::CreateWnd() {
  TScrollingWinControl::CreateWnd();
  // A menu set before the window existed was only stored by SetMenu, so it is attached now.
  if (menu_) menu_->SetWindowHandle(Handle());
  if (formStyle_ == fsMDIForm) CreateMdiClient();
}

// The client fills the part of the client area that aligned controls leave.
void TForm::CreateMdiClient() {
  RegisterMdiClientClass();
  TRect area = ClientRect();
  // The area is passed by reference and comes back as what is left: 320 by 240 with a 30 high bar
  // aligned to the top leaves 320 by 210, starting at 30.
  TCustomControl::AlignControls(area);
  clientHandle_ = CreateWindowEx(WS_EX_CLIENTEDGE, MdiClientClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                 area.Left, area.Top, area.Width(), area.Height(), Handle(), nullptr, nullptr);
}

void TForm::AlignControls(TRect& rect) {
  TScrollingWinControl::AlignControls(rect);
  if (const HWND client = ClientHandle())
    MoveWindow(client, rect.Left, rect.Top, rect.Width(), rect.Height(), true);
}

// The client window dies with the frame's window when that is recreated, so a stored handle may be
// stale; callers get null then.
HWND TForm::ClientHandle() const { return IsWindow(clientHandle_) ? clientHandle_ : nullptr; }

TForm* TForm::MdiFrame() {
  TForm* frame = Application().MainForm();
  // The main form is tried first, then the listed forms until one is an MDI form. The style is
  // tested again below because the loop may also end on a form that is not.
  for (int i = 0; i < Screen().FormCount() && !(frame && frame->formStyle_ == fsMDIForm); ++i) frame = Screen().Forms(i);
  return frame && frame->formStyle_ == fsMDIForm ? frame : nullptr;
}

HWND TForm::MdiClientForChildren() {
  TForm* frame = MdiFrame();
  if (!frame) return nullptr;
  // The client is made in the frame's CreateWnd, so the frame's window has to exist before the
  // client can be asked for.
  frame->HandleNeeded();
  return frame->ClientHandle();
}

TForm* TForm::ActiveMDIChild() const {
  const HWND client = ClientHandle();
  if (!client) return nullptr;
  return dynamic_cast<TForm*>(FindControl(ParamToHandle<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0))));
}

std::vector<TForm*> TForm::MdiChildForms() const {
  // The windows are walked in Z order from the top, so the position of a form in the result
  // changes as children are activated.
  std::vector<TForm*> children;
  if (const HWND client = ClientHandle())
    for (HWND child = GetWindow(client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      if (auto* form = dynamic_cast<TForm*>(FindControl(child))) children.push_back(form);
  return children;
}

int TForm::MDIChildCount() const { return static_cast<int>(MdiChildForms().size()); }

// Each call walks the windows again, and at() throws std::out_of_range for an index outside the
// list.
TForm* TForm::MDIChildren(int index) const { return MdiChildForms().at(static_cast<size_t>(index)); }

void TForm::Tile() {
  if (const HWND client = ClientHandle()) SendMessage(client, WM_MDITILE, MDITILE_VERTICAL, 0);
}

void TForm::Cascade() {
  if (const HWND client = ClientHandle()) SendMessage(client, WM_MDICASCADE, 0, 0);
}

void TForm::WMMDIActivate(TMessage& message) {
  DefaultHandler(message);
  // Both the child losing the activation and the one gaining it get this message; LParam names the
  // one gaining. When one child replaces another, the loser leaves the menu alone, since the
  // winner's own message merges the new one.
  const bool activated = ParamToHandle<HWND>(message.LParam) == Handle();
  if (activated) {
    // Its menu (none: the frame's own items) shows on the frame's bar.
    MergeMenu(true);
    Screen().SetActiveForm(this);
  } else if (!message.LParam) {
    // No child is active any more: the frame's own items come back.
    MergeMenu(false);
  }
  const TNotifyEvent& event = activated ? OnActivate : OnDeactivate;
  if (event) event(this);
}

void TForm::SetFormStyle(TFormStyle style) {
  if (style == formStyle_) return;
  // The old style is noted before it is overwritten, because leaving fsStayOnTop has to take the
  // window out of the topmost ones.
  const bool wasOnTop = formStyle_ == fsStayOnTop;
  formStyle_ = style;
  if (!HandleAllocated()) return;
  if (wasOnTop || style == fsStayOnTop)
    SetWindowPos(Handle(), style == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  else
    RecreateWnd();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  if (icons == borderIcons_) return;
  borderIcons_ = icons;
  RecreateWnd();
}

// Shown, the window tells: the user may have changed it through the
// system menu or the caption's buttons.
TWindowState TForm::WindowState() const {
  if (!HandleAllocated()) return windowState_;
  HWND window = const_cast<TForm*>(this)->Handle();
  // While the window is hidden the stored state counts; WMShowWindow applies it when the form
  // appears.
  if (!IsWindowVisible(window)) return windowState_;
  if (IsIconic(window)) return wsMinimized;
  return IsZoomed(window) ? wsMaximized : wsNormal;
}

void TForm::SetWindowState(TWindowState state) {
  windowState_ = state;
  if (HandleAllocated() && IsWindowVisible(Handle())) ApplyWindowState();
}

void TForm::ApplyWindowState() {
  // Indexed by TWindowState, so the entries must keep the enum's order: normal, minimized,
  // maximized.
  static constexpr int commands[] = {SW_SHOWNORMAL, SW_MINIMIZE, SW_SHOWMAXIMIZED};
  ShowWindow(Handle(), commands[windowState_]);
}

void TForm::ForgetActiveControlWithin(const TControl& control) {
  // Climbs from the active control through its parents, so the pointer is cleared both when the
  // given control is the active one and when it contains it.
  for (const TControl* inside = activeControl_; inside; inside = inside->Parent())
    if (inside == &control) {
      activeControl_ = nullptr;
      return;
    }
}

void TForm::SetActiveControl(TWinControl* control) {
  activeControl_ = control;
  // On a form that is not active the control is only remembered, and WMActivate focuses it later.
  if (control && Active() && control->CanFocus()) control->SetFocus();
}

bool TForm::Active() const { return HandleAllocated() && GetActiveWindow() == const_cast<TForm*>(this)->Handle(); }

void TForm::CreateParams(TCreateParams& params) {
  TScrollingWinControl::CreateParams(params);
  // The base class prepares a child control; a form is a top-level window, so these bits go. An
  // MDI child gets them back below.
  params.Style &= ~(WS_CHILD | WS_CLIPSIBLINGS);
  params.WndParent = ParentWindow;
  switch (borderStyle_) {
    case bsNone: params.Style |= WS_POPUP; break;
    case bsSingle: params.Style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX; break;
    case bsSizeable: params.Style |= WS_OVERLAPPEDWINDOW; break;
    case bsDialog:
      params.Style |= WS_POPUP | WS_CAPTION | WS_SYSMENU;
      params.ExStyle |= WS_EX_DLGMODALFRAME;
      break;
    case bsToolWindow:
      params.Style |= WS_CAPTION | WS_SYSMENU;
      params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      params.Style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
      params.ExStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  // Except for the help button, the icons only take away what the border style gave: bsDialog has
  // no minimize box even with biMinimize set.
  if (params.Style & WS_CAPTION) {
    if (!(borderIcons_ & biSystemMenu)) params.Style &= ~WS_SYSMENU;
    if (!(borderIcons_ & biMinimize)) params.Style &= ~WS_MINIMIZEBOX;
    if (!(borderIcons_ & biMaximize)) params.Style &= ~WS_MAXIMIZEBOX;
    if (borderIcons_ & biHelp) params.ExStyle |= WS_EX_CONTEXTHELP;
  }
  if (formStyle_ == fsStayOnTop) params.ExStyle |= WS_EX_TOPMOST;
  if (formStyle_ == fsMDIChild) {
    params.Style = (params.Style & ~WS_POPUP) | WS_CHILD | WS_CLIPSIBLINGS;
    params.ExStyle |= WS_EX_MDICHILD;
    params.WndParent = MdiClientForChildren();
    if (!params.WndParent) throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
  }
  if (Position == poScreenCenter) {
    const TRect area = Screen().WorkAreaRect();
    // A form 320 wide in a work area from 0 to 1920 goes to (1920 - 320) / 2 = 800. The area's own
    // left and top are added because it need not start at 0.
    params.X = area.Left + (area.Width() - params.Width) / 2;
    params.Y = area.Top + (area.Height() - params.Height) / 2;
  }
}

void TForm::Paint() {
  if (OnPaint) OnPaint(this);
}

TModalResult TForm::ShowModal() {
  if (Visible() || !Enabled()) throw EInvalidOperation("Cannot make a visible window modal");
  const std::vector<TForm*> disabled = DisableOtherForms(this);
  // Read before Show, which moves the activation to this form.
  const HWND activeBefore = GetActiveWindow();
  modal_ = true;
  modalResult_ = mrNone;
  const HWND window = Handle();
  BeginModalWindow(window);
  Show();
  // In front of every window of the program, whichever it is owned by.
  SetForegroundWindow(window);
  {
    const TUserLoop loop([this] { return modalResult_ != mrNone; });
    // When the application ends first, the loop is left without a result and mrNone is returned.
    while (modalResult_ == mrNone && !Application().Terminated() && !Application().Ending()) {
      Application().HandleMessage();
      // A result is only a proposal until CloseQuery agrees; a refusal resets it and the loop goes
      // on. This is why Close does not ask CloseQuery itself for a modal form.
      if (modalResult_ != mrNone && !CloseQuery()) modalResult_ = mrNone;
    }
  }
  modal_ = false;
  EndModalWindow(window);
  // The others are enabled before the activation is handed back, since a disabled window takes no
  // keyboard input.
  for (TForm* form : disabled) form->SetEnabled(true);
  // The window the user worked in gets the keyboard back before this one
  // goes, so that the keys typed on meanwhile reach it.
  if (activeBefore && IsWindow(activeBefore) && IsWindowVisible(activeBefore)) SetActiveWindow(activeBefore);
  Hide();
  return modalResult_;
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

void TForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  // OnCloseQuery and OnClose may free the form, so the watch is asked after each of them before a
  // member is used.
  const TComponentWatch watch(*this);
  if (!CloseQuery() || watch.Freed()) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone || watch.Freed()) return;
  // For the main form every action but caNone ends the program, even caFree.
  if (Application().MainForm() == this)
    Application().Terminate();
  else if (action == caFree)
    Release();
  else
    Hide();
}

// The deletion is posted, so that handlers still running on this form can return before CMRelease
// deletes it.
void TForm::Release() { PostMessage(Handle(), CM_RELEASE, 0, 0); }

void TForm::Dispatch(TMessage& message) {
  // Built once, on the first message, and shared by all forms; what the table does not take goes
  // to the base class.
  static const TMessageHandlers<TForm> handlers{
      {WM_CLOSE, &TForm::WMClose},
      {WM_GETICON, &TForm::WMGetIcon},
      {WM_ACTIVATE, &TForm::WMActivate},
      {WM_SHOWWINDOW, &TForm::WMShowWindow},
      {CM_RELEASE, &TForm::CMRelease},
      {WM_COMMAND, &TForm::WMMenuMessage},
      {WM_INITMENUPOPUP, &TForm::WMMenuMessage},
      {WM_MEASUREITEM, &TForm::WMMenuMessage},
      {WM_DRAWITEM, &TForm::WMMenuMessage},
      {WM_ENTERIDLE, &TForm::WMEnterIdle},
      {WM_MDIACTIVATE, &TForm::WMMDIActivate},
      {CM_DIALOGKEY, &TForm::CMDialogKey},
  };
  if (!handlers.Dispatch(*this, message)) TScrollingWinControl::Dispatch(message);
}

void TForm::WMClose(TMessage&) { Close(); }

// The form's own icon, else the application's; none when both are empty.
void TForm::WMGetIcon(TMessage& message) {
  const HICON icon = !Icon().Empty() ? Icon().Handle() : Application().Icon().Handle();
  message.Result = reinterpret_cast<LRESULT>(icon);
}

// The control a form shown gives the keys to: its first tab stop, or the
// first stop within that one (the tree on a page control's page, where
// the user looks, rather than the page's tab).
static TWinControl* FirstStop(const TWinControl& form) {
  TWinControl* first = form.FindNextControl(nullptr, true, true);
  TWinControl* inner = first ? first->FindNextControl(nullptr, true, true) : nullptr;
  return inner ? inner : first;
}

// An activated form gives the focus to its active control; without one,
// to its first stop, since the form itself shows nothing that could tell
// the user where the keys are.
void TForm::WMActivate(TMessage& message) {
  // The state is in the low word only; the high word tells whether the window is minimized.
  if (LOWORD(message.WParam) == WA_INACTIVE) {
    if (OnDeactivate) OnDeactivate(this);
    return;
  }
  Screen().SetActiveForm(this);
  // Moving the focus runs handlers that may free the form, so OnActivate is looked at only if it
  // still exists.
  const TComponentWatch watch(*this);
  TWinControl* first = activeControl_ && activeControl_->CanFocus() ? activeControl_ : nullptr;
  // A focus already inside the form is left where it is when there is no usable active control.
  if (!first && !IsChild(Handle(), GetFocus())) first = FirstStop(*this);
  if (first)
    first->SetFocus();
  else
    DefaultHandler(message);
  if (!watch.Freed() && OnActivate) OnActivate(this);
}

void TForm::WMShowWindow(TMessage& message) {
  DefaultHandler(message);
  // A form shown maximized or minimized takes that state as it appears.
  if (message.WParam && windowState_ != wsNormal && !applyingState_) {
    // Applying the state calls ShowWindow, which can bring this message again; the flag keeps the
    // nested call from applying it a second time.
    applyingState_ = true;
    ApplyWindowState();
    applyingState_ = false;
  }
  const TNotifyEvent& event = message.WParam ? OnShow : OnHide;
  if (event) event(this);
}

// Nothing may touch the form after this.
void TForm::CMRelease(TMessage&) { delete this; }

void TForm::WMMenuMessage(TMessage& message) {
  // WM_COMMAND and the drawing messages can also come from controls, so what the menus do not take
  // goes on to the base class.
  if (!TMenuItem::DispatchMenuMessage(message)) TScrollingWinControl::Dispatch(message);
}

// The menu loop ran out of messages: the application's idle work runs.
void TForm::WMEnterIdle(TMessage& message) {
  if (message.WParam == MSGF_MENU) Application().DoIdle();
  DefaultHandler(message);
}

void TForm::CMDialogKey(TMessage& message) {
  const TShiftState shift = KeyboardShiftState();
  if (!(shift & (ssAlt | ssCtrl))) {
    TWinControl* focused = FindControl(GetFocus());
    if (message.WParam == VK_TAB) {
      // Tab moves through the whole form, starting from the focused control, and Shift turns the
      // direction round.
      SelectNext(focused, !(shift & ssShift), true);
      message.Result = 1;
      return;
    }
    // The four arrow codes follow each other as left, up, right, down, so one range test covers
    // them. Right and down go forward, left and up go back, and only within the focused control's
    // parent.
    const bool arrow = message.WParam >= VK_LEFT && message.WParam <= VK_DOWN;
    if (arrow && focused && focused->Parent()) {
      focused->Parent()->SelectNext(focused, message.WParam == VK_RIGHT || message.WParam == VK_DOWN, false);
      message.Result = 1;
      return;
    }
  }
  // Other keys, and those pressed with Alt or Ctrl, are offered to the controls on the form.
  Broadcast(message);
}
