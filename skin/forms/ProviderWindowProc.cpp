// The provider's window method: the skin commands it answers in every
// state, the path of an unskinned form, which passes nearly every message
// on to the form's own method, and the skin commands of a skinned form
// (its window messages: ProviderSkinnedProc.cpp).

#include "skin/ControlRoutines.h"
#include "skin/SkinCommonData.h"
#include "skin/adapters/SkCtrlAdapter.h"
#include "skin/adapters/SkScrollWnd.h"
#include "skin/forms/SkinProvider.h"
#include "skin/menus/SkinMDIForm.h"
#include "skin/menus/SkinableMenus.h"
#include "skin/skins/SkinManager.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Styles.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowRegion.h"

namespace {

// Sorts the messages that reach a form whose window method the provider has taken over.
// NewWindowProc offers skin commands to HandleCommandOfEveryState first, which may end the message
// there; the rest goes to PassThrough or SkinnedWindowProc, depending on whether the form is alive
// and skinned at that moment. A skin command carries its sub-command in WParam and, for many
// commands, a pointer in LParam: the sending manager, a query record or a control. The steps for
// an applied, changed or removed skin compare that sender with the provider's own manager, so
// another manager's message does not restyle the form itself.
TSkinManager* SenderOf(const TMessage& message) { return reinterpret_cast<TSkinManager*>(message.LParam); }

bool ManagerLoading(const TSkinManager& manager) { return (manager.ComponentState() & csLoading) != 0; }

}  // namespace

void TSkinProvider::NewWindowProc(TMessage& message) {
  // An applied skin returns false here even after it has been attached, so the Skinned test below
  // sees the state after the attach and picks the path that finishes the work.
  if (message.Msg == SM_SKINCMD && HandleCommandOfEveryState(message)) return;
  if (FormGoing() || !Skinned())
    PassThrough(message);
  else
    SkinnedWindowProc(message);
}

// While the form is being destroyed its parts beyond the component are
// gone: the answers that would measure or walk it stay empty.
bool TSkinProvider::HandleCommandOfEveryState(TMessage& message) {
  TSkinCommonData& data = SkinData();
  const bool going = FormGoing();
  switch (SubCommandOf(message.WParam)) {
    case scSkinApplied:
      // The first attach makes SysMenu, so while it exists the attach is not repeated here and the
      // path chosen in NewWindowProc handles the new skin alone.
      if (!going && SenderOf(message) == data.GetSkinManager() && !SysMenu) AttachSkin();
      return false;
    case scSkinRemoved:
      // Another manager's removal leaves this form's skin in place but still travels to the
      // children, which may follow that manager.
      if (SenderOf(message) == data.GetSkinManager())
        SkinRemoved(message);
      else if (hostForm_ && !going)
        BroadcastToChildren(hostForm_, message);
      return true;
    case scIsSkinnable: message.Result = 1; return true;
    case scGetBackdrop:
      if (!going) AnswerBackgroundRequest(*reinterpret_cast<TBackdropQuery*>(message.LParam));
      return true;
    case scPlainBackground: message.Result = data.StateFlags; return true;
    case scGetApplication: message.Result = reinterpret_cast<LRESULT>(&Application()); return true;
    case scGetClientOffset:
      // The low word holds X and the high word Y: offsets 8 and 30 give 30 * 65536 + 8 = 1966088.
      // For a form being destroyed the Result stays as the sender set it.
      if (!going) message.Result = LRESULT(MAKELONG(WORD(ClientOffsetX()), WORD(ClientOffsetY())));
      return true;
    default: return false;
  }
}

// Falls into two halves. The adapters and the skin data let go of the skin even when the form is
// missing or being destroyed; the return in the middle then keeps such a form away from the steps
// that touch its menus, style, region, colour and frame.
void TSkinProvider::SkinRemoved(TMessage& message) {
  TSkinCommonData& data = SkinData();
  DwmAttributesSet = false;
  ScrollWnd.reset();
  DetachSkin();
  HandleSkinCommand(message, &data);
  MenuRowCount = -1;
  if (hostForm_ && !FormGoing()) BroadcastToChildren(hostForm_, message);
  TSkinManager* manager = data.GetSkinManager();
  if (manager) ClearMenuImages();
  if (!hostForm_ || FormGoing()) return;
  if (manager) {
    SkinFormMenus(false);
    ToggleSysMenuStyle(false);
    if (IsMdiFrame()) EnableMdiClientSkin(false);
    // A null region gives the window its plain rectangular shape back. This is left out while a
    // menu loop runs.
    if (HasFrame() && !InMenuLoop && hostForm_->HandleAllocated()) SetWindowRgn(hostForm_->Handle(), nullptr, true);
    RefreshMainMenu();
    // A form without an MDI client has handle 0 there, which would be the desktop.
    if (HWND client = hostForm_->ClientHandle())
      RedrawWindow(client, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
  }
  // The colour is reset only where the provider manages it: a form with a custom colour, or with
  // the global colour switched off, keeps what it has.
  if (useGlobalColor_ && !data.CustomColor()) hostForm_->SetColor(clBtnFace);
  data.ReleaseCacheBitmap();
  SetFrameOwn(false);
}

void TSkinProvider::AnswerBackgroundRequest(TBackdropQuery& query) {
  TSkinCommonData& data = SkinData();
  const TPoint clientOffset{ClientOffsetX(), ClientOffsetY()};
  // For drawing at once the caller's offset is moved from client to window coordinates, as the
  // cache covers the frame too: (5, 5) with a client offset of (8, 30) becomes (13, 35).
  if (query.DrawNow) query.Offset = {query.Offset.X + clientOffset.X, query.Offset.Y + clientOffset.Y};
  data.AnswerBackgroundRequest(query, ActiveLook ? 1 : 0, hostForm_ && hostForm_->HandleAllocated() ? hostForm_->Handle() : nullptr);
  // Only an image answer that the caller will draw later goes on. It gets the form's cache if no
  // bitmap was filled in, and its offset is replaced by the client's place in the window, not
  // added to.
  if (query.Kind != bkImage || query.DrawNow) return;
  if (!query.Bmp) query.Bmp = data.CacheBitmap();
  query.Offset = clientOffset;
}

// Commands answered here never reach the form's own method, except that a skin applied to a form
// being destroyed is passed on like any other message. The MDI follow-up comes after the form's
// method, so the frame repaints once the child has dealt with its activation.
void TSkinProvider::PassThrough(TMessage& message) {
  if (message.Msg == SM_SKINCMD) {
    switch (SubCommandOf(message.WParam)) {
      case scSkinApplied:
        if (FormGoing()) break;
        SkinAppliedUnskinned(message);
        return;
      case scGetProvider: message.Result = reinterpret_cast<LRESULT>(this); return;
      default: break;
    }
  }
  SavedWindowProc(message);
  if (message.Msg == WM_NCACTIVATE && hostForm_ && !FormGoing() && hostForm_->FormStyle() == fsMDIChild)
    AfterMdiChildActivation();
}

void TSkinProvider::SkinAppliedUnskinned(const TMessage& message) {
  TSkinCommonData& data = SkinData();
  TSkinManager* manager = data.GetSkinManager();
  // Both sides may be null, when a message without a sender meets a provider without a manager, so
  // the manager is still tested inside.
  if (SenderOf(message) == manager) {
    ClearMenuImages();
    data.ResolveIndexes();
    if (manager) {
      PickCaptionGlyphs(Buttons, *manager, BigButtons(), IsMdiFrame());
      ToggleSysMenuStyle(true);
      // The frame also looks active when its active child is the screen's active form, since the
      // focus then lies inside the frame.
      if (IsMdiFrame() && hostForm_->ActiveMDIChild() &&
          hostForm_->ActiveMDIChild() == Screen().ActiveForm())
        ActiveLook = true;
      // A manager that is still loading does not get the form's menus hooked yet;
      // SkinChangedSkinned makes the same test.
      if (!ManagerLoading(*manager)) SkinFormMenus(true);
      data.CacheStale = true;
      MenuRowCount = -1;
      if (IsMdiFrame()) ConnectMdiClient();
      ApplyGlobalColor();
    }
  }
  // This stands outside the sender test, so the controls are visited for any manager's skin.
  // Without an adapter, AdaptControls makes one if the form is skinned.
  if (ControlAdapter && hostForm_)
    ControlAdapter->AttachAll(hostForm_);
  else
    AdaptControls();
}

// The MDI frame's menu line shows the active child's merged menu.
void TSkinProvider::AfterMdiChildActivation() {
  TSkinProvider* frame = MdiMainProvider;
  if (!frame || frame->FormGoing() || !frame->HostForm() || !frame->Skinned()) return;
  frame->RequestFullRepaint();
  TForm* frameForm = frame->HostForm();
  // The client area is repainted separately only when no child is active any more, for instance
  // after the last one closed.
  if (HWND client = frameForm->ClientHandle(); client && !frameForm->ActiveMDIChild())
    RedrawWindow(client, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INTERNALPAINT | RDW_INVALIDATE);
}

// The skin commands of a skinned form.

void TSkinProvider::SkinnedCommand(TMessage& message) {
  TSkinCommonData& data = SkinData();
  const bool ownManager = SenderOf(message) == data.GetSkinManager();
  switch (SubCommandOf(message.WParam)) {
    case scSkinApplied:
      if (ownManager) SkinAppliedSkinned();
      return;
    case scSkinChanged:
      if (ownManager) SkinChangedSkinned();
      return;
    case scGetProvider: message.Result = reinterpret_cast<LRESULT>(this); return;
    case scSetPaintSuspended:
      data.PaintSuspended = LOWORD(message.WParam) == 1;
      // Whatever was painted before the pause may no longer match when painting resumes, so the
      // cache is marked for rebuilding.
      if (data.PaintingSuspended()) data.CacheStale = true;
      return;
    case scFreezeCache: return CacheFreezeAsked(message);
    case scIsPaintingSuspended: message.Result = data.MustUseCache() && data.PaintSuspended ? 1 : 0; return;
    case scChildRepainting: data.RepaintingChild = reinterpret_cast<TControl*>(message.LParam); return;
    case scHasComplexBackground:
      // The answer goes into LParam as well as Result, so a sender can read it from either field
      // of the record.
      message.LParam = message.Result = ComplexFormBackground() ? 1 : 0;
      return;
    case scGetColor: message.Result = LRESULT(ClientColor()); return;
    case scAdaptControl: return AdaptControlAsked(message);
    case scBeforeScroll:
      // Pairs with scAfterScroll: drawing is switched off here and comes back only through
      // RedrawAfterScroll, so a sender must send both.
      if (data.DependsOnParentImage()) SendMessage(FormWindow(), WM_SETREDRAW, 0, 0);
      return;
    case scAfterScroll:
      if (data.DependsOnParentImage()) RedrawAfterScroll();
      return;
    default: return;
  }
}

bool TSkinProvider::ComplexFormBackground() const {
  const TSkinCommonData& data = SkinData();
  const TSkinManager* manager = data.GetSkinManager();
  // The section index is checked at both ends before use: with 10 sections, -1 and 10 both answer
  // false.
  if (!manager || data.SectionIndex < 0 || data.SectionIndex >= int(manager->SectionData.size())) return false;
  const TSkinGeneralData& section = manager->SectionData[data.SectionIndex];
  // Any share of gradient or image counts: 0 and 30 answer true, 0 and 0 answer false.
  return section.GradientPercent + section.ImagePercent > 0;
}

void TSkinProvider::AdaptControlAsked(const TMessage& message) {
  if (!hostForm_ || (hostForm_->ComponentState() & csLoading) || !ControlAdapter) return;
  auto* control = reinterpret_cast<TWinControl*>(message.LParam);
  // A null LParam asks for the whole form instead of one control.
  ControlAdapter->AttachAll(control ? control : hostForm_);
}

void TSkinProvider::RedrawAfterScroll() {
  HWND window = FormWindow();
  if (!window) return;
  // Drawing must be switched on again before the redraw, because a window with redraw off would
  // not show it.
  SendMessage(window, WM_SETREDRAW, 1, 0);
  RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
  if (MdiMainProvider != this) return;
  if (HWND client = hostForm_->ClientHandle())
    RedrawWindow(client, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
}

void TSkinProvider::SkinAppliedSkinned() {
  TSkinCommonData& data = SkinData();
  ClearMenuImages();
  // The section and mask indexes belong to one skin's tables, so they are looked up again before
  // the caption glyphs are picked.
  data.ResolveIndexes();
  TSkinManager* manager = data.GetSkinManager();
  if (!manager) return;
  PickCaptionGlyphs(Buttons, *manager, BigButtons(), IsMdiFrame());
  ClearMenuImages();
  ToggleSysMenuStyle(true);
  manager->SkinableMenus().UpdateActive();
  SetFrameOwn(Skinned());
  RequestFullRepaint();
  if (IsMdiFrame()) ConnectMdiClient();
}

// Drops what was measured or cached for the old skin, then repaints, and only after that lifts the
// paint suspension. The adapter hears of the change last, when the form itself is finished.
void TSkinProvider::SkinChangedSkinned() {
  if (!hostForm_) return;
  if (ControlAdapter)
    ControlAdapter->AttachAll(hostForm_);
  else
    AdaptControls();
  SetupScrollBars();
  MenuRowCount = -1;
  TitleCache.reset();
  TSkinManager* manager = SkinData().GetSkinManager();
  if (manager && !ManagerLoading(*manager)) {
    RefreshMainMenu();
    SkinFormMenus(Skinned());
  }
  if (HasFrame()) RegionStale = true;
  SetFrameOwn(Skinned());
  if (hostForm_->Visible()) RepaintAfterSkinChange();
  ApplyGlobalColor();
  if (MdiClientSkin) MdiClientSkin->ConnectClient();
  SkinData().SetPaintSuspended(false);
  SendToAdapter(TMessage{SM_SKINCMD, SkinCommand(scSkinChanged), reinterpret_cast<LPARAM>(manager), 0});
}

void TSkinProvider::RepaintAfterSkinChange() {
  // Marked before the early returns, so a form in an animation or without a window still rebuilds
  // its cache at the next paint.
  SkinData().CacheStale = true;
  HWND window = FormWindow();
  if (AnimationRunning || !window) return;
  TForm* active = IsMdiFrame() ? hostForm_->ActiveMDIChild() : nullptr;
  // A maximized child covers the client area, so only the frame's border and the child itself need
  // painting.
  if (active && active->WindowState() == wsMaximized) {
    SendMessage(window, WM_NCPAINT, 0, 0);
    if (active->HandleAllocated()) InvalidateRect(active->Handle(), nullptr, true);
    return;
  }
  // Child windows are left out of this redraw, which is why the MDI client, itself a child window,
  // needs its own call below.
  constexpr UINT flags = RDW_FRAME | RDW_UPDATENOW | RDW_NOCHILDREN | RDW_ERASE | RDW_INVALIDATE;
  RedrawWindow(window, nullptr, nullptr, flags);
  if (HWND client = IsMdiFrame() ? hostForm_->ClientHandle() : nullptr) RedrawWindow(client, nullptr, nullptr, flags);
}
