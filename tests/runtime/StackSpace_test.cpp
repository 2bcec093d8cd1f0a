// The stack left is measured from the caller's frame down to the low end of
// its own thread's stack.

#include <gtest/gtest.h>

#include <cstddef>

#include "runtime/StackSpace.h"
#include "tests/runtime/StackThread.h"

namespace {

// The stack left below count nested frames of 1 KB each.
[[gnu::noinline]] std::size_t StackLeftBelow(int count) {
  volatile char frame[1024];
  frame[0] = 0;
  return count == 0 ? StackLeft() : StackLeftBelow(count - 1) + frame[0];
}

}  // namespace

TEST(StackSpaceTest, ItIsWhatTheThreadsStackHasLeftBelowTheCaller) {
  constexpr std::size_t StackBytes = 256 * 1024;
  std::size_t atTop = 0;
  std::size_t below = 0;
  RunWithStack(StackBytes, [&] {
    atTop = StackLeft();
    below = StackLeftBelow(100);
  });
  EXPECT_LT(atTop, StackBytes);
  EXPECT_GT(atTop, StackBytes - 32 * 1024);
  EXPECT_LE(below, atTop - 100 * 1024);
  EXPECT_GT(below, atTop - 150 * 1024);
}
