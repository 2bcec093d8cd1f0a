#include "tools/DriverClipboard.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/DriverDisplay.h"

namespace {

// An 8 x 8 red square.
constexpr uint8_t Png[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00, 0x4b, 0x6d, 0x29, 0xdc, 0x00, 0x00, 0x00, 0x11, 0x49,
    0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x38, 0x21, 0x27, 0x87, 0x15, 0x31, 0x0c, 0x2d, 0x09, 0x00, 0x90, 0xbf, 0x41,
    0x01, 0xcf, 0x70, 0xa1, 0x3c, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

constexpr std::size_t BigTextSize = 10 * 1024 * 1024;

// Lines of 79 letters and digits.
std::string MakeBigText() {
  std::string text(BigTextSize, '\n');
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i % 80 != 79) text[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[i % 80 % 36];
  return text;
}

}  // namespace

TClipboard::TClipboard(TDisplay& display) : Display(display), Owner(display.CreateHiddenWindow()) {}

TClipboard::~TClipboard() { xcb_destroy_window(Display.Connection(), Owner); }

void TClipboard::Own(xcb_window_t owner) {
  for (const char* selection : {"CLIPBOARD", "PRIMARY"})
    xcb_set_selection_owner(Display.Connection(), owner, Display.Atom(selection), XCB_CURRENT_TIME);
}

void TClipboard::Set(TClipboardContent content, const std::string& text) {
  Content = content;
  Text = text;
  if (content == TClipboardContent::Big && BigText.empty()) BigText = MakeBigText();
  switch (content) {
    case TClipboardContent::None: Own(XCB_WINDOW_NONE); break;
    case TClipboardContent::Quit: {
      // The server leaves a selection without owner once its owner's window goes.
      const xcb_window_t leaving = Display.CreateHiddenWindow();
      Own(leaving);
      xcb_destroy_window(Display.Connection(), leaving);
      break;
    }
    default: Own(Owner); break;
  }
  Display.Sync();
}

bool TClipboard::Store(const xcb_selection_request_event_t& request, xcb_atom_t property) {
  xcb_connection_t* link = Display.Connection();
  const auto put = [&](xcb_atom_t type, uint8_t format, std::size_t count, const void* data) {
    xcb_change_property(link, XCB_PROP_MODE_REPLACE, request.requestor, property, type, format, uint32_t(count), data);
  };
  const bool image = Content == TClipboardContent::Image;
  std::vector<xcb_atom_t> targets{Display.Atom("TARGETS")};
  if (image) {
    targets.push_back(Display.Atom("image/png"));
  } else {
    for (const char* name : {"UTF8_STRING", "STRING", "text/plain;charset=utf-8", "text/plain"})
      targets.push_back(Display.Atom(name));
  }
  if (request.target == targets[0]) {
    put(XCB_ATOM_ATOM, 32, targets.size(), targets.data());
    return true;
  }
  if (std::find(targets.begin() + 1, targets.end(), request.target) == targets.end()) return false;
  const std::string_view data = image ? std::string_view(reinterpret_cast<const char*>(Png), sizeof Png)
                                     : Content == TClipboardContent::Big ? BigText : Text;
  // One property holds it all (BIG-REQUESTS lets 10 MB through); a larger
  // one would close the connection.
  if (data.size() + 64 > std::size_t(xcb_get_maximum_request_length(link)) * 4) return false;
  put(request.target, 8, data.size(), data.data());
  return true;
}

void TClipboard::Answer(const xcb_selection_request_event_t& request) {
  // Clients before ICCCM 2 name no property: the target serves as one.
  const xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
  xcb_selection_notify_event_t notify{};
  notify.response_type = XCB_SELECTION_NOTIFY;
  notify.time = request.time;
  notify.requestor = request.requestor;
  notify.selection = request.selection;
  notify.target = request.target;
  notify.property = Store(request, property) ? property : xcb_atom_t(XCB_ATOM_NONE);
  xcb_send_event(Display.Connection(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&notify));
  xcb_flush(Display.Connection());
}

bool TClipboard::Handle(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7F) {
    case XCB_SELECTION_REQUEST: Answer(reinterpret_cast<const xcb_selection_request_event_t&>(event)); return true;
    case XCB_SELECTION_CLEAR: return true;
    default: return false;
  }
}
