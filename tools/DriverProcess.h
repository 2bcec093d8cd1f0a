#pragma once
// A program the random driver starts (the program under test, the window
// manager) in a working folder of the run's: its output goes to a log
// file, and its end can be awaited together with X events through a
// process file descriptor.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class TConfinement;

class TProcess {
 public:
  // Confinement: what keeps the program from the driver's user's files
  // (none: it runs as the driver does); it must outlive the process.
  TProcess(std::vector<std::string> command, std::string folder, std::string log,
           const TConfinement* confinement = nullptr);
  // Kills the program if it still runs.
  ~TProcess();
  TProcess(const TProcess&) = delete;
  TProcess& operator=(const TProcess&) = delete;

  // Throws std::runtime_error when it cannot start.
  void Start();
  pid_t Id() const { return Pid; }
  // Readable once the program has ended.
  int EndDescriptor() const { return PidDescriptor; }
  // The wait status once the program has ended.
  std::optional<int> Ended();
  // Waits up to the limit for the program to end; its wait status then.
  std::optional<int> Await(std::chrono::milliseconds limit);
  // Asks the program to end (SIGTERM), as a logout does.
  void AskToEnd();
  // Asks the program to end and waits up to the limit; then kills it. The
  // wait status.
  int Stop(std::chrono::seconds limit);
  void Kill();

 private:
  std::vector<std::string> Command;
  std::string Folder;
  std::string Log;
  const TConfinement* Confinement;
  pid_t Pid = -1;
  int PidDescriptor = -1;
  std::optional<int> Status;
};

// A deadline in the time a process could run: the process's waits for a
// processor move it on, as on a busy machine they are not the process's
// own, and grow without bound.
class TProcessDeadline {
 public:
  using TClock = std::chrono::steady_clock;
  TProcessDeadline(const TProcess& process, TClock::duration limit);
  TClock::time_point At() const;
  bool Passed() const { return TClock::now() >= At(); }

 private:
  std::string Task;
  TClock::time_point Start;
  TClock::duration Limit;
  std::chrono::nanoseconds WaitedBefore;
};

// "exit status 1", "signal 11 (Segmentation fault)".
std::string StatusText(int status);
// An exit with status 0.
bool NormalEnd(int status);
