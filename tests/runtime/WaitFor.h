#pragma once
// Waiting, bounded, for what a test expects to come.

#include <chrono>
#include <functional>
#include <thread>

#include "tests/runtime/TestWatchdog.h"

// Whether the condition comes to hold within WaitLimit. It is asked every
// 10 ms, with pass() between (the toolkit's events, say).
inline bool WaitFor(const std::function<bool()>& condition, const std::function<void()>& pass = [] {}) {
  for (const auto end = std::chrono::steady_clock::now() + WaitLimit; !condition();) {
    if (std::chrono::steady_clock::now() >= end) return false;
    pass();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}
