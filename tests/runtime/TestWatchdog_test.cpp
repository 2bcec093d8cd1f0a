// The case watchdog, run on this case in a process of its own: it ends a
// case that spins past its processor time and one that waits past its
// wall clock, and leaves a case that waits without spinning alone until
// then, as a slow case on a busy machine waits for a processor.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/runtime/TestWatchdog.h"

namespace {

// Runs the body as a case that the watchdog watches with the limit, its
// report on standard error (where a death test reads), and exits with 0.
void WatchedCase(TCaseLimit limit, const std::function<void()>& body) {
  dup2(STDERR_FILENO, STDOUT_FILENO);
  TTestWatchdog watchdog(limit);
  watchdog.OnTestProgramStart(*testing::UnitTest::GetInstance());
  watchdog.OnTestStart(*testing::UnitTest::GetInstance()->current_test_info());
  body();
  std::_Exit(EXIT_SUCCESS);
}

void Spin() {
  for (volatile bool spinning = true; spinning;) {
  }
}

void WaitForever() {
  for (;;) pause();
}

// The process of a death test starts anew: the program runs more threads.
class TestWatchdogTest : public testing::Test {
protected:
  TestWatchdogTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  ~TestWatchdogTest() override { GTEST_FLAG_SET(death_test_style, style_); }

private:
  const std::string style_ = GTEST_FLAG_GET(death_test_style);
};

TEST_F(TestWatchdogTest, EndsACaseThatSpinsPastItsProcessorTime) {
  EXPECT_EXIT(WatchedCase({std::chrono::seconds(1), std::chrono::seconds(120)}, Spin),
              testing::ExitedWithCode(EXIT_FAILURE),
              "TestWatchdogTest.EndsACaseThatSpinsPastItsProcessorTime still runs after 1 s of processor time");
}

TEST_F(TestWatchdogTest, EndsACaseThatWaitsPastItsWallClock) {
  EXPECT_EXIT(WatchedCase({std::chrono::seconds(120), std::chrono::seconds(1)}, WaitForever),
              testing::ExitedWithCode(EXIT_FAILURE),
              "TestWatchdogTest.EndsACaseThatWaitsPastItsWallClock still runs after 1 s\n");
}

TEST_F(TestWatchdogTest, LeavesACaseThatWaitsLongerThanItsProcessorTimeAlone) {
  EXPECT_EXIT(WatchedCase({std::chrono::seconds(1), std::chrono::seconds(120)},
                          [] { std::this_thread::sleep_for(std::chrono::milliseconds(2500)); }),
              testing::ExitedWithCode(EXIT_SUCCESS), "");
}

}  // namespace
