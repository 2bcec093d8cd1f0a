/*
 * Holds the single backend pointer the window core uses, gives native widgets first say on
 * messages, and turns desktop reports into core operations. Move and minimize reports consult the
 * window's record and stop when there is none, when the window is a child, or when it already has
 * the reported state; that last test ends a report that only echoes the core's own change. Close
 * requests and painting go through the ordinary message and update calls.
 */
#include "toolkit/win/WindowBackend.h"

#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowRecord.h"

namespace {

IWindowBackend* Backend = nullptr;

}  // namespace

void SetWindowBackend(IWindowBackend* backend) { Backend = backend; }

IWindowBackend* WindowBackend() { return Backend; }

LRESULT NativeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (const TWindowRecord* record = FindWindowRecord(window);
      record && record->Host && record->Host->NativeMessage(message, wParam, lParam, result))
    return result;
  return DefWindowProc(window, message, wParam, lParam);
}

void DesktopMovedWindow(HWND window, const TRect& bounds) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record || record->IsChild() || record->Bounds == bounds) return;
  try {
    // Goes through SetWindowPos so that the window hears of the move as if code had made it;
    // stacking and activation stay as the desktop left them.
    SetWindowPos(window, nullptr, bounds.Left, bounds.Top, bounds.Width(), bounds.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Bounds the window refused (a form that keeps its height) go back to
    // the desktop, which would show the area it added unpainted.
    if (const TWindowRecord* kept = FindWindowRecord(window); kept && kept->Host && kept->Bounds != bounds)
      kept->Host->SetBounds(kept->Bounds);
  } catch (...) {
    HandleEscapedException(std::current_exception());
  }
}

void DesktopMinimized(HWND window, bool minimized) {
  TWindowRecord* record = FindWindowRecord(window);
  if (!record || record->IsChild() || record->Minimized == minimized) return;
  // Only the record changes, not the host, because the desktop has already done it.
  record->Minimized = minimized;
  if (minimized)
    WindowOutOfSight(window, TActivationMove::ByTheDesktop);
  else
    WindowRestored(window);
}

void DesktopCloseRequest(HWND window) {
  try {
    SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  } catch (...) {
    HandleEscapedException(std::current_exception());
  }
}

void DesktopPaint(HWND window) {
  try {
    UpdateWindow(window);
  } catch (...) {
    HandleEscapedException(std::current_exception());
  }
}
