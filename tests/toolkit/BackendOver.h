#pragma once
// The desktop's backend with a test's changes on top: every call goes on to
// the backend beneath unless a subclass answers it itself.

#include <memory>
#include <vector>

#include "toolkit/win/WindowBackend.h"

class TBackendOver : public IWindowBackend {
public:
  explicit TBackendOver(IWindowBackend& beneath) : beneath_(beneath) {}

  std::unique_ptr<IWindowHost> CreateHost(HWND window, HWND parent) override {
    return beneath_.CreateHost(window, parent);
  }
  void Wake() override { beneath_.Wake(); }
  void ProcessEvents(bool wait, int timeoutMilliseconds) override { beneath_.ProcessEvents(wait, timeoutMilliseconds); }
  void ScheduleWake(int milliseconds) override { beneath_.ScheduleWake(milliseconds); }
  TRect ScreenRect() override { return beneath_.ScreenRect(); }
  TRect WorkArea() override { return beneath_.WorkArea(); }
  std::vector<TMonitor> Monitors() override { return beneath_.Monitors(); }
  void SetCursorShape(HCURSOR cursor) override { beneath_.SetCursorShape(cursor); }

protected:
  IWindowBackend& Beneath() { return beneath_; }

private:
  IWindowBackend& beneath_;
};
