// The providers of an MDI frame and its children working together: a
// maximized child has no caption of its own, so the frame's menu line shows
// its icon, buttons and merged items, and every change of a child's state
// repaints the frame. Here: the frame's refresh, stopping and restarting
// drawing around a state change, a child's system commands and the frame's
// menu loop. One MDI frame per process: its provider is MdiMainProvider.

#include "skin/SkinCommonData.h"
#include "skin/forms/SkinProvider.h"
#include "skin/menus/SkinMDIForm.h"
#include "skin/menus/SkinSystemMenu.h"
#include "skin/menus/SkinableMenus.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/SysMetrics.h"
#include "toolkit/win/Window.h"

TForm* MdiIconsForm = nullptr;

namespace {

// The strip of the menu line's right end that the menu tracking would draw
// its own MDI buttons over.
constexpr int MdiIconsWidth = 60;
constexpr int MdiIconsTag = -98;

int MdiIconsHeight() { return GetSystemMetrics(SM_CYMENU) + 3; }

void SetDrawing(TSkinProvider& provider, bool on) {
  if (on)
    provider.SkinData().ResumePaint();
  else
    provider.SkinData().SuspendPaint();
  if (TForm* form = provider.HostForm(); form && form->HandleAllocated()) form->Perform(WM_SETREDRAW, on ? 1 : 0, 0);
}

void Redraw(HWND window, UINT flags) {
  if (window) RedrawWindow(window, nullptr, nullptr, flags);
}

// The same place of the frame's cache as the strip covers of its window.
void PaintMdiIcons() {
  const TSkinProvider* frame = MdiMainProvider;
  const TForm* frameForm = frame ? frame->HostForm() : nullptr;
  TBitmap* cache = frame ? frame->SkinData().CacheBitmap() : nullptr;
  if (!MdiIconsForm || !frameForm || !cache || MdiIconsForm->IsDestroying()) return;
  BitBlt(MdiIconsForm->Canvas().Handle(), 0, 0, MdiIconsWidth, MdiIconsHeight(), cache->Canvas().Handle(),
         frameForm->Width() - MdiIconsWidth, frame->TitleHeight(), SRCCOPY);
}

}  // namespace

void FreeMdiIconsForm() {
  delete MdiIconsForm;
  MdiIconsForm = nullptr;
}

// ---------------------------------------------------------------- the frame's refresh

void TSkinProvider::MdiRefresh() {
  TSkinProvider* frame = MdiMainProvider;
  if (!frame || frame->FormGoing()) return;
  TSkinCommonData& data = frame->SkinData();
  data.SuspendPaint();
  if (frame->MdiClientSkin) frame->MdiClientSkin->RequestProviderRepaint();
  data.CacheStale = true;
  frame->TitleStale = true;
  frame->MenuRowCount = -1;
  data.ResumePaint();
  const HWND window = frame->FormWindow();
  if (!window) return;
  Redraw(frame->hostForm_->ClientHandle(), RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INTERNALPAINT | RDW_INVALIDATE);
  Redraw(window, RDW_FRAME | RDW_INVALIDATE);
}

void TSkinProvider::FreezeForm(bool withFrame) {
  SetDrawing(*this, false);
  if (withFrame && FormIsMdiChild() && MdiMainProvider) SetDrawing(*MdiMainProvider, false);
}

void TSkinProvider::ThawForm(bool withFrame) {
  SetDrawing(*this, true);
  if (withFrame && FormIsMdiChild() && MdiMainProvider) SetDrawing(*MdiMainProvider, true);
}

// ---------------------------------------------------------------- a child's system commands

// A maximized child's state shows on the frame's menu line, which stops
// drawing until the command has run (refresh then repaints it).
void TSkinProvider::MdiChildSystemCommand(TMessage& message) {
  const WPARAM command = message.WParam & 0xFFF0;
  const bool refresh = IsMaximizedMdiChild() && message.WParam != SC_MAXIMIZE;
  if (refresh && MdiMainProvider) MdiMainProvider->SkinData().SuspendPaint();
  switch (command) {
    case SC_MINIMIZE: return MdiChildMinimize(message, refresh);
    case SC_MAXIMIZE: return MdiChildMaximize(message);
    case SC_CLOSE: return MdiChildClose(message, refresh);
    case SC_RESTORE: return MdiChildRestore(message, refresh);
    case SC_KEYMENU:
      // The frame's menu line holds the child's menu: the child opens none of its own.
      if (MdiMainProvider) MdiMainProvider->SkinData().ResumePaint();
      return;
    default:
      SavedWindowProc(message);
      if (MdiMainProvider) MdiMainProvider->SkinData().ResumePaint();
      return;
  }
}

void TSkinProvider::MdiChildMinimize(TMessage& message, bool refresh) {
  SavedWindowProc(message);
  if (refresh) MdiRefresh();
  if (SysMenu) SysMenu->UpdateItems();
  TitleCache.reset();
  SkinData().CacheStale = true;
  MdiRefresh();
}

void TSkinProvider::MdiChildMaximize(TMessage& message) {
  ActiveChildProvider = this;
  FreezeForm(true);
  SavedWindowProc(message);
  ThawForm(true);
  Redraw(FormWindow(), RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INTERNALPAINT);
  if (MdiMainProvider) {
    MdiMainProvider->MenuRowCount = -1;
    MdiRefresh();
  }
  if (SysMenu) SysMenu->UpdateItems();
}

// The frame counts as in a menu loop while the child closes: its window
// region is not set again meanwhile.
void TSkinProvider::MdiChildClose(TMessage& message, bool refresh) {
  TSkinProvider* frame = MdiMainProvider;
  if (frame && refresh) MdiRefresh();
  if (frame) frame->InMenuLoop = true;
  SavedWindowProc(message);
  SetHotButton(0, false);
  // The close may have taken the frame with it.
  if (!frame || MdiMainProvider != frame) return;
  frame->InMenuLoop = false;
  if (refresh) MdiRefresh();
}

void TSkinProvider::MdiChildRestore(TMessage& message, bool refresh) {
  if (IsIconic(FormWindow())) refresh = true;
  // The new child maximizes itself at its first paint; nothing restores it before.
  if (MaximizeNewChild) return;
  FreezeForm(true);
  SavedWindowProc(message);
  SkinData().CacheStale = true;
  ToggleSysMenuStyle(true);
  ThawForm(true);
  Redraw(FormWindow(), RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  RestoreOtherMdiChildren();
  if (refresh) MdiRefresh();
  if (SysMenu) SysMenu->UpdateItems();
}

void TSkinProvider::RestoreOtherMdiChildren() {
  const TForm* frame = MdiMainProvider ? MdiMainProvider->HostForm() : nullptr;
  if (!frame) return;
  for (int i = 0; i < frame->MDIChildCount(); ++i) {
    TForm* child = frame->MDIChildren(i);
    if (child == hostForm_) continue;
    if (child->WindowState() == wsMaximized) child->SetWindowState(wsNormal);
    if (child->HandleAllocated()) Redraw(child->Handle(), RDW_FRAME | RDW_UPDATENOW | RDW_ERASE | RDW_INTERNALPAINT);
  }
}

// ---------------------------------------------------------------- the frame's menu loop

void TSkinProvider::MenuLoopEntered(TMessage& message) {
  const TForm* child = IsMdiFrame() ? hostForm_->ActiveMDIChild() : nullptr;
  if (!InMenuLoop && child && child->WindowState() == wsMaximized) {
    InMenuLoop = true;
    ShowMdiIcons();
  }
  SavedWindowProc(message);
}

void TSkinProvider::MenuLoopExited(TMessage& message) {
  InMenuLoop = false;
  FreeMdiIconsForm();
  SavedWindowProc(message);
}

void TSkinProvider::ShowMdiIcons() {
  if (!MdiIconsForm) {
    MdiIconsForm = new TForm(&Application());
    MdiIconsForm->Tag = MdiIconsTag;
    MdiIconsForm->SetName("skMDIIcons");
    MdiIconsForm->SetBorderStyle(bsNone);
    MdiIconsForm->OnPaint = [](TObject*) { PaintMdiIcons(); };
  }
  ShowWindow(MdiIconsForm->Handle(), SW_HIDE);
  SetWindowPos(MdiIconsForm->Handle(), nullptr, hostForm_->Left() + hostForm_->Width() - MdiIconsWidth,
               hostForm_->Top() + TitleHeight(), MdiIconsWidth, MdiIconsHeight(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW);
}
