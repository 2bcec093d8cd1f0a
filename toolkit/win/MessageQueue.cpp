/*
 * Gives each thread a queue of its own and runs the loops that empty it. SendMessage calls a
 * window of the calling thread directly; for another thread's window it leaves a record in that
 * thread's queue and blocks until the record is answered. PeekMessage first answers such records,
 * then looks for a posted message, a window to paint and a due timer; GetMessage and ModalLoopStep
 * are built on it. Each queue has its own lock, which is not held while a window procedure runs.
 * The message position, the exception handler, the modal filter and the end request are single
 * variables outside the queues.
 */
#include "toolkit/win/MessageQueue.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "toolkit/win/Clock.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/RegisteredNames.h"
#include "toolkit/win/Timers.h"
#include "toolkit/win/WindowRecord.h"

namespace {

// A message sent from another thread; the sender waits until Done.
struct TSentMessage {
  HWND Window;
  UINT Message;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result = 0;
  bool Done = false;
};

// Lock guards all the other members. Arrived wakes the thread that owns the queue; Replied wakes
// the threads that sent to it.
struct TThreadQueue {
  std::mutex Lock;
  std::condition_variable Arrived;
  std::condition_variable Replied;
  std::deque<MSG> Posted;
  // Points to records on the senders' stacks, which last because each sender stays in
  // SendToOtherThread until its record is Done.
  std::deque<TSentMessage*> Sent;
  // A flag and not an entry in Posted, so quitting waits behind posted messages, and a second
  // request before retrieval only replaces the code.
  bool QuitPosted = false;
  int QuitCode = 0;
};

// Creates the queue on first use, from whichever thread asks. Entries are not erased, so the
// reference stays good after the map's lock is released.
TThreadQueue& QueueOf(std::thread::id thread) {
  static std::mutex lock;
  static std::map<std::thread::id, std::unique_ptr<TThreadQueue>> queues;
  std::lock_guard guard(lock);
  auto& queue = queues[thread];
  if (!queue) queue = std::make_unique<TThreadQueue>();
  return *queue;
}

TThreadQueue& OwnQueue() { return QueueOf(std::this_thread::get_id()); }

// WaitMessage blocks either on Arrived or inside the backend, so both are woken.
void Notify(TThreadQueue& queue) {
  queue.Arrived.notify_all();
  if (IWindowBackend* backend = WindowBackend()) backend->Wake();
}

// Both ends count: 0x0100 to 0x0108 takes WM_KEYDOWN and WM_SYSKEYUP but not WM_PAINT (0x000F).
bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

TPoint CurrentPos;
DWORD CurrentTime = 0;
TExceptionHandler ExceptionHandler;
TMessageFilter ModalFilter;
bool EndWasRequested = false;

// The filter's, unless it handles the message (or fails).
bool Filtered(MSG& message) {
  if (!ModalFilter) return false;
  try {
    return ModalFilter(message);
  } catch (...) {
    // A filter that threw counts as having handled the message: it is reported and dropped, and
    // the loop goes on.
    HandleEscapedException(std::current_exception());
    return true;
  }
}

// An exception leaving here would skip setting Done and leave the sender waiting forever, so it is
// reported on this thread and the sender gets 0.
LRESULT CallGuarded(const TSentMessage& sent) {
  try {
    return CallWindowProcedure(sent.Window, sent.Message, sent.WParam, sent.LParam);
  } catch (...) {
    HandleEscapedException(std::current_exception());
    return 0;
  }
}

// Runs the messages other threads sent to this one and wakes their senders.
void ProcessSentMessages() {
  TThreadQueue& queue = OwnQueue();
  for (;;) {
    TSentMessage* sent;
    {
      // Held only to take one record: the procedure called below may post or send to this same
      // queue, and the mutex is not recursive.
      std::lock_guard guard(queue.Lock);
      if (queue.Sent.empty()) return;
      sent = queue.Sent.front();
      queue.Sent.pop_front();
    }
    const LRESULT result = CallGuarded(*sent);
    std::lock_guard guard(queue.Lock);
    // Written under the lock the sender waits with. Once it is released the sender may return and
    // its record is gone, so nothing touches the record after this block.
    sent->Result = result;
    sent->Done = true;
    queue.Replied.notify_all();
  }
}

LRESULT SendToOtherThread(std::thread::id thread, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TThreadQueue& queue = QueueOf(thread);
  TSentMessage sent{window, message, wParam, lParam};
  {
    std::lock_guard guard(queue.Lock);
    queue.Sent.push_back(&sent);
  }
  Notify(queue);
  std::unique_lock lock(queue.Lock);
  // Several senders can wait on the same condition, so each one checks its own record.
  queue.Replied.wait(lock, [&sent] { return sent.Done; });
  return sent.Result;
}

// Takes the oldest match and leaves those it skips in order. WM_QUIT comes only when no posted
// message matches and no window is asked for; a range of 0x0100 to 0x0108 leaves it pending.
bool TakePosted(TThreadQueue& queue, MSG& message, HWND window, UINT first, UINT last, bool remove) {
  std::lock_guard guard(queue.Lock);
  for (auto it = queue.Posted.begin(); it != queue.Posted.end(); ++it)
    if ((!window || it->hwnd == window) && InRange(it->message, first, last)) {
      message = *it;
      if (remove) queue.Posted.erase(it);
      return true;
    }
  if (queue.QuitPosted && !window && InRange(WM_QUIT, first, last)) {
    message = {nullptr, WM_QUIT, static_cast<WPARAM>(queue.QuitCode), 0, GetTickCount(), CurrentPos};
    if (remove) queue.QuitPosted = false;
    return true;
  }
  return false;
}

}  // namespace

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const TWindowRecord* record = FindWindowRecord(window);
  if (!record) return 0;
  // On the window's own thread the procedure runs at once, ahead of anything queued, and its
  // exceptions reach the caller.
  if (record->Thread != std::this_thread::get_id())
    return SendToOtherThread(record->Thread, window, message, wParam, lParam);
  return CallWindowProcedure(window, message, wParam, lParam);
}

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  std::thread::id thread = std::this_thread::get_id();
  if (window) {
    const TWindowRecord* record = FindWindowRecord(window);
    if (!record) return false;
    thread = record->Thread;
  }
  TThreadQueue& queue = QueueOf(thread);
  {
    std::lock_guard guard(queue.Lock);
    queue.Posted.push_back({window, message, wParam, lParam, GetTickCount(), CurrentPos});
  }
  Notify(queue);
  return true;
}

// Removes only posted messages of this window; messages to the thread itself and records in Sent
// stay.
void DropPostedMessages(const TWindowRecord& record) {
  TThreadQueue& queue = QueueOf(record.Thread);
  std::lock_guard guard(queue.Lock);
  std::erase_if(queue.Posted, [&record](const MSG& message) { return message.hwnd == record.Handle; });
}

void PostQuitMessage(int exitCode) {
  TThreadQueue& queue = OwnQueue();
  {
    std::lock_guard guard(queue.Lock);
    queue.QuitPosted = true;
    queue.QuitCode = exitCode;
  }
  Notify(queue);
}

// Sent messages run even if the filter matches nothing. The chain stops at the first source that
// fills the message, so a timer is tried only when nothing is posted or to be painted.
bool PeekMessage(MSG& message, HWND window, UINT first, UINT last, UINT remove) {
  ProcessSentMessages();
  const bool removing = (remove & PM_REMOVE) != 0;
  if (TakePosted(OwnQueue(), message, window, first, last, removing) ||
      (InRange(WM_PAINT, first, last) && FindWindowToPaint(message, window)) ||
      (InRange(WM_TIMER, first, last) && TakeDueTimer(message, window, removing))) {
    // Painting and timers are not input: they leave the message position alone.
    if (removing && message.message != WM_PAINT && message.message != WM_TIMER)
      SetCurrentMessageInfo(message.pt, message.time);
    return true;
  }
  return false;
}

bool GetMessage(MSG& message, HWND window, UINT first, UINT last) {
  while (!PeekMessage(message, window, first, last, PM_REMOVE)) WaitMessage();
  return message.message != WM_QUIT;
}

// A timer with a callback in lParam calls it directly, past the window procedure.
LRESULT DispatchMessage(const MSG& message) {
  if (message.message == WM_TIMER && message.lParam) {
    reinterpret_cast<TIMERPROC>(message.lParam)(message.hwnd, WM_TIMER, message.wParam, message.time);
    return 0;
  }
  return SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
}

void SetEndRequested(bool requested) {
  EndWasRequested = requested;
  // A loop about to wait (its idle work asked for the end) wakes to end.
  if (requested) PostMessage(nullptr, WM_NULL, 0, 0);
}

bool EndRequested() { return EndWasRequested; }

TModalStep ModalLoopStep() {
  // Tested before retrieval, so messages still queued stay there.
  if (EndWasRequested) return TModalStep::End;
  MSG message;
  if (!PeekMessage(message, nullptr, 0, 0, PM_REMOVE)) return TModalStep::Idle;
  if (message.message == WM_QUIT) {
    // Retrieval cleared the quit flag. Setting it again with the same code lets nested loops end
    // one after the other, each seeing WM_QUIT.
    PostQuitMessage(static_cast<int>(message.wParam));
    return TModalStep::End;
  }
  // A filtered message still answers Dispatched, so the loop asks for the next one before it goes
  // idle.
  if (!Filtered(message)) DispatchMessage(message);
  return TModalStep::Dispatched;
}

void SetModalMessageFilter(TMessageFilter filter) { ModalFilter = std::move(filter); }

bool HasPendingMessages() {
  TThreadQueue& queue = OwnQueue();
  {
    std::lock_guard guard(queue.Lock);
    if (!queue.Posted.empty() || !queue.Sent.empty() || queue.QuitPosted) return true;
  }
  MSG ignored;
  if (FindWindowToPaint(ignored, nullptr)) return true;
  const auto toTimer = MillisecondsToNextTimer();
  return toTimer && *toTimer == 0;
}

// Keys held back for the loop outside one that had its answer come before
// new input.
void WaitMessage() {
  if (HasPendingMessages() || DeliverHeldKeys()) return;
  const auto toTimer = MillisecondsToNextTimer();
  // -1 stands for no time limit, when no timer is set.
  const int timeout = toTimer ? static_cast<int>(*toTimer) : -1;
  if (IWindowBackend* backend = WindowBackend()) {
    backend->ProcessEvents(true, timeout);
    return;
  }
  TThreadQueue& queue = OwnQueue();
  std::unique_lock lock(queue.Lock);
  // Checked under the lock, so a message posted since the test above is not slept through, and a
  // spurious wakeup goes back to waiting.
  const auto arrived = [&queue] { return !queue.Posted.empty() || !queue.Sent.empty() || queue.QuitPosted; };
  if (timeout < 0)
    queue.Arrived.wait(lock, arrived);
  else
    queue.Arrived.wait_for(lock, std::chrono::milliseconds(timeout), arrived);
}

UINT RegisterWindowMessage(const std::string& name) { return RegisterName(name); }

DWORD GetMessagePos() {
  // Keeps 16 bits of each coordinate: X -5 and Y 10 give 0x000AFFFB, so a reader must sign-extend
  // both halves.
  return MAKELONG(static_cast<WORD>(CurrentPos.X), static_cast<WORD>(CurrentPos.Y));
}

DWORD GetMessageTime() { return CurrentTime; }

void SetCurrentMessageInfo(TPoint screenPoint, DWORD time) {
  CurrentPos = screenPoint;
  CurrentTime = time;
}

void SetExceptionHandler(TExceptionHandler handler) { ExceptionHandler = std::move(handler); }

void HandleEscapedException(std::exception_ptr exception) {
  if (ExceptionHandler) {
    ExceptionHandler(exception);
    return;
  }
  // Rethrown only to learn its type, so the text of a standard exception can be written out.
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "unknown exception in a window handler\n");
  }
}
