#pragma once
// Where a pop-up menu opens: the screen point of the menu window made while
// show runs, (-1, -1) when none is made. Menus opened meanwhile are closed
// as soon as the application idles.

#include <functional>
#include <string>

#include "toolkit/base/Rect.h"
#include "toolkit/controls/Application.h"
#include "toolkit/win/Hook.h"
#include "toolkit/win/Menu.h"

namespace menu_opening {
inline TPoint ShownAt{-1, -1};

inline LRESULT RecordMenuWindow(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const auto* create = reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs;
    if (std::string(create->lpszClass) == MenuWindowClass) ShownAt = {create->x, create->y};
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
}  // namespace menu_opening

inline TPoint MenuOpenedAt(const std::function<void()>& show) {
  const HHOOK hook = SetWindowsHookEx(WH_CBT, &menu_opening::RecordMenuWindow, nullptr, 0);
  menu_opening::ShownAt = {-1, -1};
  Application().OnIdle = [](TObject*, bool&) { EndMenu(); };
  show();
  Application().OnIdle = nullptr;
  UnhookWindowsHookEx(hook);
  return menu_opening::ShownAt;
}
