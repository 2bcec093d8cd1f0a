/*
 * Carries skin commands between controls and windows, paints children and whole control trees into
 * device contexts, and fades a form in. Commands travel as SM_SKINCMD with a sub-command, sent to
 * a window or performed on a control that has none. The fade paints the form through
 * PaintControlTree and blends that picture with one of the screen in an overlay window. Its state
 * is process-wide, so only one fade can run at a time, and TFadeIn's destructor resets it.
 */
#include "skin/ControlRoutines.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "skin/OutputWindow.h"
#include "skin/SkinCommonData.h"
#include "skin/forms/SkinProvider.h"
#include "skin/paint/Backdrop.h"
#include "skin/paint/PixelRoutines.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/ToolBar.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/win/Clock.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/SysMetrics.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowRegion.h"

// True during a fade; RepaintChildren does nothing meanwhile.
bool AnimationRunning = false;
// The DC of the form's snapshot while PaintControlTree fills it, otherwise null.
HDC CaptureDC = nullptr;
// A picture already here when a fade starts is used instead of a new capture. Either way the fade
// deletes it at its end.
TBitmap* ScreenSnapshot = nullptr;
TOutputWindow* OverlayWindow = nullptr;
TSetWindowThemeProc SetWindowThemeProc = nullptr;

void LoadThemeLibrary() { SetWindowThemeProc = nullptr; }

LRESULT SendSkinCommand(HWND window, WORD subCommand, LPARAM lParam) {
  return SendMessage(window, SM_SKINCMD, SkinCommand(subCommand), lParam);
}

// A control without a window is called directly. A windowed one is reached through its handle;
// while it has none, or is being destroyed, the answer is 0.
LRESULT SendSkinCommandTo(TControl* control, WORD subCommand, LPARAM lParam) {
  auto* windowed = dynamic_cast<TWinControl*>(control);
  if (!windowed) return control->Perform(SM_SKINCMD, SkinCommand(subCommand), lParam);
  if (windowed->IsDestroying() || !windowed->HandleAllocated()) return 0;
  return SendSkinCommand(windowed->Handle(), subCommand, lParam);
}

LRESULT AskControl(TControl* control, WORD subCommand) { return SendSkinCommandTo(control, subCommand, 0); }

// Only exactly 1 is a yes; other non-zero answers are not.
bool WindowAnswersOne(HWND window, WORD subCommand) { return SendSkinCommand(window, subCommand, 0) == 1; }

// Goes down only through windows that do not answer as skinned. A skinned child gets the message
// itself, and its own children are not visited from here. The count is read again on each pass,
// since a handler may change the list.
void BroadcastToChildren(TWinControl* parent, TMessage& message) {
  for (int i = 0; i < parent->ControlCount() && !parent->Controls(i)->IsDestroying(); ++i) {
    TControl* child = parent->Controls(i);
    auto* windowed = dynamic_cast<TWinControl*>(child);
    if (!windowed || !windowed->HandleAllocated())
      child->Perform(message.Msg, message.WParam, message.LParam);
    else if (WindowAnswersOne(windowed->Handle(), scIsSkinnable))
      SendMessage(windowed->Handle(), message.Msg, message.WParam, message.LParam);
    else
      BroadcastToChildren(windowed, message);
  }
}

void BroadcastToChildWindows(HWND window, const TMessage& message) {
  EnumChildWindows(window, [&](HWND child) {
    // EnumChildWindows visits descendants of all depths; the parent test keeps the direct
    // children.
    if (GetParent(child) == window) SendMessage(child, message.Msg, message.WParam, message.LParam);
    return true;
  });
}

void RepaintChildren(TWinControl* parent) {
  if (AnimationRunning) return;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* windowed = dynamic_cast<TWinControl*>(parent->Controls(i));
    if (windowed && !windowed->IsDestroying() && windowed->HandleAllocated() && windowed->Showing())
      SendSkinCommand(windowed->Handle(), scResumePainting, 0);
  }
}

// Unlike BroadcastToChildWindows this has no parent test, so descendants at every depth are told
// to resume.
void RepaintChildWindows(HWND window) {
  EnumChildWindows(window, [](HWND child) {
    if (GetWindowLongPtr(child, GWL_STYLE) & WS_CHILD) SendSkinCommand(child, scResumePainting, 0);
    return true;
  });
}

// The control's address travels in lParam. Nothing is sent at design time or before the form has a
// window.
void AnnounceToParentForm(TControl* control) {
  if (control->ComponentState() & csDesigning) return;
  TForm* form = GetParentForm(control);
  if (form && form->HandleAllocated())
    SendSkinCommand(form->Handle(), scAdaptControl, reinterpret_cast<LPARAM>(control));
}

// Returns the colour of the control passed in, so a caller after the parent's colour passes the
// parent. Perform is used instead of a window message, so it also works before a handle exists.
TColor ParentColorOf(TControl* control) {
  if (!control) return clSkinKey;
  if (control->Perform(SM_SKINCMD, SkinCommand(scIsSkinnable), 0) == 1)
    return ColorToRGB(TColor(control->Perform(SM_SKINCMD, SkinCommand(scGetColor), clSkinKey)));
  return ColorToRGB(control->Color());
}

TColor WindowColorOf(HWND window) {
  if (!window) return clSkinKey;
  return ColorToRGB(TColor(SendSkinCommand(window, scGetColor, clSkinKey)));
}

// False while the control is being created, loaded or destroyed, and for a windowed control
// without a handle or any control without a parent.
bool ControlCanPaint(const TControl* control) {
  if (!control) return false;
  const auto* windowed = dynamic_cast<const TWinControl*>(control);
  if (windowed && !windowed->HandleAllocated()) return false;
  if ((control->ControlState & csCreating) || (control->ComponentState() & (csReading | csLoading | csDestroying)))
    return false;
  return control->Parent() != nullptr;
}

// Gives the client area relative to the window's own top-left corner, as drawing in a window DC
// needs. With the window at (100, 100), its client origin at (108, 131) on the screen and a client
// area of 400 by 300, the result is (8, 31) to (408, 331).
void ClientRectInWindow(HWND window, TRect& rect) {
  GetClientRect(window, rect);
  TRect windowRect;
  GetWindowRect(window, windowRect);
  TPoint origin{0, 0};
  ClientToScreen(window, origin);
  OffsetRect(rect, origin.X - windowRect.Left, origin.Y - windowRect.Top);
}

namespace {

template <class Owner>
Owner* FirstOwnerOf(TComponent* component) {
  // The search starts at the component's owner, so a form passed in does not find itself. The
  // nearest match wins; null gives null.
  for (TComponent* owner = component ? component->Owner() : nullptr; owner; owner = owner->Owner())
    if (auto* found = dynamic_cast<Owner*>(owner)) return found;
  return nullptr;
}

}  // namespace

TForm* OwnerForm(TComponent* component) { return FirstOwnerOf<TForm>(component); }

TFrame* OwnerFrame(TComponent* component) { return FirstOwnerOf<TFrame>(component); }

unsigned AlignmentTextFlags(const TControl& control, TAlignment alignment) {
  // Indexed by the alignment's ordinal, so the order must stay that of TAlignment.
  static constexpr unsigned horizontal[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  return control.DrawTextBiDiModeFlags(horizontal[alignment] | DT_VCENTER | DT_EXPANDTABS);
}

// Adds heights for top and bottom, widths for left and right; other alignments give 0. Two visible
// alTop children of 24 and 30 pixels give 54.
int AlignedChildrenSize(TWinControl* parent, TAlign align, bool withGraphic) {
  const bool vertical = align == alTop || align == alBottom;
  if (!vertical && align != alLeft && align != alRight) return 0;
  int size = 0;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    const TControl* child = parent->Controls(i);
    if (!child->Visible() || child->Align() != align) continue;
    if (!withGraphic && !dynamic_cast<const TWinControl*>(child)) continue;
    size += vertical ? child->Height() : child->Width();
  }
  return size;
}

void ReadCursorPos(TPoint& point) { GetCursorPos(point); }

void ReadWorkArea(TRect& rect) { SystemParametersInfo(SPI_GETWORKAREA, 0, &rect, 0); }

namespace {

bool Designing(const TComponent& component) { return (component.ComponentState() & csDesigning) != 0; }

// Tool buttons that are buttons are painted by their tool bar; separators and dividers are not.
bool PaintedByItsToolBar(const TControl& child) {
  const auto* button = dynamic_cast<const TToolButton*>(&child);
  return button && (button->Style() == tbsButton || button->Style() == tbsCheck || button->Style() == tbsDropDown);
}

TRect PlaceInDC(const TControl& child, TPoint offset) {
  TRect place = child.BoundsRect();
  OffsetRect(place, offset.X, offset.Y);
  return place;
}

// Picks the children that the parent has to paint: no window of their own, not empty, not left to
// a tool bar, and touching the clip of the DC. At design time hidden ones count too.
bool PaintsAsGraphicChild(HDC dc, TControl& child, TPoint offset) {
  return (child.Visible() || Designing(child)) && !dynamic_cast<TWinControl*>(&child) && child.Width() >= 1 &&
         child.Height() >= 1 && !(child.ControlStyle & csNoDesignVisible) && !child.IsDestroying() &&
         !PaintedByItsToolBar(child) && RectVisible(dc, PlaceInDC(child, offset));
}

// Fills each child's area of the off-screen DC with what lies behind it.
void PrefillChildAreas(HDC offscreen, const std::vector<TControl*>& children, const TBackdropQuery& backdrop) {
  for (TControl* child : children) {
    const TRect place = child->BoundsRect();
    if (child->ControlStyle & csOpaque)
      FillDeviceRect(offscreen, place, ParentColorOf(child));
    else if (backdrop.Kind == bkImage && backdrop.Bmp)
      BitBlt(offscreen, place.Left, place.Top, place.Width(), place.Height(), backdrop.Bmp->Canvas().Handle(),
             place.Left + backdrop.Offset.X, place.Top + backdrop.Offset.Y, SRCCOPY);
    else
      FillDeviceRect(offscreen, place, backdrop.Color);
  }
}

// The form's provider repaints an aligned child of an MDI frame first.
void RepaintOnMdiFrame(TWinControl& parent, TControl& child) {
  const auto* form = dynamic_cast<TForm*>(&parent);
  if (!form || form->FormStyle() != fsMDIForm || child.Align() == alNone) return;
  // The first command names the child being repainted, the second one, with 0, ends that state.
  SendSkinCommandTo(&parent, scChildRepainting, reinterpret_cast<LPARAM>(&child));
  child.Repaint();
  SendSkinCommandTo(&parent, scChildRepainting, 0);
}

bool WhollyInside(const TRect& inner, const TRect& outer) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right && inner.Bottom <= outer.Bottom;
}

void PaintChildOffscreen(HDC dc, HDC offscreen, const TWinControl& parent, TControl& child, TPoint offset) {
  // Origin and clip are changed below; without the restore the shifts would add up from child to
  // child.
  const int level = SaveDC(offscreen);
  TRect clipBox;
  GetClipBox(dc, &clipBox);
  // Tested against the clip of the target DC, since the off-screen one does not show what is cut
  // off on the screen.
  if (!WhollyInside(PlaceInDC(child, offset), clipBox)) SendSkinCommandTo(&child, scPartlyPainted, 0);
  // The child draws from (0, 0) and lands at its place in the parent: for a child at (40, 10), its
  // first pixel goes to (40, 10). The clip rectangle below is in these shifted coordinates, so it
  // must come after.
  OffsetWindowOrgEx(offscreen, -child.Left(), -child.Top(), nullptr);
  IntersectClipRect(offscreen, 0, 0, child.Width(), child.Height());
  // The flag is lent only to a child that lacks it, so that clearing it afterwards does not take
  // away the child's own.
  const bool paintCopy = (parent.ControlState & csPaintCopy) && !(child.ControlState & csPaintCopy);
  if (paintCopy) child.ControlState |= csPaintCopy;
  child.Perform(WM_PAINT, reinterpret_cast<WPARAM>(offscreen), 0);
  if (paintCopy) child.ControlState &= ~csPaintCopy;
  RestoreDC(offscreen, level);
}

}  // namespace

// Paints the children one after the other into a single bitmap of the parent's size, then copies
// each to the target, so that no half-painted state is seen.
void PaintGraphicChildren(HDC dc, TWinControl* parent, TPoint offset) {
  if (!(parent->Visible() || Designing(*parent)) || parent->ControlCount() == 0) return;
  TRect clipBox;
  if (GetClipBox(dc, &clipBox) == NULLREGION || IsRectEmpty(clipBox)) {
    SendSkinCommandTo(parent, scPartlyPainted, 0);
    return;
  }
  TBackdropQuery backdrop;
  AskBackdrop(backdrop, parent, false);
  std::vector<TControl*> children;
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (PaintsAsGraphicChild(dc, *parent->Controls(i), offset)) children.push_back(parent->Controls(i));
  // Left before any GDI object is made, so there is nothing to free.
  if (children.empty()) return;
  const HDC offscreen = CreateCompatibleDC(dc);
  const HBITMAP pixels = CreateCompatibleBitmap(dc, parent->Width(), parent->Height());
  SelectObject(offscreen, pixels);
  for (size_t i = 0; i < children.size(); ++i) {
    RepaintOnMdiFrame(*parent, *children[i]);
    // All areas are filled once, after the first frame repaint and before the first child is
    // drawn. Filling before each child would wipe out what an overlapping earlier sibling had
    // drawn.
    if (i == 0) PrefillChildAreas(offscreen, children, backdrop);
    PaintChildOffscreen(dc, offscreen, *parent, *children[i], offset);
  }
  // A child that left its top-left pixel magenta is transparent there: it is not copied.
  for (TControl* child : children)
    if (GetPixel(offscreen, child->Left(), child->Top()) != clSkinKey)
      BitBlt(dc, child->Left() + offset.X, child->Top() + offset.Y, child->Width(), child->Height(), offscreen,
             child->Left(), child->Top(), SRCCOPY);
  // The DC goes first: a bitmap still selected into a DC cannot be deleted.
  DeleteDC(offscreen);
  DeleteObject(pixels);
}

// On entry the DC's origin is the control's top-left corner. Clipping to the control's size before
// going down keeps descendants within all their ancestors.
void PaintControlTree(TBitmap& bmp, TControl* control) {
  if (!control->Visible()) return;
  const HDC dc = bmp.Canvas().Handle();
  const int level = SaveDC(dc);
  IntersectClipRect(dc, 0, 0, control->Width(), control->Height());
  auto* windowed = dynamic_cast<TWinControl*>(control);
  if (!windowed) {
    control->Perform(WM_PRINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, level);
    return;
  }
  auto paintAt = [&](TControl* child) {
    const int childLevel = SaveDC(dc);
    OffsetWindowOrgEx(dc, -child->Left(), -child->Top(), nullptr);
    PaintControlTree(bmp, child);
    RestoreDC(dc, childLevel);
  };
  if (auto* form = dynamic_cast<TForm*>(control); form && form->FormStyle() == fsMDIForm)
    for (int i = 0; i < form->MDIChildCount(); ++i) paintAt(form->MDIChildren(i));
  // A skinned window prints itself on WM_PRINT; others go through the toolkit's PaintTo.
  if (WindowAnswersOne(windowed->Handle(), scIsSkinnable))
    SendMessage(windowed->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(dc), 0);
  else
    windowed->PaintTo(dc, 0, 0);
  // Children have this control as their parent: each is moved to its place.
  for (int i = 0; i < windowed->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(windowed->Controls(i));
    // Only visible windowed children are visited; the shift made for one is undone before the
    // next.
    if (child && child->Visible()) paintAt(child);
  }
  RestoreDC(dc, level);
}

namespace {

// What a fade-in makes, freed however it ends; the process-wide values go back to their rest.
class TFadeIn {
public:
  explicit TFadeIn(TWinControl& form) : form_(form) {}
  ~TFadeIn() {
    // Released first, while the overlay whose handle it needs still exists.
    if (dc_) ReleaseDC(OverlayWindow->Handle(), dc_);
    // The exchange clears the global before the delete, so code running during the destruction
    // does not find a dying window.
    delete std::exchange(OverlayWindow, nullptr);
    delete std::exchange(ScreenSnapshot, nullptr);
    CaptureDC = nullptr;
    AnimationRunning = false;
  }
  TFadeIn(const TFadeIn&) = delete;
  TFadeIn& operator=(const TFadeIn&) = delete;

  void ShowOverlay();
  void SnapshotForm();
  void ShapeOverlayAsForm();
  void Fade(int time);
  void ShowForm();

private:
  void CaptureScreenUnderForm(const TRect& place);
  void Show(const TBitmap& picture);

  TWinControl& form_;
  std::unique_ptr<TBitmap> formSnapshot_;
  // The overlay's window DC, null until Fade takes it; Show must not be called earlier.
  HDC dc_ = nullptr;
};

void TFadeIn::CaptureScreenUnderForm(const TRect& place) {
  const CountedPtr<TGdiBitmap> screen = CaptureScreen(place);
  // Released into the process-wide pointer; the destructor deletes it.
  ScreenSnapshot = NewBitmap24(form_.Width(), form_.Height()).release();
  // The captured area and the form may differ in size, so only the part common to both is copied.
  const int width = std::min(screen->Width(), ScreenSnapshot->Width());
  std::vector<std::uint32_t> row(static_cast<size_t>(std::max(width, 0)));
  for (int y = 0; y < std::min(screen->Height(), ScreenSnapshot->Height()); ++y) {
    screen->FetchRow(y, 0, width, row.data());
    ScreenSnapshot->Handle()->StoreRow(y, 0, width, row.data());
  }
}

void TFadeIn::ShowOverlay() {
  if (OverlayWindow) return;
  TRect place;
  GetWindowRect(form_.Handle(), place);
  // Captured before the overlay appears, or the picture would contain it.
  if (!ScreenSnapshot) CaptureScreenUnderForm(place);
  OverlayWindow = new TOutputWindow(&form_);
  if (TWinControl* parent = form_.Parent()) {
    OverlayWindow->SetParent(parent);
    // Inside a parent the form's own coordinates are used; a top-level overlay takes the screen
    // rectangle instead.
    OverlayWindow->SetBounds(form_.Left(), form_.Top(), form_.Width(), form_.Height());
    // Just in front of the form among its siblings.
    const HWND inFront = GetWindow(form_.Handle(), GW_HWNDPREV);
    // Placed right behind the window that precedes the form, the overlay comes directly above the
    // form. With no such window it goes to the top.
    SetWindowPos(OverlayWindow->Handle(), inFront ? inFront : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(OverlayWindow->Handle(), SW_SHOWNA);
  } else {
    OverlayWindow->SetBounds(place.Left, place.Top, place.Width(), place.Height());
    SetWindowPos(OverlayWindow->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
}

void TFadeIn::SnapshotForm() {
  formSnapshot_ = NewBitmap24(form_.Width(), form_.Height());
  CaptureDC = formSnapshot_->Canvas().Handle();
  PaintControlTree(*formSnapshot_, &form_);
  CaptureDC = nullptr;
}

void TFadeIn::ShapeOverlayAsForm() {
  if (!dynamic_cast<TForm*>(&form_)) return;
  auto* provider = reinterpret_cast<TSkinProvider*>(SendSkinCommand(form_.Handle(), scGetProvider, 0));
  if (!provider) return;
  // Rebuilt first, so that the region read below is the form's present shape.
  provider->RebuildRegionAndCaches();
  const HRGN shape = CreateRectRgn(0, 0, 0, 0);
  // SetWindowRgn hands the region over to the system, so it is deleted here only when the form has
  // none to copy.
  if (GetWindowRgn(form_.Handle(), shape) != RGN_ERROR)
    SetWindowRgn(OverlayWindow->Handle(), shape, false);
  else
    DeleteObject(shape);
}

void TFadeIn::Show(const TBitmap& picture) {
  BitBlt(dc_, 0, 0, picture.Width(), picture.Height(), const_cast<TBitmap&>(picture).Canvas().Handle(), 0, 0,
         SRCCOPY);
  // Brings the frame to the screen now instead of with a later update.
  PresentNow(OverlayWindow->Handle());
}

// Steps of 8 ms from the screen (level 255) toward the form.
void TFadeIn::Fade(int time) {
  // Taken before the early return, because ShowForm draws through it even when there is no fade.
  dc_ = GetWindowDC(OverlayWindow->Handle());
  // Below 8 ms there would be no step, and the division below would be by zero.
  if (time <= 7) return;
  const auto work = NewBitmap32(form_.Width(), form_.Height());
  const int steps = time >> 3;
  // For 100 ms: 12 steps of 21, so 13 frames run from level 255 down to 3 with 96 ms of sleep. The
  // rounding leaves a small rest, which ShowForm removes by showing the form's exact picture.
  const int step = 255 / steps;
  int level = 255;
  for (int i = 0; i <= steps; ++i) {
    if (i > 0) Sleep(8);
    MergeByMask(work.get(), ScreenSnapshot, formSnapshot_.get(), nullptr, std::max(level, 0));
    Show(*work);
    level -= step;
  }
}

void TFadeIn::ShowForm() {
  Show(*formSnapshot_);
  // Cleared before the redraw, or RepaintChildren would still return at once and the children
  // would stay unpainted.
  AnimationRunning = false;
  SendMessage(form_.Handle(), WM_SETREDRAW, 1, 0);
  // The form is drawn in full, at once, while the overlay still covers it; hiding the overlay
  // afterwards uncovers a finished form.
  RedrawWindow(form_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  const bool layered =
      dynamic_cast<TForm*>(&form_) && (GetWindowLongPtr(form_.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  // For a layered form the overlay is not hidden here; it goes when the destructor deletes it.
  if (!layered)
    SetWindowPos(OverlayWindow->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_HIDEWINDOW |
                     SWP_NOCOPYBITS);
}

}  // namespace

// The order matters: the overlay must exist before it is shaped or drawn on, and the form's
// snapshot before the fade blends it. Time is in milliseconds. However the function is left, the
// destructor clears the flag and frees the pictures.
void AnimateFormShow(TWinControl* form, int time) {
  AnimationRunning = true;
  TFadeIn fade(*form);
  fade.ShowOverlay();
  fade.SnapshotForm();
  fade.ShapeOverlayAsForm();
  fade.Fade(time);
  fade.ShowForm();
}
