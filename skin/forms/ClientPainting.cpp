// The client area of a skinned form: its background copied from the skin
// data's cache of the whole window (or one plain colour), the graphic
// controls painted over it, the form's WM_PAINT, WM_ERASEBKGND and
// WM_PRINT, and the emulated scroll bars of a form that scrolls.

#include <algorithm>

#include "skin/ControlRoutines.h"
#include "skin/SkinCommonData.h"
#include "skin/adapters/AdapterPainting.h"
#include "skin/adapters/SkScrollWnd.h"
#include "skin/forms/SkinProvider.h"
#include "skin/menus/SkinableMenus.h"
#include "skin/paint/Backdrop.h"
#include "skin/paint/FrameRoutines.h"
#include "skin/paint/SavedDC.h"
#include "skin/paint/PixelRoutines.h"
#include "skin/skins/SkinManager.h"
#include "toolkit/controls/ControlCanvas.h"
#include "toolkit/controls/Form.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"

namespace {

// The toolkit's forms have no inner border inside their frame.
constexpr int FormBorderWidth = 0;

// WM_ERASEBKGND and WM_PRINT bring their device context in WParam. For WM_PAINT it can be null,
// which PaintClient checks before it uses the result.
HDC DcOf(const TMessage& message) { return reinterpret_cast<HDC>(message.WParam); }

bool ChildOfMdiFrame(const TForm* form) { return form->FormStyle() == fsMDIChild; }

// Null while MdiMainProvider is unset; ActiveChildMaximized and CutChildCache both accept a null
// frame.
TForm* MdiFrameForm() { return MdiMainProvider ? MdiMainProvider->HostForm() : nullptr; }

bool ActiveChildMaximized(const TForm* frame) {
  const TForm* active = frame ? frame->ActiveMDIChild() : nullptr;
  return active && active->WindowState() == wsMaximized;
}

// An MDI child lying under the frame's maximized active child: nothing of it shows.
bool CoveredByMaximizedChild(const TForm* form) {
  if (!ChildOfMdiFrame(form)) return false;
  const TForm* frame = MdiFrameForm();
  // A null frame makes the first test false, so the second one never dereferences it.
  return ActiveChildMaximized(frame) && frame->ActiveMDIChild() != form;
}

// Only compares addresses, so a control that is no longer among the form's children is never
// dereferenced; the caller gets null and paints nothing.
TControl* FindChild(const TForm& form, const TControl* child) {
  for (int i = 0; i < form.ControlCount(); ++i)
    if (form.Controls(i) == child) return form.Controls(i);
  return nullptr;
}

}  // namespace

// An unskinned form, or one with its own custom colour, keeps the form's colour. Otherwise the
// skin section decides, with HotColor while the form has its active look and Color while it does
// not.
TColor TSkinProvider::ClientColor() const {
  const TSkinCommonData& data = SkinData();
  if (!Skinned() || data.CustomColor()) return ColorToRGB(hostForm_->Color());
  const TSkinGeneralData& section = data.GetSkinManager()->Section(data.SectionIndex);
  return ActiveLook ? section.HotColor : section.Color;
}

// Takes one of three ways: a plain fill, a single child painted alone, or a copy from the cached
// window image. The first and last go on to repaint the children when withControls is set.
void TSkinProvider::PaintClientArea(TDeviceContext* dc, bool withControls) {
  TSkinCommonData& data = SkinData();
  if (data.StateFlags & sfPlainBackground) {
    FillDeviceRect(dc, hostForm_->ClientRect(), ClientColor());
  } else if (data.RepaintingChild) {
    // Only the one child was asked for, so the other children are not repainted and the adapter is
    // not told to resume.
    PaintChildAlone(dc, data.RepaintingChild);
    return;
  } else {
    // The cache paints itself again only when stale.
    if (!data.CacheFrozen) PaintNonClientCache();
    // An MDI frame gets no background here; PaintMessage paints its graphic controls separately.
    if (!IsMdiFrame()) {
      // The cache holds the whole window, frame included, so the client area starts inside it:
      // with a frame 4 wide and a client offset of 26, the copy starts at (4, 26).
      const TRect source = Bounds(FrameWidth() + FormBorderWidth, ClientOffsetY(), 0, 0);
      CopyCacheToDC(hostForm_, data, source, 0, 0, false, dc, Rect(0, 0, hostForm_->Width(), hostForm_->Height()));
      PaintGraphicChildren(dc, hostForm_, TPoint{0, 0});
    }
  }
  if (!withControls) return;
  RepaintChildren(hostForm_);
  SendToAdapter(TMessage{SM_SKINCMD, SkinCommand(scResumePainting), 0, 0});
}

// A child asked to be painted alone over the form's background: an opaque
// one paints itself, any other over the cache's pixels under it.
void TSkinProvider::PaintChildAlone(TDeviceContext* dc, TControl* wanted) {
  TControl* child = FindChild(*hostForm_, wanted);
  if (!child) return;
  // The paint-copy state is passed on to the child for this one painting and taken off again at
  // the end.
  if (hostForm_->ControlState & csPaintCopy) child->ControlState |= csPaintCopy;
  {
    const TSavedDC saved(dc);
    // Moves the origin so that the child's (0, 0) falls on its place in the form; the clip
    // rectangle below is then in the child's own coordinates.
    OffsetWindowOrgEx(dc, -child->Left(), -child->Top(), nullptr);
    IntersectClipRect(dc, 0, 0, child->Width(), child->Height());
    if (child->ControlStyle & csOpaque) {
      child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    } else {
      // The child paints over a copy of the background in a bitmap, and the result reaches dc in
      // one copy. The cache is read at the child's place plus the client offset, because the cache
      // starts at the window's corner.
      const std::unique_ptr<TBitmap> under = NewBitmap24(child->Width(), child->Height());
      const HDC underDC = under->Canvas().Handle();
      if (TBitmap* cache = SkinData().CacheBitmap())
        BitBlt(underDC, 0, 0, child->Width(), child->Height(), cache->Canvas().Handle(),
               child->Left() + ClientOffsetX(), child->Top() + ClientOffsetY(), SRCCOPY);
      child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(underDC), 0);
      BitBlt(dc, 0, 0, child->Width(), child->Height(), underDC, 0, 0, SRCCOPY);
    }
  }
  child->ControlState &= ~csPaintCopy;
}

// Paints the client area for an erase in two passes: first the background with the graphic
// controls' rectangles clipped out, then those controls, once the saved context has dropped that
// clipping.
void TSkinProvider::EraseClient(TDeviceContext* given) {
  const TAdapterDC dc(hostForm_->Handle(), reinterpret_cast<WPARAM>(given));
  SkinData().SetPaintSuspended(false);
  if (ShowAnimationActive || FormGoing() || CoveredByMaximizedChild(hostForm_)) return;
  {
    const TSavedDC saved(dc.Handle());
    ExcludeGraphicChildren(dc.Handle(), hostForm_, 0, 0);
    PaintClientArea(dc.Handle(), true);
    if (GripShown()) {
      // The grip is placed in window coordinates.
      OffsetWindowOrgEx(dc.Handle(), ClientOffsetX(), ClientOffsetY(), nullptr);
      PaintGrip(dc.Handle());
    }
  }
  PaintGraphicChildren(dc.Handle(), hostForm_, TPoint{0, 0});
}

// Serves both a normal WM_PAINT and one sent with a device context of its own. While an animation
// runs, only the latter is painted, and without BeginPaint and EndPaint.
void TSkinProvider::PaintClient(TMessage& message) {
  const bool animating = AnimationRunning;
  if (animating && message.WParam == 0) return;
  PAINTSTRUCT paint;
  HDC dc = animating ? nullptr : BeginPaint(hostForm_->Handle(), paint);
  // A context given by the sender replaces the one from BeginPaint, which still has to be called
  // to validate the window.
  if (message.WParam) dc = DcOf(message);
  TCanvas& canvas = hostForm_->Canvas();
  // Shared by the normal and the exception path, so that the canvas lock and BeginPaint are always
  // paired with their release.
  const auto finish = [&] {
    canvas.Unlock();
    if (!animating) EndPaint(hostForm_->Handle(), paint);
  };
  canvas.Lock();
  try {
    SkinData().SetPaintSuspended(false);
    const bool skip = ShowAnimationActive || FormGoing() || CoveredByMaximizedChild(hostForm_);
    static_cast<TControlCanvas&>(canvas).PaintWith(dc, [&] {
      const TSavedDC saved(dc);
      if (!skip) PaintClientArea(dc, true);
    });
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// With a cache the whole client area is painted here. Without one the painting is left to the
// erase, and this method only triggers it and validates the window.
void TSkinProvider::PaintMessage(TMessage& message) {
  const HWND window = hostForm_->Handle();
  const bool showing = hostForm_->Showing();
  if (SkinData().MustUseCache()) {
    // Toolkit forms have no alpha blending, so a hidden one has nothing to pass on.
    if (showing) {
      PaintClient(message);
      if (MaximizeNewChild) {
        MaximizeNewChild = false;
        if (ChildOfMdiFrame(hostForm_)) SendMessage(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      }
      // PaintClientArea leaves out a frame's graphic controls when it works from the cache, so
      // they are painted here.
      if (IsMdiFrame()) {
        const TAdapterDC dc(window, message.WParam);
        PaintGraphicChildren(dc.Handle(), hostForm_, TPoint{0, 0});
      }
      message.Result = 0;
    }
  } else if (showing) {
    // The erase the invalidation asks for paints the background now.
    if (!IsDestroying()) InvalidateRect(window, nullptr, true);
    PAINTSTRUCT paint;
    // BeginPaint sends the WM_ERASEBKGND that leads to EraseClient; nothing is drawn between it
    // and EndPaint.
    BeginPaint(window, paint);
    EndPaint(window, paint);
    message.Result = 0;
  } else {
    SavedWindowProc(message);
  }
  if (!AnimationRunning && hostForm_->OnPaint) hostForm_->OnPaint(hostForm_);
}

void TSkinProvider::EraseBackgroundMessage(TMessage& message) {
  if (!hostForm_->Showing()) return SavedWindowProc(message);
  // A nonzero result tells the system that the background is done, so it does not fill it again.
  message.Result = 1;
  // With a cache WM_PAINT draws the background, so erasing as well would only flicker. An MDI
  // frame with a maximized child is the exception and goes on.
  if (SkinData().MustUseCache() && !(IsMdiFrame() && ActiveChildMaximized(hostForm_))) return;
  EraseClient(DcOf(message));
  const bool child = ChildOfMdiFrame(hostForm_);
  if (MaximizeNewChild) {
    MaximizeNewChild = false;
    if (child) ActiveChildProvider = this;
  }
  if (child) CutChildCache();
}

// A child wholly inside its frame's client area keeps only its caption
// part cached, which is all that shows of it maximized.
void TSkinProvider::CutChildCache() {
  TBitmap* cache = SkinData().CacheBitmap();
  const TForm* frame = MdiFrameForm();
  if (!cache || !frame) return;
  const TRect client = frame->ClientRect();
  const TRect bounds = hostForm_->BoundsRect();
  const auto inside = [&](int x, int y) {
    return x >= client.Left && x < client.Right && y >= client.Top && y < client.Bottom;
  };
  if (!inside(bounds.Left, bounds.Top) || !inside(bounds.Right, bounds.Bottom)) return;
  // The caption, the menu rows and one row more: a title of 22, a frame of 4 and no menu keep 27
  // rows. The minimum below prevents a shorter cache from growing.
  const int kept = TitleHeight() + FrameHeight() + MenuRows() * MenuBarHeight() + 1;
  cache->SetHeight(std::min(cache->Height(), kept));
  // The rows cut off are gone, so the next use has to paint the cache again; PaintFrameIntoCache
  // gives it back its full height.
  SkinData().CacheStale = true;
}

// Draws the window into the caller's context from the outside in: frame, client area, the MDI
// client's own print, then the form's OnPaint handler.
void TSkinProvider::PrintMessage(TMessage& message) {
  const bool settingUp = (ComponentState() & csLoading) || (hostForm_->ControlState & csCreating);
  if (!hostForm_->Visible() || settingUp || FormGoing() || CoveredByMaximizedChild(hostForm_)) return;
  if (!MenuItemsRefreshed) {
    MenuItemsRefreshed = true;
    RefreshMainMenu();
  }
  const HDC dc = DcOf(message);
  if (!dc) return;
  SkinData().SetPaintSuspended(false);
  // The caller's device context comes back as it was given.
  const TSavedDC saved(dc);
  if (HasFrame() || !HasSizingFrame())
    CopyCacheToWindow(dc);
  else
    CopyEdgeBands(dc);
  // From here on (0, 0) is the client area's corner, so the frame has to be copied before this
  // line.
  OffsetWindowOrgEx(dc, -ClientOffsetX(), -ClientOffsetY(), nullptr);
  const TRect client = hostForm_->ClientRect();
  IntersectClipRect(dc, 0, 0, client.Width(), client.Height());
  if (SkinData().StateFlags & sfPlainBackground) {
    {
      // The clipping around the graphic controls must end before they are painted, hence the inner
      // save.
      const TSavedDC plain(dc);
      ExcludeGraphicChildren(dc, hostForm_, 0, 0);
      PaintClientArea(dc, true);
    }
    if (!IsMdiFrame()) PaintGraphicChildren(dc, hostForm_, TPoint{0, 0});
  } else {
    PaintClientArea(dc, true);
  }
  if (IsMdiFrame()) SendMessage(hostForm_->ClientHandle(), WM_PRINT, message.WParam, message.LParam);
  if (hostForm_->OnPaint)
    static_cast<TControlCanvas&>(hostForm_->Canvas()).PaintWith(dc, [&] { hostForm_->OnPaint(hostForm_); });
}

// Does nothing without a window handle or for a form that does not scroll by itself.
void TSkinProvider::SetupScrollBars() {
  if (FormGoing() || !hostForm_ || !hostForm_->HandleAllocated() || !hostForm_->AutoScroll()) return;
  KeepScrollAdapter(hostForm_->Handle(), SkinData(), Skinned(), ScrollWnd);
}
