/*
 * Keeps a tool window's geometry, its reopen flag and its toggle action in step. Settings are read
 * in the constructor and written once, by WriteSettings or else by the destructor. Showing and
 * hiding pass through Dispatch, where ShowChanged updates the action and, for showing only, the
 * flag; Toggle and a close by the user also clear the flag.
 */
#include "shell/ToolForm.h"

#include <utility>

#include "runtime/Storage.h"
#include "shell/StoredPlace.h"
#include "shell/WindowParams.h"
#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/Application.h"

TToolForm::TToolForm(TComponent* owner, const std::string& section, TAction* toggle, const TRect& bounds,
                     TSize smallest, TToolSizing sizing)
    : TForm(owner), section_(section), toggle_(toggle), sizing_(sizing) {
  if (sizing_ == tsFixed) SetBorderStyle(bsToolWindow);
  // Asks to be told when the action is freed, so that Notification can drop the pointer.
  if (toggle_) FreeNotification(toggle_);
  ReadSettings(bounds, smallest);
}

// The window's own part is gone by now: only the base's keys are written.
TToolForm::~TToolForm() {
  if (settingsWritten_) return;
  // The handler may use controls of the derived window, whose destructor has already run.
  writeOwnKeys_ = nullptr;
  WriteSettings();
}

void TToolForm::Toggle() {
  if (Visible() && WindowState() != wsMinimized)
    Withdraw();
  else
    ShowInFront();
  CheckAction(Visible());
  // Hiding by itself leaves the flag set, so Toggle has to clear it here.
  reopen_ = Visible();
}

void TToolForm::ShowInFront() {
  SetVisible(true);
  if (WindowState() == wsMinimized) ShowWindow(Handle(), SW_RESTORE);
  SetForegroundWindow(Handle());
}

void TToolForm::Reopen() {
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  SetVisible(true);
}

// The user hid it from the keyboard: the keys it had go to the main window.
void TToolForm::Withdraw() {
  // Asked before hiding, since a hidden window is no longer the active one.
  const bool hadKeys = Active();
  SetVisible(false);
  TForm* main = Application().MainForm();
  if (hadKeys && main && main->Visible() && main->WindowState() != wsMinimized) Application().BringToFront();
}

void TToolForm::KeepOwnKeys(const TOwnKeys& read, TOwnKeys write) {
  writeOwnKeys_ = std::move(write);
  Storage->OpenSection(section_, false);
  TSectionCloser closer(*Storage);
  read(*Storage);
}

void TToolForm::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  ApplyWinsInTask(params, TWindowRole::ToolWindow);
}

void TToolForm::Dispatch(TMessage& message) {
  // The base handles the message first, so at WM_CLOSE Visible tells whether the close really hid
  // the window; a close that left it showing keeps the flag.
  TForm::Dispatch(message);
  switch (message.Msg) {
    case WM_SHOWWINDOW: ShowChanged(message.WParam != 0); break;
    // The user closed the window: do not reopen it at the next start.
    case WM_CLOSE:
      if (!Visible()) reopen_ = false;
      break;
    default: break;
  }
}

void TToolForm::Notification(TComponent* component, TOperation operation) {
  TForm::Notification(component, operation);
  if (operation == opRemove && component == toggle_) toggle_ = nullptr;
}

void TToolForm::ReadSettings(const TRect& bounds, TSize smallest) {
  Storage->OpenSection(section_, false);
  TSectionCloser closer(*Storage);
  const TRect place = sizing_ == tsFixed ? ReadStoredPosition("", bounds) : ReadStoredPlace("", bounds, smallest);
  SetBounds(place.Left, place.Top, place.Width(), place.Height());
  reopen_ = Storage->ReadBool("Visible", false);
}

void TToolForm::WriteSettings() {
  // Marked as written before the attempt, so a second call does nothing even when the first one
  // failed.
  if (std::exchange(settingsWritten_, true)) return;
  // Written as the program ends: what cannot be written stays as it was.
  WriteIgnoringFailure([this] {
    Storage->OpenSection(section_, true);
    TSectionCloser closer(*Storage);
    Storage->WriteInteger("Left", Left());
    Storage->WriteInteger("Top", Top());
    if (sizing_ == tsSizeable) {
      Storage->WriteInteger("Width", Width());
      Storage->WriteInteger("Height", Height());
    }
    Storage->WriteBool("Visible", reopen_);
    if (writeOwnKeys_) writeOwnKeys_(*Storage);
  });
}

void TToolForm::ShowChanged(bool shown) {
  // Hiding does not touch the flag, because windows are also hidden as the program ends.
  if (shown) reopen_ = true;
  CheckAction(shown);
}

void TToolForm::CheckAction(bool checked) {
  if (toggle_) toggle_->SetChecked(checked);
}
