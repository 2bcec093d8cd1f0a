/*
 * Turns the WM_TIMER messages of a hidden window into OnTimer calls. The setters store a value and
 * let UpdateTimer stop or restart the timer.
 */
#include "toolkit/controls/Timer.h"

#include "toolkit/controls/Application.h"
#include "toolkit/win/Timers.h"
#include "toolkit/win/Window.h"

namespace {

constexpr UINT_PTR TimerId = 1;

}  // namespace

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  window_ = AllocateHWnd([this](TMessage& message) { WndProc(message); });
}

TTimer::~TTimer() {
  // With enabled_ cleared, UpdateTimer only kills the timer, and does so while the window still
  // exists.
  enabled_ = false;
  UpdateTimer();
  DeallocateHWnd(window_);
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  UpdateTimer();
}

void TTimer::SetInterval(UINT interval) {
  if (interval == interval_) return;
  interval_ = interval;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent onTimer) {
  onTimer_ = std::move(onTimer);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // Killing first makes a change begin a full new interval.
  KillTimer(window_, TimerId);
  if (enabled_ && interval_ != 0 && onTimer_) SetTimer(window_, TimerId, interval_, nullptr);
}

void TTimer::WndProc(TMessage& message) {
  if (message.Msg != WM_TIMER) {
    message.Result = DefWindowProc(window_, message.Msg, message.WParam, message.LParam);
    return;
  }
  // The handler of a timer being destroyed may reach an owner whose destructor has run.
  if (IsDestroying()) return;
  try {
    if (onTimer_) onTimer_(this);
  } catch (...) {
    // An exception from the handler must not pass through the window procedure.
    Application().HandleException(std::current_exception());
  }
}
