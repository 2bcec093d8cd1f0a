// The skinned form's mouse buttons on its frame and its system commands:
// presses and releases on the skinned caption buttons become system
// commands, the icon opens the skinned system menu, a maximized form is not
// dragged by its caption, and the caption is repainted after minimize,
// maximize and restore.

#include "skin/SkinCommonData.h"
#include "skin/forms/BorderDrag.h"
#include "skin/forms/SkinProvider.h"
#include "skin/menus/SkinSystemMenu.h"
#include "skin/menus/SkinableMenus.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowRegion.h"

namespace {

bool IsSystemOrChildButton(int code) {
  switch (code) {
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTCLOSE:
    case HTHELP:
    case HTCHILDCLOSE:
    case HTCHILDMAX:
    case HTCHILDMIN: return true;
    default: return false;
  }
}

bool IsApplicationMainForm(const TForm* form) { return form && Application().MainForm() == form; }

LPARAM ScreenParam(TPoint p) { return MAKELPARAM(p.X, p.Y); }

TPoint ParamPoint(LPARAM lParam) { return {short(LOWORD(lParam)), short(HIWORD(lParam))}; }

}  // namespace

// Below the caption icon: where a click on it and Alt+Space open the system menu.
void TSkinProvider::ShowSystemMenuBelowIcon() {
  const TPoint origin = FormOrigin();
  ShowSystemMenu(origin.X + FrameWidth(), origin.Y + EdgeHeight() + IconRect().Height());
}

void TSkinProvider::SendCommandToForm(WPARAM command) {
  if (HWND window = FormWindow()) SendMessage(window, WM_SYSCOMMAND, command, 0);
}

// ---------------------------------------------------------------- presses

void TSkinProvider::NonClientPressed(TMessage& message) {
  const int code = int(message.WParam);
  if (code == HTSYSMENU) return IconPressed();
  if (IsSystemOrChildButton(code)) {
    const TSkinSystemMenu* child = ActiveChildProvider ? ActiveChildProvider->SysMenu : nullptr;
    const bool disabled =
        child && ((code == HTCHILDMIN && !child->MinimizeEnabled()) || (code == HTCHILDMAX && !child->RestoreEnabled()));
    if (!disabled) SetPressedButton(code);
    return;
  }
  if (UserButtonOfCode(code)) {
    SetPressedButton(code);
    FireTitleButtonMouse(code, true, message);
    return;
  }
  HWND window = FormWindow();
  if (window && IsIconic(window)) {
    hostForm_->Perform(WM_SYSCOMMAND, SC_MOVE + HTCAPTION, message.LParam);
    return;
  }
  SetHotButton(0, true);
  if (hostForm_->WindowState() == wsMaximized) {
    const TPoint p = ParamPoint(message.LParam);
    // A maximized form is not dragged by its caption band; a press there only activates it.
    if (ToFormPoint(p.X, p.Y).Y <= FrameHeight() + TitleHeight()) {
      if (!hostForm_->Active()) hostForm_->SetFocus();
      return;
    }
  }
  if (ResizeMode == rmStandard || code == HTMENU) return SavedWindowProc(message);
  // The caption press passed on sends SC_MOVE itself.
  if (code == HTCAPTION)
    SavedWindowProc(message);
  else
    SendCommandToForm(code >= HTLEFT && code <= HTBOTTOMRIGHT ? SC_SIZE + code - (HTLEFT - 1) : SC_MOVE + HTCAPTION);
  const TPoint p = ParamPoint(message.LParam);
  StartBorderDrag(*this, p.X, p.Y, code);
}

void TSkinProvider::IconPressed() {
  SetHotButton(0, true);
  if (!FormIsMdiChild()) return ShowSystemMenuBelowIcon();
  if (!MdiMainProvider) return;
  const TPoint origin = FormOrigin();
  ShowSystemMenu(origin.X, origin.Y + TitleHeight() + 4);
}

// ---------------------------------------------------------------- releases

// A release on the client area carries the keys down in WParam, not a hit
// code: both kinds are hit-tested at their point, as the screen sees it.
void TSkinProvider::ButtonReleased(TMessage& message) {
  HWND window = FormWindow();
  if (!window) return SavedWindowProc(message);
  // The release ends an outline drag wherever it lands, a caption button included.
  if (ResizeMode == rmBorder && BorderDrag().DragActive && hostForm_->WindowState() != wsMaximized) return EndBorderDrag(*this);
  TPoint screen = ParamPoint(message.LParam);
  int code = int(message.WParam);
  if (message.Msg == WM_LBUTTONUP) {
    ClientToScreen(window, screen);
    code = int(SendMessage(window, WM_NCHITTEST, 0, ScreenParam(screen)));
  }
  const TMessage atScreen{message.Msg, WPARAM(code), ScreenParam(screen), 0};
  if (!CaptionButtonReleased(code, atScreen)) SavedWindowProc(message);
}

// False when the release is passed on. May free the form (a close).
bool TSkinProvider::CaptionButtonReleased(int code, const TMessage& atScreen) {
  const bool pressed = ButtonPressed;
  const TPoint screen = ParamPoint(atScreen.LParam);
  switch (code) {
    case HTMINBUTTON: return MinimizeReleased(pressed, ToFormPoint(screen.X, screen.Y));
    case HTMAXBUTTON: return MaximizeReleased(pressed);
    case HTCLOSE:
      if (pressed) {
        Buttons.CloseButton.State = 0;
        SendCommandToForm(SC_CLOSE);
      }
      return true;
    case HTHELP:
      if (pressed) SendCommandToForm(SC_CONTEXTHELP);
      SetHotButton(0, true);
      if (!pressed) return true;
      if (SysMenu) SysMenu->UpdateItems();
      hostForm_->Perform(WM_NCPAINT, 0, 0);
      return true;
    case HTCHILDCLOSE:
    case HTCHILDMAX:
    case HTCHILDMIN: ChildButtonReleased(code, pressed); return true;
    default: break;
  }
  if (UserButtonOfCode(code)) {
    if (pressed) FireTitleButtonMouse(code, false, atScreen);
    SetHotButton(0, true);
    return true;
  }
  HWND window = FormWindow();
  if (IsIconic(window) && MdiMainProvider) {
    TPoint cursor;
    GetCursorPos(cursor);
    ShowSystemMenu(cursor.X, cursor.Y);
    return true;
  }
  return false;
}

bool TSkinProvider::MinimizeReleased(bool pressed, TPoint formPoint) {
  if (!pressed) {
    SetHotButton(0, true);
    return false;
  }
  if (!PtInRect(Buttons.MinButton.Rect, formPoint)) return false;
  SetHotButton(0, true);
  HWND window = FormWindow();
  SendCommandToForm(!IsApplicationMainForm(hostForm_) && IsIconic(window) ? SC_RESTORE : SC_MINIMIZE);
  SkinData().CacheStale = true;
  return true;
}

bool TSkinProvider::MaximizeReleased(bool pressed) {
  const bool maximized = hostForm_->WindowState() == wsMaximized;
  if (!SysMenu || !(SysMenu->MaximizeEnabled() || (maximized && SysMenu->RestoreEnabled()))) return true;
  if (!pressed) {
    SetHotButton(0, true);
    return false;
  }
  const bool child = FormIsMdiChild();
  if (child && MdiMainProvider) MdiMainProvider->SkinData().SuspendPaint();
  SetHotButton(0, true);
  if (child) ActiveChildProvider = nullptr;
  if (maximized) {
    if (!child) hostForm_->SetWindowState(wsNormal);
    SendCommandToForm(SC_RESTORE);
    hostForm_->Repaint();
  } else {
    SendCommandToForm(SC_MAXIMIZE);
    if (SysMenu) SysMenu->UpdateItems();
  }
  return true;
}

// The buttons a maximized MDI child shows on its frame's menu line act on
// the frame's active child.
void TSkinProvider::ChildButtonReleased(int code, bool pressed) {
  TForm* child = hostForm_->ActiveMDIChild();
  HWND childWindow = child && child->HandleAllocated() ? child->Handle() : nullptr;
  if (pressed && code == HTCHILDMIN) SkinData().SuspendPaint();
  if (pressed && childWindow) {
    const WPARAM command = code == HTCHILDCLOSE ? SC_CLOSE : code == HTCHILDMAX ? SC_RESTORE : SC_MINIMIZE;
    SendMessage(childWindow, WM_SYSCOMMAND, command, 0);
  }
  SetHotButton(0, code == HTCHILDMIN);
}

// ---------------------------------------------------------------- system commands

void TSkinProvider::SystemCommand(TMessage& message) {
  const WPARAM command = message.WParam;
  if (command == SC_MOVE + HTCAPTION) hostForm_->Repaint();
  CaptureForBorderDrag(*this, command);
  if (FormIsMdiChild()) return MdiChildSystemCommand(message);
  if (IsMdiFrame()) {
    SavedWindowProc(message);
    if (command != SC_MINIMIZE && command != SC_MAXIMIZE && command != SC_RESTORE) return;
    SkinData().CacheStale = true;
    MenuRowCount = -1;
    SendMessage(FormWindow(), WM_NCPAINT, 0, 0);
    return;
  }
  SavedWindowProc(message);
  // Nothing of the provider is touched after other commands: a close may have freed it.
  switch (command) {
    case SC_MINIMIZE: return Minimized();
    case SC_MAXIMIZE:
    case SC_RESTORE: return MaximizedOrRestored(command == SC_RESTORE);
    case SC_KEYMENU:
      if (LOWORD(message.LParam) == ' ' && SysMenu && SysMenu->CloseShown() && HasFrame()) ShowSystemMenuBelowIcon();
      return;
    default: return;
  }
}

void TSkinProvider::Minimized() {
  if (TBitmap* cache = SkinData().CacheBitmap()) cache->SetSize(0, 0);
  if (IsApplicationMainForm(hostForm_)) Application().Minimize();
}

void TSkinProvider::MaximizedOrRestored(bool restored) {
  if (SysMenu && SysMenu->MaximizeShown()) {
    HotCode = HTMAXBUTTON;
    SetHotButton(0, true);
  }
  if (!restored) return;
  HWND window = FormWindow();
  if (HasFrame()) {
    if (IsApplicationMainForm(hostForm_)) return;
    SkinData().CacheStale = true;
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    return;
  }
  SkinData().CacheStale = true;
  SetWindowRgn(window, nullptr, true);
}
