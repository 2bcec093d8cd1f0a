#pragma once
// Another client's hold on the clipboard and the primary selection, as
// the tests and the random driver give them to the program: it owns both
// with a window of its own and answers each request with its content (in
// one piece, or slowly in parts), or leaves every request unanswered as an
// owner does that was stopped or hangs. The caller reads the connection's
// events and hands each to Handle.

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <xcb/xcb.h>

struct TSelectionContent {
  // The targets it is offered under, each giving Data; TARGETS lists them.
  std::vector<std::string> Targets;
  std::string Data;
  // False: requests are taken and left unanswered until the owner goes on
  // (SetAnswers), as one that was stopped.
  bool Answers = true;
  // Above zero: the data goes in parts of at most this many bytes
  // ("INCR"), each when the requestor took the one before and a pause
  // after it, as from an owner slow to send.
  std::size_t PartSize = 0;
  std::chrono::milliseconds PartPause{0};
};

// Text under the targets programs ask text by.
TSelectionContent TextContent(std::string text);

class TSelectionOwner {
 public:
  explicit TSelectionOwner(xcb_connection_t* link);
  ~TSelectionOwner();
  TSelectionOwner(const TSelectionOwner&) = delete;
  TSelectionOwner& operator=(const TSelectionOwner&) = delete;

  // Takes both selections anew: a new content for every other client.
  void Own(TSelectionContent content);
  // Answers the requests it took meanwhile and those that come from now
  // on, or leaves them unanswered, keeping the content: as an owner that
  // was stopped and goes on again.
  void SetAnswers(bool answers);
  // Leaves both selections without owner.
  void Disown();
  // Leaves both to an owner that quits at once: the server clears a
  // selection whose owner's window goes.
  void Quit();
  // Answers a request for the selections; false when the event is none of
  // the selections'.
  bool Handle(const xcb_generic_event_t& event);
  // The requests taken since it was made.
  int Requests() const { return requests_; }

 private:
  // Data on its way in parts: where it goes, and how much of it went.
  struct TTransfer {
    xcb_window_t Requestor;
    xcb_atom_t Property;
    xcb_atom_t Type;
    std::size_t Sent;
  };

  xcb_connection_t* link_;
  xcb_window_t window_;
  TSelectionContent content_;
  int requests_ = 0;
  std::map<std::string, xcb_atom_t> atoms_;
  std::vector<TTransfer> transfers_;
  // Taken while it does not answer.
  std::vector<xcb_selection_request_event_t> unanswered_;

  xcb_atom_t Atom(const std::string& name);
  xcb_window_t CreateWindow();
  void SetOwner(xcb_window_t owner);
  void Answer(const xcb_selection_request_event_t& request);
  // Puts the data for the target on the property; false for a target the
  // content does not offer.
  bool Store(const xcb_selection_request_event_t& request, xcb_atom_t property);
  // Starts sending the data in parts: the first goes once the requestor
  // deleted the property, which now tells the size.
  void StartTransfer(const xcb_selection_request_event_t& request, xcb_atom_t property);
  // The next part of a transfer whose property the requestor deleted (an
  // empty one ends it); false when the event is no such deletion.
  bool SendNextPart(const xcb_property_notify_event_t& change);
};
