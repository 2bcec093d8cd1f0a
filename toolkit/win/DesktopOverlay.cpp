// The desktop under an outline. Other programs' pixels cannot be read, so
// the desktop a window DC of GetDesktopWindow draws on is a screen-sized,
// top-most window of ours: when its DC is taken while it shows nothing, its
// surface takes what our windows show (the desktop colour elsewhere), so
// R2_NOT drawing inverts them; it shows only the pixels that differ from
// that picture, so an outline drawn twice is gone.

#include <algorithm>
#include <vector>

#include "toolkit/gdi/Gdi.h"
#include "toolkit/win/SysMetrics.h"
#include "toolkit/win/WindowRecord.h"
#include "toolkit/win/WindowRegion.h"

namespace {

constexpr const char* DesktopClass = "#32769";

struct TOverlay {
  HWND Window = nullptr;
  CountedPtr<TGdiBitmap> Picture;  // what lay under the overlay when it was last empty
  bool Showing = false;
};

TOverlay& Overlay() {
  static TOverlay overlay;
  return overlay;
}

// It never activates and the mouse passes through it.
LRESULT OverlayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

TRect ScreenArea() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

void ShowOnly(HWND window, const TRegion& region) {
  const HRGN shape = CreateRectRgn(0, 0, 0, 0);
  shape->Region = region;
  SetWindowRgn(window, shape, true);
}

// Rows with the same runs of changed pixels make one rectangle each run.
TRegion ChangedPixels(const TGdiBitmap& now, const TGdiBitmap& before) {
  TRegion changed;
  const int width = std::min(now.Width(), before.Width()), height = std::min(now.Height(), before.Height());
  std::vector<std::uint32_t> a(static_cast<size_t>(width)), b(static_cast<size_t>(width));
  std::vector<int> runs, pending;
  int pendingTop = 0;
  const auto flush = [&](int bottom) {
    for (size_t i = 0; i + 1 < pending.size(); i += 2) changed.Unite({pending[i], pendingTop, pending[i + 1], bottom});
  };
  for (int y = 0; y <= height; ++y) {
    runs.clear();
    if (y < height) {
      now.FetchRow(y, 0, width, a.data());
      before.FetchRow(y, 0, width, b.data());
      for (int x = 0; x < width;) {
        if (a[static_cast<size_t>(x)] == b[static_cast<size_t>(x)]) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < width && a[static_cast<size_t>(x)] != b[static_cast<size_t>(x)]) ++x;
        runs.insert(runs.end(), {start, x});
      }
    }
    if (runs == pending) continue;
    flush(y);
    pending = runs;
    pendingTop = y;
  }
  return changed;
}

}  // namespace

HWND GetDesktopWindow() {
  TOverlay& overlay = Overlay();
  if (IsWindow(overlay.Window)) return overlay.Window;
  WNDCLASS windowClass;
  if (!GetClassInfo(DesktopClass, windowClass)) {
    windowClass.lpfnWndProc = &OverlayProc;
    windowClass.lpszClassName = DesktopClass;
    RegisterClass(windowClass);
  }
  const TRect screen = ScreenArea();
  overlay = {};
  overlay.Window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT, DesktopClass, "",
                                  WS_POPUP, screen.Left, screen.Top, screen.Width(), screen.Height(), nullptr, nullptr,
                                  nullptr);
  ShowOnly(overlay.Window, TRegion());
  SetWindowPos(overlay.Window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  return overlay.Window;
}

bool IsDesktopOverlay(HWND window) { return window && window == Overlay().Window; }

void DesktopDCTaken(TWindowRecord& record) {
  TOverlay& overlay = Overlay();
  if (overlay.Showing) return;
  overlay.Picture = CaptureScreen(ScreenBounds(record), {record.Handle});
  const TWindowPixels pixels = PixelsOf(record);
  CopyPixels(*overlay.Picture, {0, 0, overlay.Picture->Width(), overlay.Picture->Height()}, *pixels.Surface,
             pixels.Origin);
}

void DesktopDCReleased(TWindowRecord& record) {
  TOverlay& overlay = Overlay();
  if (!overlay.Picture) return;
  const TWindowPixels pixels = PixelsOf(record);
  const TRegion changed = ChangedPixels(*pixels.Surface, *overlay.Picture);
  overlay.Showing = !changed.IsEmpty();
  ShowOnly(record.Handle, changed);
}
