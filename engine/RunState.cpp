#include "engine/RunState.h"

#include <time.h>

#include <cstdint>
#include <utility>

#include "engine/MessageChannel.h"
#include "engine/RunFlags.h"
#include "engine/Value.h"
#include "engine/VarText.h"
#include "engine/XBuilder.h"

namespace {

constexpr std::int64_t PumpIntervalNs = 2'000'000;

TMessagePump Pump;
std::int64_t LastPumpNs = 0;

// The kernel's coarse clock costs a few nanoseconds and ticks every few
// milliseconds, which is all the gate needs.
std::int64_t CoarseNowNs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

namespace {

bool* RunningFlag = nullptr;
std::function<void()> AnnounceRunEnd;

}  // namespace

void SetRunningFlag(bool* running, std::function<void()> announceEnd) {
  RunningFlag = running;
  AnnounceRunEnd = std::move(announceEnd);
}

void RunAsEvent(const std::function<void()>& body) {
  if (!RunningFlag || *RunningFlag) {
    body();
    return;
  }
  struct TRunning {
    explicit TRunning(bool& flag) : Flag(flag) { Flag = true; }
    ~TRunning() {
      ClearRunFlags();
      Flag = false;
      if (AnnounceRunEnd) AnnounceRunEnd();
    }
    bool& Flag;
  } running(*RunningFlag);
  ResetRunState();
  body();
}

bool RunReportingFaults(const std::function<bool()>& work) {
  bool done = false;
  RunAsEvent([&] { ReportingFaults([&] { done = work(); }); });
  return done;
}

namespace {

int GuardedRuns = 0;  // TRunEndsAtFirstError guards alive, outside the pump
std::uint64_t GuardedRunErrors = 0;  // the errors reported in guarded runs so far
// AbortFlag was raised by an error in a guarded run, not by an abort.
bool EndedByError = false;

}  // namespace

void ResetRunState() {
  ClearRunFlags();
  ClearLastError();
}

void ClearRunFlags() {
  BreakFlag = false;
  ContinueFlag = false;
  ExitFlag = false;
  AbortFlag = false;
  EndedByError = false;
  NoUIFlag = false;
}

void RaiseAbortFlag() {
  AbortFlag = true;
  EndedByError = false;
}

TRunEndsAtFirstError::TRunEndsAtFirstError() : errorsBefore_(GuardedRunErrors) { ++GuardedRuns; }

TRunEndsAtFirstError::~TRunEndsAtFirstError() {
  if (--GuardedRuns > 0 || !EndedByError) return;
  EndedByError = false;
  AbortFlag = false;
}

bool TRunEndsAtFirstError::ErrorReported() const { return GuardedRunErrors != errorsBefore_; }

void EndGuardedRunAtError() {
  if (GuardedRuns == 0) return;
  ++GuardedRunErrors;
  if (AbortFlag) return;
  AbortFlag = true;
  EndedByError = true;
}

void ResetEngineState() {
  ResetRunState();
  IntegerFormat = ifDecimal;
  ListLevel = 0;
  ListLabel.clear();
  ListKind = lkOutput;
  LastPumpNs = 0;
  TXBuilder::ResetUntitledPrograms();
}

bool MessagePumpSet = false;

void SetMessagePump(TMessagePump pump) {
  Pump = std::move(pump);
  MessagePumpSet = static_cast<bool>(Pump);
}

void PumpMessagesWhenDue() {
  std::int64_t now = CoarseNowNs();
  if (now - LastPumpNs < PumpIntervalNs) return;
  LastPumpNs = now;
  // The handlers' errors are their own, not those of a guarded run the
  // pump interrupts.
  struct TApartFromGuardedRuns {
    TApartFromGuardedRuns() : Saved(std::exchange(GuardedRuns, 0)) {}
    ~TApartFromGuardedRuns() { GuardedRuns = Saved; }
    int Saved;
  } apart;
  Pump();
}
