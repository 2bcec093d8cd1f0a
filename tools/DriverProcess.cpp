/*
 * Starts a program with fork and execvp, follows it through a process descriptor, and ends it by
 * request or by force. Start sets Pid and PidDescriptor and clears Status. Ended or Kill reaps the
 * child, closes the descriptor and stores Status, from which later calls answer. TProcessDeadline
 * stretches a fixed limit by the time the process has waited for a processor.
 */
#include "tools/DriverProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "tools/DriverConfinement.h"
#include "tools/ProcessorWait.h"

TProcess::TProcess(std::vector<std::string> command, std::string folder, std::string log,
                   const TConfinement* confinement)
    : Command(std::move(command)), Folder(std::move(folder)), Log(std::move(log)), Confinement(confinement) {}

TProcess::~TProcess() { Kill(); }

void TProcess::Start() {
  // Appending keeps the output of earlier starts, so the offset that TLogWatch has reached stays
  // valid after a restart.
  const int output = open(Log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (output < 0) throw std::runtime_error("cannot write " + Log);
  std::vector<char*> arguments;
  for (std::string& argument : Command) arguments.push_back(argument.data());
  arguments.push_back(nullptr);
  Pid = fork();
  if (Pid == 0) {
    const int input = open("/dev/null", O_RDONLY);
    dup2(input, 0);
    // The copies made by dup2 lack the close-on-exec flag, so they survive execvp while output
    // itself is closed there.
    dup2(output, 1);
    dup2(output, 2);
    if (Confinement && !Confinement->Enter()) _exit(125);
    if (chdir(Folder.c_str()) != 0) _exit(126);
    execvp(arguments[0], arguments.data());
    // Start has no other word of a failure in the child: it shows later as exit status 125
    // (confinement), 126 (folder) or 127 (execvp).
    _exit(127);
  }
  close(output);
  if (Pid < 0) throw std::runtime_error("cannot start " + Command[0]);
  // The C library's declaration of pidfd_open lacks C linkage.
  PidDescriptor = int(syscall(SYS_pidfd_open, Pid, 0));
  if (PidDescriptor < 0) throw std::runtime_error("cannot watch " + Command[0]);
  Status.reset();
}

std::optional<int> TProcess::Ended() {
  // A child can be reaped only once, so a stored status is returned without another waitpid.
  if (Status || Pid < 0) return Status;
  int status = 0;
  if (waitpid(Pid, &status, WNOHANG) != Pid) return std::nullopt;
  close(PidDescriptor);
  PidDescriptor = -1;
  Status = status;
  return Status;
}

std::optional<int> TProcess::Await(std::chrono::milliseconds limit) {
  if (Ended()) return Status;
  pollfd end{PidDescriptor, POLLIN, 0};
  poll(&end, 1, int(limit.count()));
  return Ended();
}

void TProcess::AskToEnd() {
  // Until it is reaped, an ended child keeps its process id, so the signal cannot reach an
  // unrelated process.
  if (Pid > 0 && !Ended()) kill(Pid, SIGTERM);
}

int TProcess::Stop(std::chrono::seconds limit) {
  AskToEnd();
  Await(limit);
  Kill();
  // Kill has reaped the child if Ended had not, so Status is set here, provided that Start
  // succeeded before.
  return *Status;
}

void TProcess::Kill() {
  if (Pid < 0 || Ended()) return;
  kill(Pid, SIGKILL);
  int status = 0;
  waitpid(Pid, &status, 0);
  close(PidDescriptor);
  PidDescriptor = -1;
  Status = status;
}

TProcessDeadline::TProcessDeadline(const TProcess& process, TClock::duration limit)
    : Task(std::to_string(process.Id())), Start(TClock::now()), Limit(limit), WaitedBefore(WaitedForProcessor(Task)) {}

// Once the process has gone its waits read as none: the deadline is the
// limit's.
TProcessDeadline::TClock::time_point TProcessDeadline::At() const {
  // With a limit of 30 s, and waits of 2 s at construction and 5 s now, the deadline is 33 s after
  // Start.
  return Start + Limit + std::max(std::chrono::nanoseconds(0), WaitedForProcessor(Task) - WaitedBefore);
}

std::string StatusText(int status) {
  if (WIFSIGNALED(status))
    return "signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  return "exit status " + std::to_string(WEXITSTATUS(status));
}

bool NormalEnd(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
