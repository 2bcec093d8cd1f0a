#pragma once
// The clipboard and the primary selection as the random driver sets them
// before a paste: it owns both with a window of its own and answers the
// program's requests for them while it waits for the program.

#include <string>

#include <xcb/xcb.h>

#include "tools/DriverStep.h"
#include "tools/SelectionOwner.h"

class TDisplay;

class TClipboard {
 public:
  explicit TClipboard(TDisplay& display);

  // Gives both selections the content (text: the text given).
  void Set(TClipboardContent content, const std::string& text);
  // Answers a request for a selection the driver holds; false when the
  // event is none of the selections'.
  bool Handle(const xcb_generic_event_t& event) { return Owner.Handle(event); }

 private:
  TSelectionOwner Owner;
  std::string BigText;  // made at its first use
};
