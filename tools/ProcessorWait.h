#pragma once
// The time a thread has waited for a processor so far: on a busy machine a
// bound on how long a program takes leaves it out, so that it measures the
// program and not the machine's load.

#include <chrono>
#include <fstream>
#include <string>

// TASK names the thread under /proc: "thread-self", or a process's id for
// its main thread. Zero once it has gone.
inline std::chrono::nanoseconds WaitedForProcessor(const std::string& task = "thread-self") {
  std::ifstream schedule("/proc/" + task + "/schedstat");
  long long running = 0;
  long long waiting = 0;
  schedule >> running >> waiting;
  return std::chrono::nanoseconds(waiting);
}
