#pragma once
// A test program runs all its cases in one process: a case that hangs
// would hold the program until CTest's limit for the whole program ends it
// without a word on which case it was. The watchdog names the case that
// runs past its limit and ends the program with a failure; test mains
// install it before RUN_ALL_TESTS.

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

class TTestWatchdog final : public testing::EmptyTestEventListener {
public:
  explicit TTestWatchdog(std::chrono::seconds limit) : limit_(limit) {}
  ~TTestWatchdog() override { Stop(); }

  void OnTestProgramStart(const testing::UnitTest&) override {
    watcher_ = std::thread([this] { Watch(); });
  }
  void OnTestStart(const testing::TestInfo& test) override {
    const std::lock_guard lock(mutex_);
    running_ = std::string(test.test_suite_name()) + "." + test.name();
    deadline_ = std::chrono::steady_clock::now() + limit_;
    changed_.notify_one();
  }
  void OnTestEnd(const testing::TestInfo&) override {
    const std::lock_guard lock(mutex_);
    running_.clear();
    changed_.notify_one();
  }
  void OnTestProgramEnd(const testing::UnitTest&) override { Stop(); }

private:
  void Watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      if (running_.empty()) {
        changed_.wait(lock);
        continue;
      }
      const std::string watched = running_;
      const auto deadline = deadline_;
      if (changed_.wait_until(lock, deadline) == std::cv_status::timeout && running_ == watched &&
          deadline_ == deadline)
        Expire(watched);
    }
  }

  // The hung case cannot be stopped from here, nor can the cases after it
  // run: the process ends, without its destructors (they may wait for the
  // hung thread). The processes the case started go first: left running,
  // they would hold CTest's pipe and the run with it.
  [[noreturn]] void Expire(const std::string& test) const {
    std::printf("[  TIMEOUT ] %s still runs after %lld s\n", test.c_str(),
                static_cast<long long>(limit_.count()));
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

  const std::chrono::seconds limit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string running_;  // the case that runs, empty between cases
  std::chrono::steady_clock::time_point deadline_;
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

// The limit a case has before it counts as hung: no case needs more than a
// few seconds, but the sanitizers make the longest ones (a million-operator
// expression) several times slower, on a busy two-core machine too.
#ifdef QUANTREL_TESTS_SANITIZED
inline constexpr std::chrono::seconds CaseLimit{60};
#else
inline constexpr std::chrono::seconds CaseLimit{20};
#endif
// A case on a real display waits for the X server and other clients too,
// which a busy machine slows as much as the case itself: it starts the
// program's windows there and has them shown, several times over.
inline constexpr std::chrono::seconds DisplayCaseLimit = 3 * CaseLimit;

inline void WatchEachTest(std::chrono::seconds limit = CaseLimit) {
  testing::UnitTest::GetInstance()->listeners().Append(new TTestWatchdog(limit));
}
