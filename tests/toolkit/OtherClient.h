#pragma once
// The clipboard and the primary selection held by another client, for
// tests on a real display (the xcb platform): an owner from a connection
// and a thread of its own (tools/SelectionOwner.h), serving requests until
// it goes.

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <xcb/xcb.h>

#include "tools/SelectionOwner.h"

class TOtherClient {
public:
  TOtherClient();
  ~TOtherClient();
  TOtherClient(const TOtherClient&) = delete;
  TOtherClient& operator=(const TOtherClient&) = delete;

  void Own(TSelectionContent content);
  // As an owner that was stopped (false) and goes on again (true).
  void SetAnswers(bool answers);
  // As an owner that was stopped and goes on the pause after the next
  // request it takes, answering that one and those after it then.
  void GoOnAfter(std::chrono::milliseconds pause);
  // Until it goes on after GoOnAfter's pause.
  bool Stopped();
  int Requests();

  using TClock = std::chrono::steady_clock;
  // When it took the request after which it goes on (none yet: nullopt).
  std::optional<TClock::time_point> StoppedAt();

private:

  // Until the stop pipe closes.
  void Serve();
  // Milliseconds until the owner goes on, -1 while it waits for nothing.
  int PollTimeout();

  xcb_connection_t* link_;
  std::mutex mutex_;
  TSelectionOwner owner_;
  // The pause of GoOnAfter, the requests taken before it, and when the
  // owner took one more.
  std::optional<std::chrono::milliseconds> pause_;
  int takenBefore_ = 0;
  std::optional<TClock::time_point> stoppedAt_;
  int stop_[2] = {-1, -1};
  std::thread serving_;
};

// The content, its owner leaving every request unanswered.
TSelectionContent Unanswered(TSelectionContent content);

// Qt learns of a new owner from the server: the program's events run until
// the clipboard and the selection say their content changed.
bool ContentChanges(const std::function<void()>& change);
