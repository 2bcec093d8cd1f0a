#pragma once
// Another client's hold on the clipboard and the primary selection, as
// the tests and the random driver give them to the program: it owns both
// with a window of its own and answers each request with its content, or
// leaves every request unanswered as an owner does that was stopped or
// hangs. The caller reads the connection's events and hands each to
// Handle.

#include <map>
#include <string>
#include <vector>

#include <xcb/xcb.h>

struct TSelectionContent {
  // The targets it is offered under, each giving Data; TARGETS lists them.
  std::vector<std::string> Targets;
  std::string Data;
  // False: requests are taken and never answered.
  bool Answers = true;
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
  // Answers the requests that come from now on, or leaves them unanswered,
  // keeping the content: as an owner that was stopped and goes on again.
  void SetAnswers(bool answers) { content_.Answers = answers; }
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
  xcb_connection_t* link_;
  xcb_window_t window_;
  TSelectionContent content_;
  int requests_ = 0;
  std::map<std::string, xcb_atom_t> atoms_;

  xcb_atom_t Atom(const std::string& name);
  xcb_window_t CreateWindow();
  void SetOwner(xcb_window_t owner);
  void Answer(const xcb_selection_request_event_t& request);
  // Puts the data for the target on the property; false for a target the
  // content does not offer.
  bool Store(const xcb_selection_request_event_t& request, xcb_atom_t property);
};
