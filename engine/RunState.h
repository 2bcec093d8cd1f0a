#pragma once
// The start of every run, and the window messages a running script lets
// through. The windows and the scripts share one thread: a running script
// keeps the windows alive by processing their pending messages now and
// then, which is how an abort request reaches it.

#include <algorithm>
#include <cstdint>
#include <functional>

#include "engine/RunFlags.h"
#include "runtime/Exceptions.h"

// Clears the run flags (BreakFlag, ContinueFlag, ExitFlag, AbortFlag,
// NoUIFlag) and the last error, before every compilation and run.
void ResetRunState();

// Clears the run flags but keeps the last error, for its caller to read:
// at the end of every run. An abort belongs to the run it stopped; what
// runs once that run has ended (a window's command, the next run) must not
// see it.
void ClearRunFlags();

// Ends the whole run (the Abort command, Fatal): AbortFlag, which lasts
// until the run ends.
void RaiseAbortFlag();

// While one lives, a routine runs on behalf of a built-in routine that runs
// it many times in one call (an integrand, an objective function, Apply's
// routine), and whose run fails when it reports an error. The first error
// reported in that run, at any depth of calls, ends the run at once, as an
// abort ends a program: no statement after it runs, in the routine or in
// the routines it called, so the run's error line is its only one. When
// the outermost one ends, that stop is lifted and the built-in's caller
// goes on; an abort raised meanwhile stays. What the windows' handlers
// report while the run lets them through (a line typed meanwhile, refused)
// is none of the run's doing.
class TRunEndsAtFirstError {
public:
  TRunEndsAtFirstError();
  ~TRunEndsAtFirstError();
  TRunEndsAtFirstError(const TRunEndsAtFirstError&) = delete;
  TRunEndsAtFirstError& operator=(const TRunEndsAtFirstError&) = delete;

  // Whether the run has reported an error so far.
  bool ErrorReported() const;

private:
  std::uint64_t errorsBefore_;
};

// The error reporter's part of the above: ends the run one guards.
void EndGuardedRunAtError();

// The engine's process-wide state as the process started it: the run
// state above, the integer text format, the listing in progress, the
// pump's clock gate (the next pump is due at once) and the numbers of
// untitled programs. Engines and message
// sinks are made and set by their owners.
void ResetEngineState();

// An event a host fires while no run is in progress is a run of its own:
// the run flags reset and the engine's running flag set for its length,
// on every path, and its end announced as the engine announces the end of
// its own runs. Fired during a run it is part of that run. The engine sets
// its flag and its announcement; nil without an engine.
void SetRunningFlag(bool* running, std::function<void()> announceEnd);
void RunAsEvent(const std::function<void()>& body);
// The same for work that reads or writes data for a window's command (a
// load, an import): a platform fault becomes its error line, an abort ends
// it silently; the work's answer, false on either.
bool RunReportingFaults(const std::function<bool()>& work);

// Processes the window layer's pending messages; none is set while headless.
using TMessagePump = std::function<void()>;
void SetMessagePump(TMessagePump pump);

// The inline gate's parts: whether a pump is set, and the clock-gated run.
extern bool MessagePumpSet;
void PumpMessagesWhenDue();

// Runs the pump, unless NoUIFlag is set or it ran less than a few
// milliseconds ago: statements call this before each step, and the gate
// keeps their cost to one coarse clock read (and to two flag tests inline
// while no pump is set).
inline void ProcessMessages() {
  if (MessagePumpSet && !NoUIFlag) PumpMessagesWhenDue();
}

// Long built-ins call this between pieces of work of about a millisecond,
// so that an abort request reaches them as it reaches a script's loop:
// messages are let through, and EAborted is thrown once an abort is
// pending (the call then fails as an aborted run does).
inline void CheckAbort() {
  ProcessMessages();
  if (AbortFlag) throw EAborted();
}

// Elements made, read or computed between two abort checks in the usual
// element loop of a built-in: well under a millisecond.
constexpr long ElementsPerAbortCheck = 1 << 16;

// For loops whose single steps are too small to check each: CheckAbort
// once Steps units of work were counted by Step.
class TAbortCountdown {
public:
  explicit TAbortCountdown(long steps = ElementsPerAbortCheck) : steps_(steps), left_(steps) {}

  void Step(long work = 1) {
    if ((left_ -= work) > 0) return;
    left_ = steps_;
    CheckAbort();
  }

  // Whether step(i) holds for every i below count, stopping at the first
  // that fails. The steps are counted a piece at a time, which keeps the
  // count out of the loop over a piece.
  template <class TIndex, class TStep>
  bool Every(TIndex count, TStep step) {
    for (TIndex first = 0; first < count; first = Next(first, count)) {
      const TIndex last = Next(first, count);
      for (TIndex i = first; i < last; ++i)
        if (!step(i)) return false;
      Step(static_cast<long>(last - first));
    }
    return true;
  }

private:
  // The end of the piece that starts at first.
  template <class TIndex>
  TIndex Next(TIndex first, TIndex count) const {
    return count - first > steps_ ? static_cast<TIndex>(first + steps_) : count;
  }

  long steps_;
  long left_;
};

// Makes the elements [0, count) of new storage by make(first, n), counting
// each piece on abortCheck when there is one (else in one piece): the new
// pages of a long block take seconds to touch. A piece is a quarter of a
// megabyte of 16-byte elements.
template <class TIndex, class TMake>
void MakeInPieces(TIndex count, TAbortCountdown* abortCheck, TMake make) {
  const TIndex piece = abortCheck ? TIndex{1 << 14} : count;
  for (TIndex first = 0; first < count;) {
    const TIndex n = std::min(piece, static_cast<TIndex>(count - first));
    make(first, n);
    first += n;
    if (abortCheck) abortCheck->Step(static_cast<long>(n));
  }
}
