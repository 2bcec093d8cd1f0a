#pragma once
// The clipboard and the primary selection as the random driver sets them
// before a paste: it owns both with a window of its own and answers the
// program's requests for them while it waits for the program.

#include <string>

#include <xcb/xcb.h>

#include "tools/DriverStep.h"

class TDisplay;

class TClipboard {
 public:
  explicit TClipboard(TDisplay& display);
  ~TClipboard();
  TClipboard(const TClipboard&) = delete;
  TClipboard& operator=(const TClipboard&) = delete;

  // Gives both selections the content (text: the text given).
  void Set(TClipboardContent content, const std::string& text);
  // Answers a request for a selection the driver holds; false when the
  // event is none of the selections'.
  bool Handle(const xcb_generic_event_t& event);

 private:
  TDisplay& Display;
  xcb_window_t Owner;
  TClipboardContent Content = TClipboardContent::None;
  std::string Text;
  std::string BigText;  // made at its first use

  void Own(xcb_window_t owner);
  void Answer(const xcb_selection_request_event_t& request);
  // Puts the data for the target on the property; false for a target the
  // content does not offer.
  bool Store(const xcb_selection_request_event_t& request, xcb_atom_t property);
};
