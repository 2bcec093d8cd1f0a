/*
 * Keeps track of what each window still has to paint and hands out the device contexts that draw
 * into window surfaces. Invalidation ends up in the window's record; FindWindowToPaint turns it
 * into WM_PAINT, BeginPaint takes it over and clears it, and EndPaint releases the context, which
 * shows the result through the window's host. The open contexts and the count of validations are
 * shared by all windows. Messages sent along the way may destroy a window, so records are looked
 * up again by handle after them. The last functions compose finished surfaces into images and work
 * out which part of a window is uncovered.
 */
#include "toolkit/win/Paint.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/gdi/Color.h"
#include "toolkit/gdi/Gdi.h"
#include "toolkit/gdi/GdiBitmap.h"
#include "toolkit/gdi/GdiObject.h"
#include "toolkit/gdi/Region.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowRecord.h"

namespace {

// A device context handed out by GetDC, GetWindowDC, GetDCEx or BeginPaint;
// Origin: its device (0, 0) in window coordinates.
struct TWindowDC {
  // The window the context was handed out for, which is what WindowFromDC answers.
  HWND Window;
  std::unique_ptr<TDeviceContext> DC;
  TPoint Origin;
};
std::vector<TWindowDC>& WindowDCs() {
  static std::vector<TWindowDC> dcs;
  return dcs;
}

// Gives the end of the list for a context that was not handed out here or has been released
// already.
std::vector<TWindowDC>::iterator FindWindowDC(HDC dc) {
  auto& dcs = WindowDCs();
  return std::find_if(dcs.begin(), dcs.end(), [dc](const TWindowDC& entry) { return entry.DC.get() == dc; });
}

// Counts validations, so a WM_PAINT handler that validates nothing is noticed.
uint64_t Validations = 0;

TRect ClientArea(const TWindowRecord& record) { return {0, 0, record.Client.Width(), record.Client.Height()}; }
TRect WindowArea(const TWindowRecord& record) { return {0, 0, record.Width(), record.Height()}; }

bool CanPaint(const TWindowRecord& record) { return record.RedrawEnabled && IsWindowVisible(record.Handle); }

// Takes window coordinates and cuts them to the window; an area wholly outside it, or a record
// without a host, presents nothing.
void Present(const TWindowRecord& record, TRect windowRect) {
  if (record.Host && IntersectRect(windowRect, windowRect, WindowArea(record))) record.Host->Present(windowRect);
}

// Asks the desktop to show the window again once it has been painted.
void RequestPaint(const TWindowRecord& record) {
  if (CanPaint(record)) Present(record, WindowArea(record));
}

// The one place where window contexts are made. visible comes in the context's own coordinates,
// while shape and shared places are kept in window coordinates, so both are shifted by -origin
// first: with origin (4, 23), window point (10, 30) becomes (6, 7).
HDC HandOut(HWND window, TWindowRecord& record, TPoint origin, TRegion visible) {
  // Only the window's shape is shown: drawing stays inside it (origin is in
  // window coordinates). The desktop overlay's shape is what was drawn.
  if (record.Shape && !IsDesktopOverlay(window)) {
    TRegion shape = *record.Shape;
    shape.Offset(-origin.X, -origin.Y);
    visible = TRegion::Combine(visible, shape, RGN_AND);
  }
  // The places of children sharing the surface are theirs.
  TRegion sharing = SharingChildrenArea(record);
  if (!sharing.IsEmpty()) {
    sharing.Offset(-origin.X, -origin.Y);
    visible = TRegion::Combine(visible, sharing, RGN_DIFF);
  }
  // The surface may belong to several windows, so its offset for this one is added: a window at
  // (50, 40) of the surface with its client area at (2, 2) draws from (52, 42).
  const TWindowPixels pixels = PixelsOf(record);
  auto dc = std::make_unique<TDeviceContext>(
      pixels.Surface, TPoint{pixels.Origin.X + origin.X, pixels.Origin.Y + origin.Y}, std::move(visible));
  const HDC handle = dc.get();
  // The list owns the context. The handle is the address of the object on the heap, so it stays
  // valid when the vector grows and moves its entries.
  WindowDCs().push_back({window, std::move(dc), origin});
  return handle;
}

HDC ClientDC(HWND window, TWindowRecord& record, TRegion visible) {
  return HandOut(window, record, record.Client.TopLeft(), std::move(visible));
}

// Leaves FrameInvalid alone; the frame is settled separately by PaintFrameNow or UpdateWindow.
void Validate(TWindowRecord& record) {
  record.Invalid = {};
  record.EraseNeeded = record.InternalPaint = false;
  ++Validations;
}

// Erases through WM_ERASEBKGND; answers whether the handler erased.
bool SendErase(HWND window, TWindowRecord& record, HDC dc) {
  // Cleared before the message goes out, so that painting from within the handler does not erase a
  // second time.
  record.EraseNeeded = false;
  return SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0;
}

void PaintFrameNow(HWND window, TWindowRecord& record) {
  if (!record.FrameInvalid) return;
  // Cleared first for the same reason as in SendErase. The wParam of 1 asks for the whole frame.
  record.FrameInvalid = false;
  SendMessage(window, WM_NCPAINT, 1, 0);
}

// Paints the frame and the background ahead of WM_PAINT. The invalid region is left as it is, so
// the client area still gets painted later.
void EraseNow(HWND window) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  PaintFrameNow(window, *record);
  if (!(record = FindWindowRecord(window)) || !record->EraseNeeded) return;
  const HDC dc = ClientDC(window, *record, record->Invalid);
  SendErase(window, *record, dc);
  ReleaseDC(window, dc);
}

// Applies RedrawWindow's invalidation and validation flags to one window.
void ApplyRedrawFlags(TWindowRecord& record, const TRegion& area, UINT flags) {
  if (flags & RDW_INVALIDATE) {
    record.Invalid = TRegion::Combine(record.Invalid, area, RGN_OR);
    // Callers may pass areas reaching past the client area. Without the cut the record could stay
    // invalid in places no painting covers.
    record.Invalid.Intersect(ClientArea(record));
    if (flags & RDW_ERASE) record.EraseNeeded = true;
    if (flags & RDW_FRAME) record.FrameInvalid = true;
  }
  if (flags & RDW_INTERNALPAINT) record.InternalPaint = true;
  // Comes after the invalidation, so when both flags are given the area ends up valid.
  if (flags & RDW_VALIDATE) {
    record.Invalid = TRegion::Combine(record.Invalid, area, RGN_DIFF);
    if (flags & RDW_NOERASE) record.EraseNeeded = false;
    if (flags & RDW_NOFRAME) record.FrameInvalid = false;
    // Counts even when the area was valid already: what UpdateWindow wants to know is whether the
    // handler validated at all.
    ++Validations;
  }
  if (flags & RDW_NOINTERNALPAINT) record.InternalPaint = false;
  // With nothing left to paint there is nothing to erase either.
  if (record.Invalid.IsEmpty()) record.EraseNeeded = false;
  RequestPaint(record);
}

void RedrawTree(HWND window, const TRegion& area, UINT flags) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record) return;
  ApplyRedrawFlags(*record, area, flags);
  if (!(flags & RDW_ALLCHILDREN)) return;
  const TPoint origin = ClientOrigin(*record);
  for (HWND child : std::vector<HWND>(record->Children)) {
    const TWindowRecord* childRecord = FindWindowRecord(child);
    TRegion childArea = area;
    const TPoint childOrigin = ClientOrigin(*childRecord);
    // The area moves from this window's client coordinates to the child's: with origins (100, 100)
    // and (130, 120), point (40, 25) becomes (10, 5). Parts outside the child drop out in
    // ApplyRedrawFlags.
    childArea.Offset(origin.X - childOrigin.X, origin.Y - childOrigin.Y);
    RedrawTree(child, childArea, flags);
  }
}

// Parents go before their children. Painting includes erasing, so RDW_UPDATENOW makes RDW_ERASENOW
// redundant.
void UpdateNow(HWND window, UINT flags) {
  if (flags & RDW_UPDATENOW)
    UpdateWindow(window);
  else if (flags & RDW_ERASENOW)
    EraseNow(window);
  if (!(flags & RDW_ALLCHILDREN)) return;
  // The list is copied because a handler may create or destroy children while it is walked; a
  // child that is gone by its turn is skipped by the lookups.
  if (const TWindowRecord* record = FindWindowRecord(window))
    for (HWND child : std::vector<HWND>(record->Children)) UpdateNow(child, flags);
}

void MoveChildren(TWindowRecord& record, int dx, int dy) {
  // SetWindowPos may run handlers that change the list, hence the copy and the lookup of each
  // child.
  for (HWND child : std::vector<HWND>(record.Children))
    if (const TWindowRecord* childRecord = FindWindowRecord(child))
      SetWindowPos(child, nullptr, childRecord->Bounds.Left + dx, childRecord->Bounds.Top + dy, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Draws the window at `at` of the target, within clip (target coordinates);
// its children show only inside its client area, as on the desktop.
void Compose(HWND window, TGdiBitmap& target, TPoint at, const TRect& clip) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record || !(record->Style & WS_VISIBLE)) return;
  TRect shown;
  if (!IntersectRect(shown, Bounds(at.X, at.Y, record->Width(), record->Height()), clip)) return;
  const TWindowPixels pixels = PixelsOf(*record);
  // The source starts where the visible part does: a window placed at X = -5 of the target is
  // copied from its column 5 on.
  CopyPixels(*pixels.Surface,
             Bounds(pixels.Origin.X + shown.Left - at.X, pixels.Origin.Y + shown.Top - at.Y, shown.Width(), shown.Height()),
             target, shown.TopLeft());
  const TPoint client{at.X + record->Client.Left, at.Y + record->Client.Top};
  TRect childClip;
  // childClip lies within shown, so at each level of nesting the clip can just get smaller.
  if (!IntersectRect(childClip, Bounds(client.X, client.Y, record->Client.Width(), record->Client.Height()), shown)) return;
  const std::vector<HWND> children = record->Children;
  // The list has the frontmost child first; going backwards lets those in front cover the ones
  // behind.
  for (auto child = children.rbegin(); child != children.rend(); ++child)
    if (const TWindowRecord* childRecord = FindWindowRecord(*child))
      Compose(*child, target, {client.X + childRecord->Bounds.Left, client.Y + childRecord->Bounds.Top}, childClip);
}

}  // namespace

// Marks client area, background and frame of this one window; its children keep their state.
void InvalidateWholeWindow(TWindowRecord& record) {
  record.Invalid = TRegion(ClientArea(record));
  record.EraseNeeded = true;
  record.FrameInvalid = true;
  RequestPaint(record);
}

// Nothing is marked as painted here, so the same window is found again until its handler validates
// it. A filter matches that very window and not its children.
bool FindWindowToPaint(MSG& message, HWND filter) {
  for (HWND window : ThreadWindows())
    if (const TWindowRecord* record = FindWindowRecord(window);
        (!filter || window == filter) && record->NeedsPaint() && CanPaint(*record)) {
      message = {window, WM_PAINT, 0, 0, GetMessageTime(), {}};
      return true;
    }
  return false;
}

HDC BeginPaint(HWND window, PAINTSTRUCT& paint) {
  paint = {};
  TWindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  // The frame is painted first, and its handler may destroy the window, hence the second lookup.
  PaintFrameNow(window, *record);
  if (!(record = FindWindowRecord(window))) return nullptr;
  // Region and erase flag are read before Validate clears them. Validating before WM_ERASEBKGND is
  // sent lets anything the handler invalidates stay pending for the next WM_PAINT.
  const TRegion region = record->Invalid;
  const bool erase = record->EraseNeeded;
  Validate(*record);
  paint.rcPaint = region.Bounds();
  paint.hdc = ClientDC(window, *record, region);
  // Tells the caller to erase by itself: true when erasing was due and the handler answered 0.
  paint.fErase = erase && !SendErase(window, *record, paint.hdc);
  return paint.hdc;
}

// BeginPaint has validated already; what remains is to release the context, which also presents
// what was drawn.
bool EndPaint(HWND window, const PAINTSTRUCT& paint) { return ReleaseDC(window, paint.hdc) != 0; }

bool InvalidateRect(HWND window, const TRect* rect, bool erase) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  return RedrawWindow(window, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

// A null region stands for the whole client area, as RedrawWindow takes it.
bool InvalidateRgn(HWND window, HRGN region, bool erase) {
  return RedrawWindow(window, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

bool ValidateRect(HWND window, const TRect* rect) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  // Without a rectangle a pending erase and internal paint request are dropped too; with one, just
  // that area is taken out of the invalid region.
  if (!rect) {
    Validate(*record);
    return true;
  }
  return RedrawWindow(window, rect, nullptr, RDW_VALIDATE);
}

bool GetUpdateRect(HWND window, TRect* rect, bool erase) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  if (rect) *rect = record->Invalid.Bounds();
  const bool invalid = !record->Invalid.IsEmpty();
  // Erasing may destroy the window, and its record with it.
  if (erase) EraseNow(window);
  return invalid;
}

int GetUpdateRgn(HWND window, HRGN region, bool erase) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record || !region) return RGN_ERROR;
  // Copied before erasing, so the answer describes the state at the call even if a handler changes
  // it or destroys the window.
  region->Region = record->Invalid;
  if (erase) EraseNow(window);
  return region->Region.Complexity();
}

bool UpdateWindow(HWND window) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  // Having nothing to paint, or being hidden or locked against redrawing, is still a success; the
  // invalid region is kept for later.
  if (!record->NeedsPaint() || !CanPaint(*record)) return true;
  const uint64_t before = Validations;
  SendMessage(window, WM_PAINT, 0, 0);
  // A handler that validated nothing would be asked again and again.
  if (TWindowRecord* painted = FindWindowRecord(window); painted && Validations == before) {
    Validate(*painted);
    // Validate does not touch the frame flag, and if it stayed set the window would keep asking to
    // be painted.
    painted->FrameInvalid = false;
  }
  return true;
}

bool RedrawWindow(HWND window, const TRect* rect, HRGN region, UINT flags) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return false;
  // A region takes precedence over a rectangle; with neither, the whole client area is meant.
  TRegion area = region ? region->Region : TRegion(rect ? *rect : ClientArea(*record));
  RedrawTree(window, area, flags);
  // Runs after the entire tree has been marked, so handlers that paint now see the final state of
  // their children.
  UpdateNow(window, flags);
  return true;
}

// Covers the whole client area and not just its invalid part, and leaves the validation state
// alone.
HDC GetDC(HWND window) {
  TWindowRecord* record = FindWindowRecord(window);
  return record ? ClientDC(window, *record, TRegion(ClientArea(*record))) : nullptr;
}

HDC GetWindowDC(HWND window) {
  TWindowRecord* record = FindWindowRecord(window);
  if (record && IsDesktopOverlay(window)) DesktopDCTaken(*record);
  return record ? HandOut(window, *record, {0, 0}, TRegion(WindowArea(*record))) : nullptr;
}

HDC GetDCEx(HWND window, HRGN region, DWORD flags) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  const bool whole = (flags & DCX_WINDOW) != 0;
  const TPoint origin = whole ? TPoint{0, 0} : record->Client.TopLeft();
  TRegion visible(whole ? WindowArea(*record) : ClientArea(*record));
  if (region && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
    TRegion limit = region->Region;
    const TRect screen = ScreenBounds(*record);
    // The region comes in screen coordinates and is moved to the context's: with the window at
    // (100, 50) and its client area at (4, 23), screen point (120, 90) becomes (16, 17).
    limit.Offset(-screen.Left - origin.X, -screen.Top - origin.Y);
    visible = TRegion::Combine(visible, limit, (flags & DCX_INTERSECTRGN) ? RGN_AND : RGN_DIFF);
  }
  if (flags & DCX_VALIDATE) Validate(*record);
  return HandOut(window, *record, origin, std::move(visible));
}

HWND WindowFromDC(HDC dc) {
  const auto found = FindWindowDC(dc);
  return found == WindowDCs().end() ? nullptr : found->Window;
}

int ReleaseDC(HWND window, HDC dc) {
  const auto found = FindWindowDC(dc);
  if (found == WindowDCs().end()) return 0;
  // Moved out of the list before the entry is erased, so the context lives until the function
  // returns and its visible region can still be read below.
  const TWindowDC released = std::move(*found);
  WindowDCs().erase(found);
  if (TWindowRecord* record = FindWindowRecord(window)) {
    if (IsDesktopOverlay(window)) DesktopDCReleased(*record);
    // The bounds of all the context could draw on are presented, since what was really drawn is
    // not recorded. Adding Origin reverses the shift made in HandOut.
    TRect changed = released.DC->Visible().Bounds();
    OffsetRect(changed, released.Origin.X, released.Origin.Y);
    Present(*record, changed);
  }
  return 1;
}

bool ScrollWindow(HWND window, int dx, int dy, const TRect* scroll, const TRect* clip) {
  return ScrollWindowEx(window, dx, dy, scroll, clip, nullptr, nullptr, SW_INVALIDATE) != RGN_ERROR;
}

int ScrollWindowEx(HWND window, int dx, int dy, const TRect* scroll, const TRect* clip, HRGN update,
                   TRect* updateRect, UINT flags) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record) return RGN_ERROR;
  // The client DC leaves out the frame, the scroll bars and the places of
  // children sharing the surface: their pixels do not move with the client's.
  auto uncovered = MakeCounted<TGdiRegion>();
  const HDC dc = GetDC(window);
  ScrollDC(dc, dx, dy, scroll, clip, uncovered.get(), updateRect);
  ReleaseDC(window, dc);
  // What was invalid moves with the pixels.
  TRect area = scroll ? *scroll : ClientArea(*record);
  if (clip) IntersectRect(area, area, *clip);
  // Invalid parts inside the scrolled area are cut out, shifted, and put back as far as they still
  // lie inside it. Scrolling an area 100 high by dy = -10 moves invalid rows 20 to 30 to 10 to 20,
  // while rows 0 to 10 leave the area and are dropped.
  TRegion moved = TRegion::Combine(record->Invalid, TRegion(area), RGN_AND);
  record->Invalid = TRegion::Combine(record->Invalid, moved, RGN_DIFF);
  moved.Offset(dx, dy);
  record->Invalid = TRegion::Combine(record->Invalid, TRegion::Combine(moved, TRegion(area), RGN_AND), RGN_OR);
  if (flags & SW_SCROLLCHILDREN) MoveChildren(*record, dx, dy);
  if (update) update->Region = uncovered->Region;
  // Comes after the shifting above, which would otherwise move the freshly uncovered strip as
  // well. Without SW_INVALIDATE the caller has to repaint it, from update or updateRect.
  if (flags & SW_INVALIDATE) InvalidateRgn(window, uncovered.get(), (flags & SW_ERASE) != 0);
  return uncovered->Region.Complexity();
}

TWindowPixels WindowPixels(HWND window) {
  TWindowRecord* record = FindWindowRecord(window);
  return record ? PixelsOf(*record) : TWindowPixels{};
}

// A window with a surface of its own gives out that very surface, so drawing on it changes the
// window. For a shared one the caller gets a copy of the window's part, and changes to it do not
// come back.
CountedPtr<TGdiBitmap> WindowSurface(HWND window) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  const TWindowPixels pixels = PixelsOf(*record);
  if (!record->Shared) return pixels.Surface;
  auto copy = MakeCounted<TGdiBitmap>(std::max(record->Width(), 0), std::max(record->Height(), 0), pf32bit);
  CopyPixels(*pixels.Surface, Bounds(pixels.Origin.X, pixels.Origin.Y, copy->Width(), copy->Height()), *copy, {0, 0});
  return copy;
}

void PresentNow(HWND window) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (record && record->Host && CanPaint(*record)) record->Host->PresentNow();
}

// The record is looked up after the window has painted, and its children are walked on a copy,
// because handlers may change either.
void UpdateWindowTree(HWND window) {
  UpdateWindow(window);
  if (const TWindowRecord* record = FindWindowRecord(window))
    for (HWND child : std::vector<HWND>(record->Children)) UpdateWindowTree(child);
}

// Pending painting is done first, so the size is read afterwards and reflects what the handlers
// left. The image includes the frame, with its (0, 0) at the window's top-left corner.
CountedPtr<TGdiBitmap> RenderWindow(HWND window) {
  UpdateWindowTree(window);
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return nullptr;
  auto image = MakeCounted<TGdiBitmap>(record->Width(), record->Height(), pf32bit);
  Compose(window, *image, {0, 0}, {0, 0, image->Width(), image->Height()});
  return image;
}

CountedPtr<TGdiBitmap> CaptureScreen(const TRect& rect, const std::vector<HWND>& leftOut) {
  auto image = MakeCounted<TGdiBitmap>(std::max(rect.Width(), 0), std::max(rect.Height(), 0), pf32bit);
  const std::uint32_t desktop = ColorToPixel(GetSysColor(COLOR_BACKGROUND));
  // One row in the desktop's colour is stored into each line of the image, for the places no
  // window covers.
  std::vector<std::uint32_t> row(static_cast<size_t>(image->Width()), desktop);
  for (int y = 0; y < image->Height(); ++y) image->StoreRow(y, 0, image->Width(), row.data());
  const std::vector<HWND> windows = TopLevelWindows();
  // From the back to the front, so nearer windows are drawn over those behind them.
  for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
    if (std::find(leftOut.begin(), leftOut.end(), *window) != leftOut.end()) continue;
    TRect bounds;
    if (!IsWindowVisible(*window) || !GetWindowRect(*window, bounds)) continue;
    TRect common;
    if (!IntersectRect(common, bounds, rect)) continue;
    UpdateWindowTree(*window);
    // The window's place relative to the captured rectangle, which may be negative: capturing from
    // X = 100, a window at 80 lands at -20 and loses its first 20 columns.
    Compose(*window, *image, {bounds.Left - rect.Left, bounds.Top - rect.Top}, {0, 0, image->Width(), image->Height()});
  }
  return image;
}

namespace {

TRect ScreenClientRect(HWND window) {
  TRect r;
  GetClientRect(window, r);
  TPoint origin{0, 0};
  ClientToScreen(window, origin);
  OffsetRect(r, origin.X, origin.Y);
  return r;
}

}  // namespace

// The result is in screen coordinates and belongs to the caller, who deletes it. It is empty when
// some parent's client area hides the window completely.
HRGN VisibleRegion(HWND window, const std::vector<HWND>& leftOut) {
  TRect visible = ScreenClientRect(window);
  for (HWND parent = GetParent(window); parent; parent = GetParent(parent))
    if (!IntersectRect(visible, visible, ScreenClientRect(parent))) visible = {};
  const HRGN region = CreateRectRgnIndirect(visible);
  const HWND root = GetAncestor(window, GA_ROOT);
  for (HWND front : TopLevelWindows()) {
    // The list runs from front to back, so windows after the root lie behind it and cannot cover
    // it.
    if (front == root) break;
    TRect bounds;
    if (std::find(leftOut.begin(), leftOut.end(), front) != leftOut.end() || !IsWindowVisible(front) ||
        !GetWindowRect(front, bounds))
      continue;
    // A window in front takes away its whole bounding rectangle, whatever its shape.
    const HRGN covered = CreateRectRgnIndirect(bounds);
    CombineRgn(region, region, covered, RGN_DIFF);
    DeleteObject(covered);
  }
  return region;
}
