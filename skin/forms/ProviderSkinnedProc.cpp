// The provider's window method while the form is skinned: the skin
// commands it answers, then message by message what the skin paints, what
// the form's own method still does, and in which order.
//
// Composition (desktop window manager frames) counts as off here, so the
// steps that serve only it are left out.

#include "skin/ControlRoutines.h"
#include "skin/SkinCommonData.h"
#include "skin/adapters/SkCtrlAdapter.h"
#include "skin/adapters/SkScrollWnd.h"
#include "skin/forms/BorderDrag.h"
#include "skin/forms/SkinProvider.h"
#include "skin/menus/SkinMDIForm.h"
#include "skin/menus/SkinSystemMenu.h"
#include "skin/menus/SkinableMenus.h"
#include "skin/skins/SkinManager.h"
#include "toolkit/controls/CoolBar.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/MdiClient.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Styles.h"
#include "toolkit/win/Window.h"

namespace {

// The manager is tested for design mode through its component state. Callers check the pointer
// first, since a form may have no manager.
bool ManagerDesigned(const TSkinManager& manager) { return (manager.ComponentState() & csDesigning) != 0; }

// A tab control changed its page.
constexpr int TCN_SELCHANGE_CODE = -551;

// Messages of the system's own that a skinned form answers with 0.
bool AnsweredWithZero(UINT msg) { return msg == 0x0093 || msg == 0xB034 || msg == 0xB04C || msg == 0xBC4D; }

// A null window is allowed, so callers can pass FormWindow() straight in without testing it.
void SendNcPaint(HWND window) {
  if (window) SendMessage(window, WM_NCPAINT, 0, 0);
}

// Every visible child control stops or resumes drawing (a cool bar keeps drawing).
void SetChildrenRedraw(TWinControl& form, bool redraw) {
  // The skip for cool bars applies only when drawing is switched off. Switching it on reaches them
  // too, which leaves them as they were.
  for (int i = 0; i < form.ControlCount(); ++i) {
    TControl* child = form.Controls(i);
    if (!child->Visible() || (!redraw && dynamic_cast<TCoolBar*>(child))) continue;
    child->Perform(WM_SETREDRAW, redraw ? 1 : 0, 0);
  }
}

}  // namespace

bool TSkinProvider::FormCreating() const { return hostForm_ && (hostForm_->ControlState & csCreating) != 0; }

// True also means that hostForm_ is set and its window exists, so code behind this test can use
// both without asking again.
bool TSkinProvider::FormShowing() const { return hostForm_ && hostForm_->HandleAllocated() && hostForm_->Showing(); }

bool TSkinProvider::FormIsMdiChild() const { return hostForm_ && hostForm_->FormStyle() == fsMDIChild; }

bool TSkinProvider::IsMaximizedMdiChild() const { return FormIsMdiChild() && hostForm_->WindowState() == wsMaximized; }

bool TSkinProvider::ManagerDesigning() const {
  const TSkinManager* manager = SkinData().GetSkinManager();
  return manager && ManagerDesigned(*manager);
}

// Handle() is asked for only once the window is allocated. Before that the answer is null, which
// SendNcPaint accepts and other callers must test for.
HWND TSkinProvider::FormWindow() const { return hostForm_ && hostForm_->HandleAllocated() ? hostForm_->Handle() : nullptr; }

// Skin commands and the messages answered with 0 are settled first and never reach the form's own
// method from here. After that each case decides for itself whether SavedWindowProc runs, and
// whether before or after the skin's work. A new case that forgets to call it takes the message
// away from the form.
void TSkinProvider::SkinnedWindowProc(TMessage& message) {
  if (message.Msg == SM_SKINCMD) return SkinnedCommand(message);
  if (AnsweredWithZero(message.Msg)) {
    message.Result = 0;
    return;
  }
  switch (message.Msg) {
    case WM_CREATE: return WindowCreated(message);
    case WM_SIZE: return SizeChanged(message);
    case WM_ACTIVATE: return Activated(message);
    case WM_SETTEXT: return CaptionTextChanging(message);
    case WM_SHOWWINDOW: return WindowShowing(message);
    case WM_PAINT: return PaintMessage(message);
    case WM_ERASEBKGND: return EraseBackgroundMessage(message);
    case WM_PRINT: return PrintMessage(message);
    case WM_NCHITTEST: return CaptionHitTested(message);
    case WM_NCPAINT: return NonClientPaintAsked(message);
    case WM_NCACTIVATE: return NonClientActivated(message);
    case WM_NCLBUTTONDBLCLK: return CaptionDoubleClicked(message);
    case WM_NCRBUTTONUP: return CaptionRightClicked(message);
    case WM_NCLBUTTONDOWN: return NonClientPressed(message);
    case WM_NCLBUTTONUP:
    case WM_LBUTTONUP: return ButtonReleased(message);
    case WM_SYSCOMMAND: return SystemCommand(message);
    case WM_MOUSELEAVE:
    case CM_MOUSELEAVE:
      // The hot caption button is cleared first, so it does not stay lit once the mouse has gone.
      SetHotButton(0, true);
      return SavedWindowProc(message);
    case WM_NCRBUTTONDOWN:
      // The press on the caption or its icon is swallowed, because the skin answers the release
      // instead: CaptionRightClicked opens the system menu there.
      if (message.WParam == HTCAPTION || message.WParam == HTSYSMENU) return;
      return SavedWindowProc(message);
    case WM_WINDOWPOSCHANGING:
      // While the region is being set, the position message is neither snapped nor passed on.
      if (SettingRegion) return;
      // LParam points at a structure that is changed in place, so snapping must come before the
      // form's own method reads the position.
      SnapToWorkArea(*this, *reinterpret_cast<WINDOWPOS*>(message.LParam));
      return SavedWindowProc(message);
    case WM_ENTERIDLE: message.Result = 0; return;
    case WM_ENTERMENULOOP: return MenuLoopEntered(message);
    case WM_EXITMENULOOP: return MenuLoopExited(message);
    case WM_PRINTCLIENT: return;
    case CM_SHOWINGCHANGED: return ShowingChanged(message);
    case CM_COLORCHANGED: return ColorChanged(message);
    case CM_CONTROLLISTCHANGE: return ControlListChanged(message);
    case WM_PARENTNOTIFY: return ChildNotified(message);
    case WM_MEASUREITEM: MenuItemMeasured(message); return SavedWindowProc(message);
    case WM_SETTINGCHANGE:
      // Both the cached picture and the caption's cache depend on system settings. They are only
      // dropped here and are built again by a later paint.
      SkinData().CacheStale = true;
      TitleCache.reset();
      return SavedWindowProc(message);
    case CM_MENUCHANGED:
      if (!FormCreating() && hostForm_ && hostForm_->Visible()) TitleStale = true;
      return SavedWindowProc(message);
    default:
      // The form's method runs first and sets the result. AfterPassingOn takes the message as
      // const, so it cannot change that answer.
      SavedWindowProc(message);
      return AfterPassingOn(message);
  }
}

// The rows that pass the message on first and then follow it up.
void TSkinProvider::AfterPassingOn(const TMessage& message) {
  switch (message.Msg) {
    case WM_SYSCOLORCHANGE: RefreshMainMenu(); return;
    case WM_CHILDACTIVATE: RefreshMainMenu(); return;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
      // The code in the header is unsigned, so it is cast to int before it is compared with the
      // negative constant. A new page can bring controls that have no adapter yet, hence the fresh
      // pass over the whole form.
      if (header && int(header->code) == TCN_SELCHANGE_CODE && ControlAdapter) ControlAdapter->AttachAll(hostForm_);
      return;
    }
    case WM_MOUSEMOVE:
      // A mouse move that arrives at the form itself means that no skinned control is under the
      // mouse, so the manager's hot window is cleared.
      if (TSkinManager* manager = DefaultManager(); manager && !ManagerDesigned(*manager)) manager->ChangeHotWindow(nullptr);
      TrackBorderDrag(*this, message);
      return;
    case WM_MDIDESTROY:
    case WM_MDIACTIVATE: return MdiChildActivated();
    case CM_VISIBLECHANGED: return VisibilityChanged(message);
    case CM_ENABLEDCHANGED:
      SkinData().CacheStale = true;
      SendNcPaint(FormWindow());
      return;
    case CM_FLOAT:
      // The scroll bar object is dropped before the form sends itself the skin-changed command.
      ScrollWnd.reset();
      if (HWND window = FormWindow())
        SendMessage(window, SM_SKINCMD, SkinCommand(scSkinChanged), reinterpret_cast<LPARAM>(SkinData().GetSkinManager()));
      return;
    default: return;
  }
}

// ---------------------------------------------------------------- creation, MDI

// A form whose window is made while the skin is on takes the skin with it.
void TSkinProvider::WindowCreated(TMessage& message) {
  TitleCache.reset();
  const bool child = FormIsMdiChild();
  const TForm* frame = MdiMainProvider ? MdiMainProvider->HostForm() : nullptr;
  const TForm* active = frame ? frame->ActiveMDIChild() : nullptr;
  // Read before the message is passed on, because making the new child can change which child is
  // active. The flag is set only when the active child was maximized at that moment.
  MaximizeNewChild = child && active && active->WindowState() == wsMaximized;
  SavedWindowProc(message);
  // An MDI child is left without its skin here; FinishCreationActivation attaches it at the first
  // showing.
  if (!child) AttachSkin();
}

// The frame's menu line shows the active child's merged items and buttons.
void TSkinProvider::MdiChildActivated() {
  if (FormIsMdiChild() && hostForm_->WindowState() != wsMaximized && MdiMainProvider && !MdiMainProvider->FormGoing()) {
    // The flag goes down before the repaint, which is sent and not posted, so that the frame
    // already sees its menu items as out of date.
    MdiMainProvider->MenuItemsRefreshed = false;
    MdiMainProvider->RequestFullRepaint();
  }
  ActiveChildProvider = this;
}

// The other visible children repaint their frames in the inactive look;
// the frame's menu line follows the new active child.
void TSkinProvider::RepaintOtherMdiChildren() {
  TSkinProvider* frame = MdiMainProvider;
  const TForm* frameForm = frame ? frame->HostForm() : nullptr;
  if (!frameForm) return;
  for (int i = 0; i < frameForm->MDIChildCount(); ++i) {
    TForm* child = frameForm->MDIChildren(i);
    if (child != hostForm_ && child->Visible() && child->HandleAllocated()) SendNcPaint(child->Handle());
  }
  // The frame is only marked here. Its picture is rebuilt at its next non-client paint.
  frame->SkinData().CacheStale = true;
}

// ---------------------------------------------------------------- activation and showing

void TSkinProvider::Activated(TMessage& message) {
  if (!FormShowing()) return SavedWindowProc(message);
  SavedWindowProc(message);
  // Scroll bars are set up at the first activation that finds none, after the form's own method
  // has run.
  if (!ScrollWnd) SetupScrollBars();
  if (FormCreating()) return;
  // -1 drops the remembered row count of the menu line, as in the other places where its layout
  // may have changed.
  MenuRowCount = -1;
  if (FormIsMdiChild()) RepaintOtherMdiChildren();
  if (!ManagerDesigning()) SkinFormMenus(Skinned());
  if (SysMenu) SysMenu->UpdateItems();
  if (hostForm_->BorderStyle() == bsNone) RepaintChildren(hostForm_);
}

void TSkinProvider::WindowShowing(TMessage& message) {
  // LParam 1 is the system's SW_PARENTCLOSING: the owner is being minimized. The state is noted
  // before the message is passed on: 2 for minimized, 3 for maximized, 1 otherwise.
  // NonClientActivated reads it when the form's activation changes.
  if (!FormIsMdiChild() && message.LParam == 1) {
    HWND window = FormWindow();
    LastShowState = window && IsIconic(window) ? 2 : window && IsZoomed(window) ? 3 : 1;
  }
  SavedWindowProc(message);
  if (IsMaximizedMdiChild() && MdiMainProvider) MdiMainProvider->RequestFullRepaint();
}

void TSkinProvider::NonClientActivated(TMessage& message) {
  TSkinCommonData& data = SkinData();
  ActiveLook = message.WParam != 0;
  // Example: LastShowState is 3 and the form is activated. Painting is suspended and the cache is
  // kept. At the next deactivation this block is skipped and the state drops to 0. The activation
  // after that lifts the suspension and marks the cache stale.
  if (message.WParam != 0 || LastShowState != 3) {
    data.PaintSuspended = LastShowState == 3;
    if (LastShowState != 3) data.CacheStale = true;
  }
  if (message.WParam == 0 && LastShowState == 3) LastShowState = 0;
  if (!FormShowing()) {
    SavedWindowProc(message);
  } else if (ShowAnimationActive) {
    // During the show animation the system's own caption drawing must not reach the screen.
    // Drawing is therefore switched off around the call instead of using the cover.
    SendMessage(FormWindow(), WM_SETREDRAW, 0, 0);
    SavedWindowProc(message);
    SendMessage(FormWindow(), WM_SETREDRAW, 1, 0);
  } else {
    PassOnUnderCover(*this, message);
  }
  ActivatedMdiChildRepaintsFrame();
  // Layered windows get one more non-client paint, whichever of the three ways the message took
  // above.
  if (HWND window = FormWindow(); window && (GetWindowLongPtr(window, GWL_EXSTYLE) & WS_EX_LAYERED)) SendNcPaint(window);
  if (FormCreating()) return;
  if (HasFrame()) TakeOverActiveLook(message);
  NonClientActivatedFinish();
}

// With the MDI child buttons on the frame's menu line the child keeps the
// active look while it or the active child is active.
void TSkinProvider::TakeOverActiveLook(const TMessage& message) {
  const bool active = LOWORD(message.WParam) != 0;
  if (ChildButtonsShown()) {
    const TForm* child = hostForm_->ActiveMDIChild();
    const bool childActive = child && child->Active();
    // If neither is active, ActiveLook keeps the value NonClientActivated gave it, which is the
    // inactive look. A frame that loses activation while its child still counts as active stays in
    // the active look.
    if (active || childActive) {
      ActiveLook = active || childActive;
      MenuRowCount = -1;
    }
  } else if (active != ActiveLook) {
    ActiveLook = active;
    MenuRowCount = -1;
  }
}

void TSkinProvider::ActivatedMdiChildRepaintsFrame() {
  TSkinProvider* frame = MdiMainProvider;
  if (!FormIsMdiChild() || !hostForm_->Visible() || !FormShowing() || !frame || frame->FormGoing()) return;
  if (!frame->MdiClientSkin) return;
  // A missing system menu shows that AttachSkin has not run for this child yet. It must run before
  // the frame is repainted, since the frame's menu line shows this child's buttons.
  if (!SysMenu) AttachSkin();
  // Marks the frame's cache stale and repaints its frame.
  frame->MdiClientSkin->RequestProviderRepaint();
  const TForm* frameForm = frame->HostForm();
  if (frameForm && frameForm->HandleAllocated()) SendNcPaint(frameForm->ClientHandle());
}

void TSkinProvider::NonClientActivatedFinish() {
  HWND window = FormWindow();
  if (FormIsMdiChild()) SendNcPaint(window);
  if (!ManagerDesigning()) SkinFormMenus(Skinned());
  // The flag is set only when the refresh worked. A form without a menu, with an empty one, or in
  // the middle of a refresh is tried again at the next activation.
  if (!MenuItemsRefreshed && RefreshMainMenu()) MenuItemsRefreshed = true;
  if (Skinned() && !ControlAdapter) AdaptControls();
  if (window && IsIconic(window)) {
    SkinData().CacheStale = true;
    SendNcPaint(window);
  }
  // Children are repainted only from a current cache. With a stale one they would copy the old
  // picture, so they wait for the paint that rebuilds it.
  if (SkinData().MustUseCache() && !SkinData().CacheStale) RepaintChildren(hostForm_);
}

// The toolkit activates an MDI child while it makes the child's window,
// before the child shows, so that activation neither attaches the skin nor
// finishes its work; the child's first showing does both, before the
// child's first paint.
void TSkinProvider::FinishCreationActivation() {
  ActivatedMdiChildRepaintsFrame();
  // The call above may return early without attaching, for example when no MDI frame is skinned.
  // SysMenu tells whether the skin is now on, and without it there is nothing to finish.
  if (SysMenu) NonClientActivatedFinish();
}

void TSkinProvider::ShowingChanged(TMessage& message) {
  if (!SysMenu && FormIsMdiChild()) FinishCreationActivation();
  // This message also comes when the form hides. Then, or when the cached picture is still good,
  // the form's own method does everything.
  if (!SkinData().CacheStale || !FormShowing()) return SavedWindowProc(message);
  SkinFormMenus(Skinned());
  if (ControlAdapter) ControlAdapter->AttachAll(hostForm_);
  const TSkFormAnimation* animation = ShowAnimation();
  // Two flags go up before the form's method shows the window. ShowAnimationActive holds back
  // non-client painting, and AnimationRunning stops SizeChanged from repainting. Set any later,
  // the finished form would flash up before its animation.
  ShowAnimationActive = animation != nullptr;
  if (animation) {
    SkinData().PaintSuspended = true;
    AnimationRunning = true;
    SetChildrenRedraw(*hostForm_, false);
  }
  SavedWindowProc(message);
  SetupScrollBars();
  if (animation) RunShowAnimation(animation->Time);
  if (IsMaximizedMdiChild() && MdiMainProvider) MdiMainProvider->RequestFullRepaint();
}

// The manager's show animation for this form's kind, when it is on; null
// for MDI children and forms inside another control.
const TSkFormAnimation* TSkinProvider::ShowAnimation() const {
  const TSkinManager* manager = SkinData().GetSkinManager();
  if (!manager || FormIsMdiChild() || hostForm_->Parent()) return nullptr;
  const TSkFormAnimation& animation = hostForm_->BorderStyle() == bsDialog
                                          ? static_cast<const TSkFormAnimation&>(manager->AnimEffects.DialogShow)
                                          : manager->AnimEffects.FormShow;
  return animation.Active ? &animation : nullptr;
}

void TSkinProvider::RunShowAnimation(int time) {
  SetChildrenRedraw(*hostForm_, true);
  // ShowAnimationActive goes down before the animation so that the frame can be painted again.
  // AnimationRunning stays up until the region is applied, so size messages on the way start no
  // repaints of their own.
  ShowAnimationActive = false;
  AnimateFormShow(hostForm_, time);
  ApplyWindowRegion(false);
  AnimationRunning = false;
  // With a cache the background comes from the cached picture, and erasing first would only
  // flicker.
  const UINT erase = SkinData().MustUseCache() ? RDW_NOERASE : RDW_ERASE;
  if (HWND window = FormWindow())
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_INVALIDATE | erase);
  SettingRegion = false;
}

// ---------------------------------------------------------------- caption and frame

// The cover keeps the old picture on screen while the system draws its
// own caption for the new text or state underneath. Windows here keep
// their own surfaces, so nothing repaints what the cover hid when it goes:
// the covered frame is painted from the skin again.
void TSkinProvider::PassOnUnderCover(TSkinProvider& covering, TMessage& message) {
  covering.ShowCover(false);
  // The message always goes to this form, while the cover may lie over another one: a maximized
  // MDI child passes its frame's provider.
  SavedWindowProc(message);
  covering.HideCover();
  SendNcPaint(covering.FormWindow());
}

void TSkinProvider::CaptionTextChanging(TMessage& message) {
  if (!FormShowing() || FormCreating()) return SavedWindowProc(message);
  // A maximized MDI child has its caption text in the frame's title, so it is the frame's picture
  // that goes stale and the frame that is covered.
  TSkinProvider& covering = IsMaximizedMdiChild() && MdiMainProvider ? *MdiMainProvider : *this;
  covering.SkinData().CacheStale = true;
  PassOnUnderCover(covering, message);
}

void TSkinProvider::CaptionHitTested(TMessage& message) {
  if (TitleHeight() == 0) return SavedWindowProc(message);
  message.Result = CaptionHitTest(message);
  // For these two codes the form's own method has the last word and overwrites the result. Codes
  // for buttons and borders stand as the skin found them and are not passed on.
  if (message.Result == HTNOWHERE || message.Result == HTCAPTION) {
    SavedWindowProc(message);
    SetHotButton(0, true);
  }
  // Recorded last, so that the drag code gets the final answer and not the skin's first guess.
  RecordDragHitCode(*this, message.Result);
}

void TSkinProvider::CaptionRightClicked(TMessage& message) {
  if (!HasFrame()) return SavedWindowProc(message);
  if (message.WParam != HTCAPTION && message.WParam != HTSYSMENU) return SavedWindowProc(message);
  SetHotButton(0, true);
  // The position is in screen coordinates, which are negative on a monitor left of or above the
  // main one. The cast to short keeps the sign: 0xFFF6 becomes -10, not 65526.
  ShowSystemMenu(short(LOWORD(message.LParam)), short(HIWORD(message.LParam)));
}

void TSkinProvider::NonClientPaintAsked(TMessage& message) {
  HWND window = FormWindow();
  if (window && IsIconic(window)) SkinData().CacheStale = true;
  // SysMenu is there only once AttachSkin has run. Whether or not anything is painted, the message
  // is not passed on, so the system never draws its own frame over the skin.
  if (!ShowAnimationActive && FormShowing() && !IsLoading() && SysMenu) PaintNonClient();
  message.Result = 0;
}

void TSkinProvider::CaptionDoubleClicked(TMessage& message) {
  HWND window = FormWindow();
  if (!window) return;
  // The first press of the double click may have begun a border drag, which must end before the
  // window changes its size.
  EndBorderDrag(*this);
  if (message.WParam == HTCAPTION) {
    const bool canToggle = SysMenu && SysMenu->CloseShown() && (SysMenu->MaximizeEnabled() || SysMenu->RestoreEnabled());
    if (canToggle || (!HasFrame() && IsIconic(window))) {
      // A maximized or minimized window is restored and a normal one is maximized. The menu items
      // are updated afterwards, because which of them are enabled depends on the new state.
      SendMessage(window, WM_SYSCOMMAND, IsZoomed(window) || IsIconic(window) ? SC_RESTORE : SC_MAXIMIZE, 0);
      if (SysMenu) SysMenu->UpdateItems();
    }
    message.WParam = 0;
  } else if (message.WParam == HTSYSMENU) {
    hostForm_->Close();
  }
}

void TSkinProvider::CacheFreezeAsked(TMessage& message) {
  TSkinCommonData& data = SkinData();
  HandleCommonMessage(message, &data);
  // The flag is read after the common handler has run, since the handler may have changed it. A
  // frozen cache is filled at once.
  if (data.CacheFrozen) PaintNonClientCache();
}

// ---------------------------------------------------------------- size

void TSkinProvider::SizeChanged(TMessage& message) {
  const TRect client = hostForm_->ClientRect();
  const TRect last = LastClientRect;
  // Both can be true at once: from 300x200 to 400x150 the client grew in width and shrank in
  // height.
  const bool grew = client.Width() > last.Width() || client.Height() > last.Height();
  const bool shrank = client.Width() < last.Width() || client.Height() < last.Height();
  InvalidateGripAfterResize(last, client, grew, shrank);
  // A width of 0 means that no size was recorded before, so the first size counts like a shrink.
  if (shrank || last.Width() == 0) InvalidateRightCornersAfterResize(last);
  LastClientRect = TRect{0, 0, client.Width(), client.Height()};
  SavedWindowProc(message);
  // RunShowAnimation redraws the whole form when it ends, so the repaints below are not needed
  // until then.
  if (AnimationRunning) return;
  if (!FormShowing()) {
    SkinData().CacheStale = true;
    return;
  }
  // The cache still fits the new size. Only an MDI frame, or one whose child was just maximized,
  // has something to repaint.
  if (!CacheSizeStale()) {
    if (IsMdiFrame() && SkinData().MustUseCache())
      SendNcPaint(FormWindow());
    else if (message.WParam == SIZE_MAXIMIZED && IsMaximizedMdiChild() && MdiMainProvider)
      MaximizedChildRepaintsFrame();
    return;
  }
  // All three marks are set before the paint is sent, because SendMessage returns only after the
  // frame has been painted from them.
  RegionStale = true;
  SkinData().CacheStale = true;
  MenuRowCount = -1;
  SendNcPaint(FormWindow());
}

void TSkinProvider::MaximizedChildRepaintsFrame() {
  MdiMainProvider->SkinData().CacheStale = true;
  MdiMainProvider->TitleStale = true;
  // Without RDW_UPDATENOW this only marks the areas; the drawing comes with the next paint
  // messages.
  RedrawWindow(FormWindow(), nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
}

// The grip sits in the client's lower right corner: where it was must be
// painted over once the client grew, and where it comes once it shrank.
void TSkinProvider::InvalidateGripAfterResize(const TRect& last, const TRect& client, bool grew, bool shrank) {
  const TSkinManager* manager = SkinData().GetSkinManager();
  if (!GripShown() || !manager) return;
  const int mask = manager->MaskIndexOfNames("GLOBALINFO", "GRIPIMAGE");
  if (!manager->IsMaskIndex(mask)) return;
  const TSize grip = manager->MaskFrameSize(mask);
  const bool cached = SkinData().MustUseCache();
  HWND window = FormWindow();
  if (grew && !cached && !IsRectEmpty(last)) {
    // With a last client of 300x200 and a grip of 16x16 this is the rectangle 284,184 to 300,200.
    const TRect old{last.Right - grip.cx, last.Bottom - grip.cy, last.Right, last.Bottom};
    InvalidateRect(window, &old, true);
  }
  if (shrank) {
    const TRect now{client.Right - grip.cx, client.Bottom - grip.cy, client.Right, client.Bottom};
    InvalidateRect(window, &now, !cached);
  }
}

// The section's right-hand corner pictures and a gradient depend on the
// client's size.
void TSkinProvider::InvalidateRightCornersAfterResize(const TRect& last) {
  const TSkinCommonData& data = SkinData();
  const TSkinManager* manager = data.GetSkinManager();
  if (!manager) return;
  HWND window = FormWindow();
  const bool erase = !data.MustUseCache();
  for (const char* name : {"IMGTOPRIGHT", "IMGBTMRIGHT"}) {
    const int mask = manager->MaskIndexOf(data.SectionIndex, data.SkinSection(), name);
    if (!manager->IsMaskIndex(mask)) continue;
    const TSize size = manager->MaskFrameSize(mask);
    const TRect corner{last.Right - size.cx, last.Bottom - size.cy, last.Right, last.Bottom};
    InvalidateRect(window, &corner, erase);
  }
  // The index is checked against the table before it is used, since a section may not have been
  // found. A gradient stretches over the whole client, so all of it is drawn again.
  if (data.SectionIndex >= 0 && data.SectionIndex < int(manager->SectionData.size()) &&
      manager->SectionData[data.SectionIndex].GradientPercent > 0)
    InvalidateRect(window, nullptr, true);
}

// ---------------------------------------------------------------- children and colours

void TSkinProvider::ColorChanged(TMessage& message) {
  // Without a custom colour the message ends here and the form's own method does not see it. That
  // is also the state in which ApplyGlobalColor sets the form's colour.
  if (!SkinData().CustomColor()) return;
  if (!FormCreating()) SkinData().CacheStale = true;
  SavedWindowProc(message);
}

void TSkinProvider::VisibilityChanged(const TMessage& message) {
  TSkinCommonData& data = SkinData();
  if (message.WParam == 0) {
    // A hidden form gives up the memory of its cached picture, except while the form is going
    // away.
    if (data.CacheBitmap() && !FormGoing()) data.CacheBitmap()->SetSize(0, 0);
  } else if (hostForm_->Parent()) {
    RepaintChildren(hostForm_);
  }
}

void TSkinProvider::ControlListChanged(TMessage& message) {
  auto* control = reinterpret_cast<TControl*>(message.WParam);
  // The form's own method settles its list of controls first. A control with a window then gets
  // its adapter before the plain-background command goes to its children and last to the control
  // itself.
  SavedWindowProc(message);
  if (!control) return;
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    if (ControlAdapter) ControlAdapter->AttachControl(windowed);
    TMessage plain{SM_SKINCMD, SkinCommand(scPlainBackground), 1, 0};
    BroadcastToChildren(windowed, plain);
  }
  SendSkinCommandTo(control, scPlainBackground, 1);
}

void TSkinProvider::ChildNotified(TMessage& message) {
  const WORD event = LOWORD(message.WParam);
  // Read before the message is passed on, because the form's method may change the state.
  const bool loading = IsLoading() || (hostForm_->ComponentState() & csLoading);
  SavedWindowProc(message);
  if (loading || (event != WM_CREATE && event != WM_DESTROY)) return;
  // Only a new child needs an adapter. The plain background and the scroll range are brought up to
  // date for a child that goes as well.
  if (event == WM_CREATE && ControlAdapter) ControlAdapter->AttachAll(hostForm_);
  TMessage plain{SM_SKINCMD, SkinCommand(scPlainBackground), 1, 0};
  BroadcastToChildren(hostForm_, plain);
  if (ScrollWnd) SyncScrollInfo(*ScrollWnd, true);
}

// A skinnable menu draws the main menu's items; it learns of each item as it is measured.
void TSkinProvider::MenuItemMeasured(const TMessage& message) {
  const auto* measure = reinterpret_cast<const MEASUREITEMSTRUCT*>(message.LParam);
  TMainMenu* menu = hostForm_->Menu();
  TSkinManager* manager = SkinData().GetSkinManager();
  // The same message comes for list boxes and other owner-drawn controls, whose item numbers are
  // not menu commands.
  if (FormIsMdiChild() || !menu || !manager || !measure || measure->CtlType != ODT_MENU) return;
  if (TMenuItem* item = menu->FindItemByCommand(measure->itemID)) manager->SkinableMenus().HookItem(item, true);
}
