#include "toolkit/controls/Application.h"

#include <functional>

#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Window.h"

namespace {

constexpr UINT WM_PROBE = WM_USER + 17;

// The application's message hook for the length of a test.
class ApplicationHookTest : public testing::Test {
protected:
  ~ApplicationHookTest() override {
    Application().OnMessage = nullptr;
    DeallocateHWnd(window_);
  }

  HWND window_ = AllocateHWnd([this](TMessage& message) {
    if (message.Msg == WM_PROBE) dispatched_.push_back(static_cast<int>(message.WParam));
  });
  std::vector<int> dispatched_;
};

TEST_F(ApplicationHookTest, SeesPostedMessagesDuringProcessMessagesBeforeDispatch) {
  std::vector<std::pair<HWND, int>> seen;
  Application().OnMessage = [&](MSG& message, bool&) {
    if (message.message == WM_PROBE) seen.push_back({message.hwnd, static_cast<int>(message.wParam)});
  };
  PostMessage(Application().Handle(), WM_PROBE, 1, 0);
  PostMessage(window_, WM_PROBE, 2, 0);
  Application().ProcessMessages();
  EXPECT_EQ(seen, (std::vector<std::pair<HWND, int>>{{Application().Handle(), 1}, {window_, 2}}));
  EXPECT_EQ(dispatched_, std::vector<int>{2});
}

// A desktop dialog's or a menu's loop retrieves messages of its own: the
// hook sees them too, and what it handles goes no further.
TEST_F(ApplicationHookTest, SeesTheMessagesOfALoopThatWaitsForTheUser) {
  std::vector<std::pair<HWND, int>> seen;
  Application().OnMessage = [&](MSG& message, bool& handled) {
    if (message.message != WM_PROBE) return;
    seen.push_back({message.hwnd, static_cast<int>(message.wParam)});
    handled = message.wParam == 1;
  };
  PostMessage(Application().Handle(), WM_PROBE, 1, 0);
  PostMessage(window_, WM_PROBE, 2, 0);
  while (ModalLoopStep() == TModalStep::Dispatched) {
  }
  EXPECT_EQ(seen, (std::vector<std::pair<HWND, int>>{{Application().Handle(), 1}, {window_, 2}}));
  EXPECT_EQ(dispatched_, std::vector<int>{2});
}

TEST(ApplicationWindowHooks, SeeTheWindowsMessagesInOrderUntilOneIsHandled) {
  std::vector<int> seen;
  const auto hook = [&seen](int id, bool handles) {
    return Application().HookMainWindow([&seen, id, handles](TMessage& message) {
      if (message.Msg != WM_PROBE) return false;
      seen.push_back(id);
      message.Result = id;
      return handles && message.WParam == 1;
    });
  };
  const int first = hook(1, false), second = hook(2, true), third = hook(3, false);
  EXPECT_EQ(SendMessage(Application().Handle(), WM_PROBE, 1, 0), 2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2})) << "handled stops it";
  seen.clear();
  SendMessage(Application().Handle(), WM_PROBE, 0, 0);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  Application().UnhookMainWindow(second);
  seen.clear();
  SendMessage(Application().Handle(), WM_PROBE, 1, 0);
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));
  Application().UnhookMainWindow(first);
  Application().UnhookMainWindow(third);
  seen.clear();
  SendMessage(Application().Handle(), WM_PROBE, 1, 0);
  EXPECT_TRUE(seen.empty());
}

TEST_F(ApplicationHookTest, HandledKeepsTheMessageFromItsWindow) {
  Application().OnMessage = [](MSG& message, bool& handled) {
    handled = message.message == WM_PROBE && message.wParam == 1;
  };
  PostMessage(window_, WM_PROBE, 1, 0);
  PostMessage(window_, WM_PROBE, 2, 0);
  Application().HandleMessage();
  Application().HandleMessage();
  EXPECT_EQ(dispatched_, std::vector<int>{2});
}

// The loop's idle pass comes once the queue has run dry after a message.
// Desktop events (here Qt's timers) end its wait without a message; those
// that reach no window change nothing a pass would see, and bring none.
class ApplicationIdleTest : public ApplicationHookTest {
protected:
  ~ApplicationIdleTest() override { Application().OnIdle = nullptr; }

  // Runs the loop through that many desktop events, one after another, each
  // sending the window a message or not; the last posts the message the
  // loop waits for. Answers how many idle passes ran meanwhile.
  int IdlePassesThrough(int events, bool reachingTheWindow) {
    int passes = 0;
    Application().OnIdle = [&passes](TObject*, bool&) { ++passes; };
    int left = events;
    std::function<void()> event = [&] {
      if (reachingTheWindow) SendMessage(window_, WM_NULL, 0, 0);
      if (--left == 0)
        PostMessage(window_, WM_PROBE, 0, 0);
      else
        RunLater(0, event);
    };
    RunLater(0, event);
    while (dispatched_.empty()) Application().HandleMessage();
    return passes;
  }
};

TEST_F(ApplicationIdleTest, PassesFollowMessagesNotEveryWakeOfTheWait) {
  EXPECT_EQ(IdlePassesThrough(20, false), 1) << "events reaching no window woke idle passes";
  dispatched_.clear();
  EXPECT_EQ(IdlePassesThrough(20, true), 20) << "one pass after each event that reached a window";
}

TEST(Application, RestoreShowsTheMinimizedMainFormAndBringToFrontActivatesIt) {
  ASSERT_EQ(Application().MainForm(), nullptr);
  auto* form = Application().CreateForm<TForm>();
  form->SetWindowState(wsMinimized);
  form->Show();
  EXPECT_EQ(form->WindowState(), wsMinimized);
  Application().Restore();
  EXPECT_EQ(form->WindowState(), wsNormal);
  EXPECT_FALSE(Application().Minimized());
  Application().Minimize();
  EXPECT_TRUE(Application().Minimized());
  Application().Restore();
  EXPECT_FALSE(Application().Minimized());
  TForm other(nullptr);
  other.Show();
  ASSERT_EQ(GetActiveWindow(), other.Handle());
  Application().BringToFront();
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  delete form;
  EXPECT_EQ(Application().MainForm(), nullptr);
}

}  // namespace
