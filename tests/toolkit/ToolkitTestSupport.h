#pragma once
// Helpers of the toolkit tests: message boxes that answer by themselves, a
// clipboard that counts its fetches, running Qt's events and the window
// messages until nothing is waiting, scripting a menu loop, and (Pixels.h)
// looking at rendered pixels.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/toolkit/Pixels.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/Menu.h"
#include "toolkit/win/MessageBox.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"

// Answers every box at once and remembers what each one said.
class TRecordingMessageBoxes : public IMessageBoxes {
public:
  struct TShown {
    std::string Text;
    std::string Caption;
    UINT Type;
  };

  TRecordingMessageBoxes() : previous_(MessageBoxes()) { SetMessageBoxes(this); }
  ~TRecordingMessageBoxes() override { SetMessageBoxes(previous_); }

  int Show(HWND, const std::string& text, const std::string& caption, UINT type) override {
    Shown.push_back({text, caption, type});
    return Answer;
  }

  std::vector<TShown> Shown;
  int Answer = IDOK;

private:
  IMessageBoxes* previous_;
};

// A clipboard in memory for the length of a test, counting the fetches of
// its text: on the desktop each is a round trip to another program.
class TCountingClipboardStore : public TMemoryClipboardStore {
public:
  TCountingClipboardStore() : previous_(SetClipboardStore(this)) {}
  ~TCountingClipboardStore() override { SetClipboardStore(previous_); }

  std::string Text() const override {
    ++TextFetches;
    return TMemoryClipboardStore::Text();
  }

  mutable int TextFetches = 0;

private:
  IClipboardStore* previous_;
};

// The Ctrl key held, for synthetic key strokes and clicks.
inline constexpr TInputModifiers Ctrl{.Control = true};

// Qt's events, then the messages they caused, until both are quiet.
inline void ProcessEverything() {
  for (int round = 0; round < 5; ++round) Application().ProcessMessages();
}

// Until the desktop has activated the window shown: on a real display its
// activation comes later and takes the keys from wherever a test put them
// meanwhile. One that never comes is a hang, which the watchdog names.
inline void AwaitDesktopActivation(HWND window) {
  while (!ActiveOnTheDesktop(window)) ProcessEverything();
}

// Runs the action from the desktop's loop (also a nested one: a run, a modal
// dialog) as soon as the condition holds, looked at every few milliseconds:
// a test acts on the event it means (the run has started, the dialog
// shows), never after a fixed delay, which a busy machine overruns. Nothing
// runs once the object is gone; a condition that never holds is a hang,
// which the test program's watchdog ends by name.
class TRunWhen {
public:
  TRunWhen(std::function<bool()> condition, std::function<void()> action)
      : state_(std::make_shared<TState>(std::move(condition), std::move(action))) {
    Look(state_);
  }
  ~TRunWhen() { state_->Condition = nullptr; }
  TRunWhen(const TRunWhen&) = delete;
  TRunWhen& operator=(const TRunWhen&) = delete;

  bool Ran() const { return state_->Ran; }

private:
  struct TState {
    TState(std::function<bool()> condition, std::function<void()> action)
        : Condition(std::move(condition)), Action(std::move(action)) {}
    std::function<bool()> Condition;  // nil once it held or the object went
    std::function<void()> Action;
    bool Ran = false;
  };
  static void Look(const std::shared_ptr<TState>& state) {
    RunLater(5, [state] {
      if (!state->Condition) return;
      if (!state->Condition()) return Look(state);
      state->Condition = nullptr;
      state->Ran = true;
      state->Action();
    });
  }
  std::shared_ptr<TState> state_;
};

// The default hit test at a point in window coordinates.
inline LRESULT HitAt(HWND window, int x, int y) {
  TRect bounds;
  GetWindowRect(window, bounds);
  return SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(bounds.Left + x, bounds.Top + y));
}

// A point of the client area, or beyond it on the frame or a scroll bar, in
// window coordinates (the origin at the frame's top-left corner), as
// synthesized input takes it.
inline TPoint ClientPointInWindow(HWND window, TPoint client) {
  TRect bounds;
  GetWindowRect(window, bounds);
  ClientToScreen(window, client);
  return {client.X - bounds.Left, client.Y - bounds.Top};
}

// Steps run one per idle pass of the menu loop about to start; a loop still
// running after the last step fails the test and is ended.
inline void ScriptMenuLoop(std::vector<std::function<void()>> steps) {
  auto remaining = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
  Application().OnIdle = [remaining](TObject*, bool&) {
    if (remaining->empty()) {
      ADD_FAILURE() << "the menu loop is still running after the script";
      EndMenu();
      return;
    }
    const auto step = remaining->front();
    remaining->erase(remaining->begin());
    step();
  };
}
