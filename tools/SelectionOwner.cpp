/*
 * Serves the clipboard and the primary selection from one content over an xcb connection. Own
 * stores the content and claims both selections; from then on the caller's events drive the rest
 * through Handle. A request goes to Answer, where Store writes the data on the requestor's
 * property or starts a transfer in parts, and later deletions of that property make SendNextPart
 * send on. Transfers keep only an offset into the shared content, so they are valid for that
 * content alone.
 */
#include "tools/SelectionOwner.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>

namespace {

// xcb allocates replies with malloc and leaves freeing them to the caller; a null reply is held
// without harm.
template <class T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
  return {reply, &std::free};
}

}  // namespace

TSelectionContent TextContent(std::string text) {
  return {{"UTF8_STRING", "STRING", "text/plain;charset=utf-8", "text/plain"}, std::move(text)};
}

TSelectionOwner::TSelectionOwner(xcb_connection_t* link) : link_(link), window_(CreateWindow()) {}

TSelectionOwner::~TSelectionOwner() {
  xcb_destroy_window(link_, window_);
  xcb_flush(link_);
}

// Asks the server once per name and keeps the result, so later requests need no further round
// trip.
xcb_atom_t TSelectionOwner::Atom(const std::string& name) {
  if (const auto known = atoms_.find(name); known != atoms_.end()) return known->second;
  const auto reply = Owned(xcb_intern_atom_reply(
      link_, xcb_intern_atom(link_, false, static_cast<uint16_t>(name.size()), name.data()), nullptr));
  return atoms_[name] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// An input-only window must have depth and border width 0. It is never mapped, as it serves only
// to hold selections.
xcb_window_t TSelectionOwner::CreateWindow() {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(link_)).data;
  const xcb_window_t window = xcb_generate_id(link_);
  xcb_create_window(link_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  return window;
}

// Returns once the server has made the change: the next client to ask
// finds the new owner.
void TSelectionOwner::SetOwner(xcb_window_t owner) {
  for (const char* selection : {"CLIPBOARD", "PRIMARY"})
    xcb_set_selection_owner(link_, owner, Atom(selection), XCB_CURRENT_TIME);
  // The server handles a connection's requests in order, so waiting for this reply, itself of no
  // interest, shows that the owner changes are done.
  std::free(xcb_get_input_focus_reply(link_, xcb_get_input_focus(link_), nullptr));
}

void TSelectionOwner::Own(TSelectionContent content) {
  content_ = std::move(content);
  // The offsets in Sent count into the old content; with a shorter new one, Data.size() - Sent
  // could wrap around. Requests still unanswered are dropped without a reply.
  transfers_.clear();
  unanswered_.clear();
  SetOwner(window_);
}

void TSelectionOwner::Disown() { SetOwner(XCB_WINDOW_NONE); }

void TSelectionOwner::Quit() {
  // A window made for this purpose is destroyed instead of window_, which stays usable for a later
  // Own.
  const xcb_window_t leaving = CreateWindow();
  SetOwner(leaving);
  xcb_destroy_window(link_, leaving);
  xcb_flush(link_);
}

// TARGETS is put first in the list, so it is recognised by index 0 and the search for a data
// target starts after it. The maximum request length counts units of 4 bytes, and 64 bytes are
// kept for the request's header: at 65535 units, up to 262076 bytes go in one piece and more is
// refused.
bool TSelectionOwner::Store(const xcb_selection_request_event_t& request, xcb_atom_t property) {
  const auto put = [&](xcb_atom_t type, uint8_t format, std::size_t count, const void* data) {
    xcb_change_property(link_, XCB_PROP_MODE_REPLACE, request.requestor, property, type, format, uint32_t(count), data);
  };
  std::vector<xcb_atom_t> targets{Atom("TARGETS")};
  for (const std::string& name : content_.Targets) targets.push_back(Atom(name));
  if (request.target == targets[0]) {
    put(XCB_ATOM_ATOM, 32, targets.size(), targets.data());
    return true;
  }
  if (std::find(targets.begin() + 1, targets.end(), request.target) == targets.end()) return false;
  if (content_.PartSize > 0) {
    StartTransfer(request, property);
    return true;
  }
  // One property holds it all (BIG-REQUESTS lets 10 MB through); a larger
  // one would close the connection.
  if (content_.Data.size() + 64 > std::size_t(xcb_get_maximum_request_length(link_)) * 4) return false;
  put(request.target, 8, content_.Data.size(), content_.Data.data());
  return true;
}

void TSelectionOwner::StartTransfer(const xcb_selection_request_event_t& request, xcb_atom_t property) {
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  // Selected before the property is set, so that the requestor's deletion of it cannot be missed.
  xcb_change_window_attributes(link_, request.requestor, XCB_CW_EVENT_MASK, &events);
  const auto size = static_cast<uint32_t>(content_.Data.size());
  xcb_change_property(link_, XCB_PROP_MODE_REPLACE, request.requestor, property, Atom("INCR"), 32, 1, &size);
  // A new request of the same requestor takes the place of one unfinished.
  std::erase_if(transfers_, [&](const TTransfer& transfer) {
    return transfer.Requestor == request.requestor && transfer.Property == property;
  });
  transfers_.push_back({request.requestor, property, request.target, 0});
}

// With 10 bytes and a PartSize of 4, successive deletions send 4, 4, 2 and 0 bytes; the empty part
// ends the transfer and removes it. The pause blocks the calling thread. A transfer under way goes
// on even when Answers is false.
bool TSelectionOwner::SendNextPart(const xcb_property_notify_event_t& change) {
  // Writing a part also raises a property event, with the state for a new value, which must not
  // trigger the next part.
  if (change.state != XCB_PROPERTY_DELETE) return false;
  const auto transfer = std::find_if(transfers_.begin(), transfers_.end(), [&](const TTransfer& transfer) {
    return transfer.Requestor == change.window && transfer.Property == change.atom;
  });
  if (transfer == transfers_.end()) return false;
  std::this_thread::sleep_for(content_.PartPause);
  const std::size_t size = std::min(content_.PartSize, content_.Data.size() - transfer->Sent);
  xcb_change_property(link_, XCB_PROP_MODE_REPLACE, transfer->Requestor, transfer->Property, transfer->Type, 8,
                      uint32_t(size), content_.Data.data() + transfer->Sent);
  xcb_flush(link_);
  transfer->Sent += size;
  if (size == 0) transfers_.erase(transfer);
  return true;
}

void TSelectionOwner::Answer(const xcb_selection_request_event_t& request) {
  // Clients before ICCCM 2 name no property: the target serves as one.
  const xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  // The data is stored before the notification is sent, since the requestor reads the property on
  // receiving it. A property of none tells it that the request was refused.
  notify.property = Store(request, property) ? property : xcb_atom_t(XCB_ATOM_NONE);
  xcb_send_event(link_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
  xcb_flush(link_);
}

void TSelectionOwner::SetAnswers(bool answers) {
  content_.Answers = answers;
  if (!answers) return;
  // The list is emptied first and then answered in order of arrival, from the content held now.
  for (const xcb_selection_request_event_t& request : std::exchange(unanswered_, {})) Answer(request);
}

bool TSelectionOwner::Handle(const xcb_generic_event_t& event) {
  // The top bit marks events sent by another client with SendEvent; masking it lets them match as
  // well.
  switch (event.response_type & 0x7F) {
    case XCB_SELECTION_REQUEST: {
      ++requests_;
      const auto& request = reinterpret_cast<const xcb_selection_request_event_t&>(event);
      if (content_.Answers)
        Answer(request);
      else
        unanswered_.push_back(request);
      return true;
    }
    case XCB_SELECTION_CLEAR: return true;
    case XCB_PROPERTY_NOTIFY: return SendNextPart(reinterpret_cast<const xcb_property_notify_event_t&>(event));
    default: return false;
  }
}
