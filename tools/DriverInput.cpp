/*
 * Feeds key, button and motion events to the display through XTEST. The constructor reads the
 * keyboard's mapping once into Keys, which KeyOf then searches for each symbol. Chord and Type
 * both end in PressKeys, which sends the presses and releases, while the pointer methods call Send
 * directly. Send only queues a request, so its callers flush the connection.
 */
#include "tools/DriverInput.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <xcb/xtest.h>

#include "tools/DriverDisplay.h"

TInput::TInput(TDisplay& display) : Display(display) {
  xcb_connection_t* link = display.Connection();
  const auto version = Owned(xcb_test_get_version_reply(link, xcb_test_get_version(link, 2, 2), nullptr));
  if (!version) throw std::runtime_error("the display has no XTEST extension");
  const xcb_setup_t* setup = xcb_get_setup(link);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  const auto mapping = Owned(
      xcb_get_keyboard_mapping_reply(link, xcb_get_keyboard_mapping(link, setup->min_keycode, count), nullptr));
  if (!mapping) throw std::runtime_error("cannot read the keyboard's mapping");
  // The symbols lie in rows of perKey, one row for each key code: with 7 per key, the Shift symbol
  // of row 2 is at 2 * 7 + 1 = 15. The plain column is read first and emplace keeps the first
  // entry, so a symbol that some key gives without Shift is never stored as shifted.
  const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
  const int perKey = mapping->keysyms_per_keycode;
  // The first two symbols of a key: plain and with Shift.
  for (int column = 0; column < std::min(perKey, 2); ++column)
    for (int key = 0; key < count; ++key)
      if (const xcb_keysym_t symbol = symbols[key * perKey + column])
        Keys.emplace(symbol, TKey{uint8_t(setup->min_keycode + key), column == 1});
}

TInput::TKey TInput::KeyOf(TKeySymbol symbol) const {
  const auto key = Keys.find(symbol);
  if (key == Keys.end()) throw std::runtime_error("the keyboard has no key for symbol " + std::to_string(symbol));
  return key->second;
}

void TInput::Send(uint8_t type, uint8_t detail, int x, int y) {
  xcb_test_fake_input(Display.Connection(), type, detail, XCB_CURRENT_TIME, Display.Root(), int16_t(x), int16_t(y), 0);
}

void TInput::PressKeys(std::span<const TKeySymbol> symbols) {
  // All symbols are looked up before any event is sent: an unknown one throws while no key is held
  // down.
  std::vector<uint8_t> codes;
  for (const TKeySymbol symbol : symbols) {
    const TKey key = KeyOf(symbol);
    if (key.Shifted) codes.push_back(KeyOf(ShiftKeySymbol).Code);
    codes.push_back(key.Code);
  }
  for (const uint8_t code : codes) Send(XCB_KEY_PRESS, code);
  // Reverse order lets Shift go last: a shifted key sends Shift down, key down, key up, Shift up.
  for (auto code = codes.rbegin(); code != codes.rend(); ++code) Send(XCB_KEY_RELEASE, *code);
  xcb_flush(Display.Connection());
}

void TInput::Chord(std::string_view chord) {
  const std::vector<TKeySymbol> symbols = ChordKeySymbols(chord);
  PressKeys(symbols);
}

void TInput::Type(std::string_view text) {
  for (const char c : text) {
    const TKeySymbol symbol = CharacterKeySymbol(c);
    PressKeys({&symbol, 1});
  }
}

void TInput::MoveTo(int x, int y) {
  Send(XCB_MOTION_NOTIFY, 0, x, y);
  xcb_flush(Display.Connection());
}

void TInput::Press(int button) {
  Send(XCB_BUTTON_PRESS, uint8_t(button));
  xcb_flush(Display.Connection());
}

void TInput::Release(int button) {
  Send(XCB_BUTTON_RELEASE, uint8_t(button));
  xcb_flush(Display.Connection());
}
