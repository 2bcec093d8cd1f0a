/*
 * Paints and scrolls the client window of a skinned MDI frame so that it continues the frame's
 * picture. Each message goes first to HandleBeforeBase, which may finish it, then to the base
 * adapter and then to HandleAfterBase. Erasing, printing and edge painting copy from the frame's
 * cache or fill with one colour, depending on PaintsFromCache. Moves and rearranged children mark
 * that cache stale, and PaintMDIArea has the provider renew it before copying. A scroll is
 * bracketed by two skin commands, the first freezing redrawing and the second releasing it.
 */
#include "skin/adapters/SkMDIWnd.h"

#include "skin/ControlRoutines.h"
#include "skin/SkinCommonData.h"
#include "skin/SkinPanel.h"
#include "skin/adapters/ScrollTracking.h"
#include "skin/forms/SkinProvider.h"
#include "skin/menus/SkinSystemMenu.h"
#include "skin/paint/Backdrop.h"
#include "skin/paint/FrameRoutines.h"
#include "skin/paint/SavedDC.h"
#include "skin/skins/SkinManager.h"
#include "toolkit/controls/Form.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/DeviceContext.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/MdiClient.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Styles.h"
#include "toolkit/win/Window.h"

namespace {

// Sent by adapters to their parent; the client passes it on to the frame.
constexpr WORD scAdapterNotice = 5;
// The client's sunken edge, which the frame's cache paints.
constexpr int ClientEdge = 2;
// The frame is included because the edge and the emulated bars lie outside the client area.
constexpr UINT AfterScrollRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;

HDC DcOf(const TMessage& message) { return reinterpret_cast<HDC>(message.WParam); }

bool HasClientEdge(HWND window) { return (GetWindowLongPtr(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0; }

}  // namespace

bool TSkMDIWnd::FormSkinned() const { return FormSkinData && FormSkinData->Skinned(true); }

bool TSkMDIWnd::MaximizedChildActive() const {
  // A maximized child that isn't the active one doesn't count.
  const TForm* active = Form ? Form->ActiveMDIChild() : nullptr;
  return active && active->WindowState() == wsMaximized;
}

bool TSkMDIWnd::SkinHasMdiArea() const {
  const TSkinManager* manager = FormSkinData ? FormSkinData->GetSkinManager() : nullptr;
  return manager && manager->SectionIndexOf("MDIAREA") >= 0;
}

// The skin's own area look lies in the cache, also behind a plain frame.
bool TSkMDIWnd::PaintsFromCache() const { return FormSkinData->MustUseCache() || SkinHasMdiArea(); }

TRect TSkMDIWnd::ClientRectInForm() const {
  TRect client, form;
  // Both rectangles are in screen coordinates, and their difference is the place in the cache: a
  // client at (108, 150) in a form at (100, 100) starts at (8, 50).
  GetWindowRect(Handle, client);
  GetWindowRect(Form->Handle(), form);
  OffsetRect(client, -form.Left, -form.Top);
  return client;
}

void TSkMDIWnd::PaintMDIArea(HDC dc, bool forPrint) {
  if (!Form || !Provider || !FormSkinData) return;
  // While the form's painting is suspended, nothing is drawn here either.
  if (SendSkinCommand(Form->Handle(), scIsPaintingSuspended, 0) != 0) return;
  const TRect client = ClientRectInForm();
  if (!PaintsFromCache()) {
    FillDeviceRect(dc, Rect(0, 0, client.Width(), client.Height()), Provider->ClientColor());
    return;
  }
  // The cache paints itself again only when it is stale or missing.
  Provider->PaintNonClientCache();
  TBitmap* cache = FormSkinData->CacheBitmap();
  if (!cache) return;
  const int edge = HasClientEdge(Handle) ? ClientEdge : 0;
  // The source rectangle starts at the window's corner, edge included, while the dc starts at the
  // client area. Shifting by the edge puts the cache pixel 2 to the right and 2 below the corner
  // at (0, 0).
  TPoint to{-edge, -edge};
  if (forPrint) {
    const TSkScrollWnd* formBars = Provider->ScrollWnd.get();
    to = {Provider->ClientOffsetX() + edge, Provider->ClientOffsetY() + edge};
    if (formBars) {
      // A scrolled form has moved its client window, so the form's own scroll positions are taken
      // off: an offset of 30 with the bar at 20 prints at 10.
      to.X -= formBars->HorzBar.Info.nPos;
      to.Y -= formBars->VertBar.Info.nPos;
    }
  }
  BitBlt(dc, to.X, to.Y, client.Width(), client.Height(), cache->Canvas().Handle(), client.Left, client.Top,
         SRCCOPY);
}

void TSkMDIWnd::PaintMDIFrame(HDC dc) {
  // A cache must exist even for the plain fill. It isn't renewed here, unlike in PaintMDIArea.
  if (!FormSkinData || !Provider || !FormSkinData->CacheBitmap()) return;
  const TRect client = ClientRectInForm();
  if (PaintsFromCache()) {
    // The dc is the window's, so the edge starts at (0, 0) and needs no shift.
    BlitFrame(dc, 0, 0, client.Width(), client.Height(), FormSkinData->CacheBitmap()->Canvas().Handle(),
              client.Left, client.Top, ClientEdge);
  } else {
    FillDeviceFrame(dc, Rect(0, 0, client.Width(), client.Height()), ClientEdge, ClientEdge, ClientEdge, ClientEdge,
                    Provider->ClientColor());
  }
}

void TSkMDIWnd::RefreshMaximizedChild() {
  if (!Form || Form->MDIChildCount() == 0 || !MaximizedChildActive()) return;
  for (int i = 0; i < Form->ControlCount(); ++i) {
    TControl* control = Form->Controls(i);
    // Only skin panels lying directly on the form are refreshed; their children are not searched.
    if (!dynamic_cast<TSkinPanel*>(control)) continue;
    TBackdropQuery query;
    query.Rect = control->BoundsRect();
    query.Offset = control->BoundsRect().TopLeft();
    // Asks the frame to draw the background at once into the given dc, its own canvas, rather than
    // only describe it.
    query.DrawNow = true;
    query.DC = Form->Canvas().Handle();
    SendSkinCommand(Form->Handle(), scGetBackdrop, reinterpret_cast<LPARAM>(&query));
  }
}

// ---------------------------------------------------------------- window procedure

void TSkMDIWnd::AdapterWndProc(TMessage& message) {
  // A message finished in HandleBeforeBase reaches neither the base nor HandleAfterBase.
  if (Detached || HandleBeforeBase(message)) return;
  TSkBaseWnd::AdapterWndProc(message);
  HandleAfterBase(message);
}

bool TSkMDIWnd::HandleBeforeBase(TMessage& message) {
  switch (message.Msg) {
    case SM_SKINCMD:
      // Other skin commands go on to the base and are looked at again in HandleAfterBase.
      if (SubCommandOf(message.WParam) != scAdapterNotice || !Form) return false;
      message.Result = SendSkinCommand(Form->Handle(), scAdapterNotice, message.LParam);
      return true;
    case WM_PAINT:
      // A fading form shows its snapshot only.
      return AnimationRunning;
    case WM_ERASEBKGND:
      // Without a device context in WParam there is nothing to paint into, so the base handles the
      // message.
      if (!FormSkinned() || !message.WParam) return false;
      EraseBackground(message);
      return true;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
      // Only marks the cache; the move itself is still carried out by the base.
      FrameMoving();
      return false;
    case WM_NCPAINT:
      if (!FormSkinned()) return false;
      PaintNonClient(message);
      return true;
    case WM_MDITILE:
    case WM_MDICASCADE:
      ChildrenArranged(message);
      return true;
    case WM_PRINT:
      if (!FormSkinned() || !message.WParam) return false;
      Print(message);
      return true;
    default:
      return false;
  }
}

void TSkMDIWnd::EraseBackground(TMessage& message) {
  // A fading form shows its snapshot only.
  if (AnimationRunning) return;
  // Tells Windows that the background is done, so it doesn't erase it again.
  message.Result = 1;
  // The child hides the client area, but the panels over it still need their background.
  if (MaximizedChildActive()) return RefreshMaximizedChild();
  const TSavedDC saved(DcOf(message));
  PaintMDIArea(DcOf(message), false);
}

void TSkMDIWnd::FrameMoving() {
  if (!Provider || !SkinHasMdiArea()) return;
  // The client's area is part of the cached picture, so a new position or size makes that picture
  // wrong. SkinHasMdiArea has already made sure that FormSkinData isn't null.
  FormSkinData->CacheStale = true;
  Provider->TitleStale = true;
}

void TSkMDIWnd::PaintNonClient(TMessage& message) {
  message.Result = 1;
  if (MaximizedChildActive() || AnimationRunning) return;
  // A window dc reaches the edge and the bars, which a client dc would clip away; it must be
  // released after use.
  const HDC dc = GetWindowDC(Handle);
  PaintMDIFrame(dc);
  PaintScrollBars(*this, dc, -1);
  ReleaseDC(Handle, dc);
}

void TSkMDIWnd::ChildrenArranged(TMessage& message) {
  // The previous procedure is called directly and first: the steps below need the children in
  // their new places, and the caller's message isn't sent through the base again.
  message.Result = CallPrevWndProc(message.Msg, message.WParam, message.LParam);
  if (!Provider || !Form) return;
  if (FormSkinData) FormSkinData->CacheStale = true;
  Provider->TitleStale = true;
  // A skinned child's caption is the provider's, drawn without the system menu style.
  if (TForm* active = Form->ActiveMDIChild(); active && active->HandleAllocated()) {
    const HWND child = active->Handle();
    SetWindowLongPtr(child, GWL_STYLE, GetWindowLongPtr(child, GWL_STYLE) & ~LONG_PTR(WS_SYSMENU));
  }
  TSkinProvider::MdiRefresh();
  InvalidateRect(Handle, nullptr, true);
  // Without RDW_UPDATENOW this only marks the client, its frame and the children; they paint when
  // their paint messages arrive.
  RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
  if (Provider->SysMenu) Provider->SysMenu->UpdateItems();
}

void TSkMDIWnd::Print(TMessage& message) {
  message.Result = 0;
  if (MaximizedChildActive()) return;
  const TSavedDC saved(DcOf(message));
  PaintScrollBars(*this, DcOf(message), -1);
  PaintMDIArea(DcOf(message), true);
}

void TSkMDIWnd::HandleAfterBase(const TMessage& message) {
  switch (message.Msg) {
    case SM_SKINCMD:
      // Pairs with ScrollFinished, which must follow, or the client stays frozen.
      if (SubCommandOf(message.WParam) == scBeforeScroll) SendMessage(Handle, WM_SETREDRAW, 0, 0);
      if (SubCommandOf(message.WParam) == scAfterScroll) ScrollFinished(message);
      return;
    // The client measured its bars again: the emulated ones follow.
    case WM_MDICALCCHILDSCROLL:
    case WM_PARENTNOTIFY: {
      const auto style = GetWindowLongPtr(Handle, GWL_STYLE);
      // The style bits tell which bars the client wants after the base has run; they are taken
      // over before the scroll data is synchronised.
      VertBar.Shown = (style & WS_VSCROLL) != 0;
      HorzBar.Shown = (style & WS_HSCROLL) != 0;
      SyncScrollInfo(*this, true);
      return;
    }
    case WM_MDIREFRESHMENU:
      if (Provider) Provider->RefreshMainMenu();
      return;
    default:
      return;
  }
}

// Redrawing was frozen for the scroll; a thumb being dragged keeps the
// client as it is until the thumb is released.
void TSkMDIWnd::ScrollFinished(const TMessage& message) {
  // Has to come before RedrawWindow, which does nothing for a window whose redrawing is off. It
  // also runs during a thumb drag, so the freeze doesn't outlast the step.
  SendMessage(Handle, WM_SETREDRAW, 1, 0);
  if (LOWORD(message.LParam) == SB_THUMBTRACK) return;
  RedrawWindow(Handle, nullptr, nullptr, AfterScrollRedraw);
  SyncScrollInfo(*this, false);
  // An arrow held down keeps the mouse until it is released.
  if (!(GetCapture() == Handle && ScrollTracking.RepeatTimer != 0)) ReleaseCapture();
}
