#pragma once
// The clipboard and the primary selection held by another client, for
// tests on a real display (the xcb platform): an owner from a connection
// and a thread of its own (tools/SelectionOwner.h), serving requests until
// it goes.

#include <functional>
#include <mutex>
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
  int Requests();

private:
  // Until the stop pipe closes.
  void Serve();

  xcb_connection_t* link_;
  std::mutex mutex_;
  TSelectionOwner owner_;
  int stop_[2] = {-1, -1};
  std::thread serving_;
};

// The content, its owner leaving every request unanswered.
TSelectionContent Unanswered(TSelectionContent content);

// Qt learns of a new owner from the server: the program's events run until
// the clipboard and the selection say their content changed.
bool ContentChanges(const std::function<void()>& change);
