#pragma once
// A test program runs all its cases in one process: a case that hangs
// would hold the program until CTest's limit for the whole program ends it
// without a word on which case it was. The watchdog names the case that
// runs past its limit and ends the program with a failure; test mains
// install it before RUN_ALL_TESTS.

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

// What a case may spend before it counts as hung. A hang that spins spends
// the process's processor time, which a busy machine does not make longer:
// it only hands it out more slowly. A hang that waits for what never comes
// spends none; only the wall clock ends it, after a time far beyond what
// the slowest case takes on a machine busy with a build and other tests.
struct TCaseLimit {
  std::chrono::seconds Processor;
  std::chrono::seconds Wall;
};

class TTestWatchdog final : public testing::EmptyTestEventListener {
public:
  explicit TTestWatchdog(TCaseLimit limit) : limit_(limit) {}
  ~TTestWatchdog() override { Stop(); }

  void OnTestProgramStart(const testing::UnitTest&) override {
    watcher_ = std::thread([this] { Watch(); });
  }
  void OnTestStart(const testing::TestInfo& test) override {
    const std::lock_guard lock(mutex_);
    running_ = std::string(test.test_suite_name()) + "." + test.name();
    ++started_;
    startedAt_ = std::chrono::steady_clock::now();
    processorAtStart_ = ProcessorTime();
    changed_.notify_one();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    const std::lock_guard lock(mutex_);
    running_.clear();
    changed_.notify_one();
  }
  void OnTestProgramEnd(const testing::UnitTest&) override { Stop(); }

private:
  // How often the processor time is looked at while a case runs.
  static constexpr std::chrono::seconds LookEvery{1};

  void Watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      if (running_.empty()) {
        changed_.wait(lock);
        continue;
      }
      const std::uint64_t watched = started_;
      const auto wallEnd = startedAt_ + limit_.Wall;
      changed_.wait_until(lock, std::min(wallEnd, std::chrono::steady_clock::now() + LookEvery));
      if (stopping_ || running_.empty() || started_ != watched) continue;
      if (std::chrono::steady_clock::now() >= wallEnd)
        Expire(running_, limit_.Wall, "");
      else if (ProcessorTime() - processorAtStart_ >= limit_.Processor)
        Expire(running_, limit_.Processor, " of processor time");
    }
  }

  // All threads' processor time so far, the ended ones' included.
  static std::chrono::nanoseconds ProcessorTime() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
  }

  // The hung case cannot be stopped from here, nor can the cases after it
  // run: the process ends, without its destructors (they may wait for the
  // hung thread). The processes the case started go first: left running,
  // they would hold CTest's pipe and the run with it.
  [[noreturn]] static void Expire(const std::string& test, std::chrono::seconds limit, const char* counted) {
    std::printf("[  TIMEOUT ] %s still runs after %lld s%s\n", test.c_str(), static_cast<long long>(limit.count()),
                counted);
    std::fflush(stdout);
    KillChildProcesses();
    std::_Exit(EXIT_FAILURE);
  }

  static void KillChildProcesses() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
      const std::string process = entry.path().filename();
      if (!std::isdigit(static_cast<unsigned char>(process[0]))) continue;
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      if (!std::getline(stat, line)) continue;
      // "pid (name) state ppid ...", where the name may hold anything.
      std::istringstream fields(line.substr(line.rfind(')') + 1));
      char state = 0;
      pid_t parent = 0;
      if (fields >> state >> parent && parent == getpid()) kill(std::stoi(process), SIGKILL);
    }
  }

  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
      changed_.notify_one();
    }
    if (watcher_.joinable()) watcher_.join();
  }

  const TCaseLimit limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string running_;  // the case that runs, empty between cases
  std::uint64_t started_ = 0;  // cases started so far
  std::chrono::steady_clock::time_point startedAt_;
  std::chrono::nanoseconds processorAtStart_{0};
  bool stopping_ = false;
  std::thread watcher_;
};

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUANTREL_TESTS_SANITIZED 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define QUANTREL_TESTS_SANITIZED 1
#endif

// No case needs more than a few seconds of processor time, nor, alone,
// more than a few of the wall clock; the sanitizers make the longest ones
// several times slower. Beside a build and other tests a case waits for
// a processor (its own, the X server's and its child processes') several
// times as long as it runs, and for the disk and its page faults longer
// than alone. CTest's limit for a whole program (cmake/Quantrel.cmake) is
// far above a program's run plus one case's wall clock limit.
#ifdef QUANTREL_TESTS_SANITIZED
inline constexpr TCaseLimit CaseLimit{std::chrono::seconds(180), std::chrono::seconds(600)};
#else
inline constexpr TCaseLimit CaseLimit{std::chrono::seconds(60), std::chrono::seconds(300)};
#endif

// How long a case waits for what it expects to come (a child process's
// file, a window's paint, the clipboard's change) before it fails with a
// message: far beyond what a busy machine makes of a wait of moments, and
// below the case's wall clock limit, so that the wait names what did not
// come and the cases after it still run.
inline constexpr std::chrono::seconds WaitLimit{120};

inline void WatchEachTest() { testing::UnitTest::GetInstance()->listeners().Append(new TTestWatchdog(CaseLimit)); }
