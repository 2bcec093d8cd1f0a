#pragma once
// Synthetic keys and pointer input through the XTEST extension: to the
// program it is the input of a user.

#include <cstdint>
#include <map>
#include <span>
#include <string_view>

#include "tools/DriverKeys.h"

class TDisplay;

class TInput {
 public:
  // Reads the keyboard's mapping; throws std::runtime_error when the
  // display has no XTEST.
  explicit TInput(TDisplay& display);

  // Presses the keys of the chord in turn and releases them in reverse.
  void Chord(std::string_view chord);
  // Types printable ASCII characters, with Shift where the keyboard needs it.
  void Type(std::string_view text);
  void MoveTo(int x, int y);
  void Press(int button);
  void Release(int button);

 private:
  struct TKey {
    uint8_t Code;
    bool Shifted;
  };
  TDisplay& Display;
  std::map<TKeySymbol, TKey> Keys;  // the first key that gives each symbol

  TKey KeyOf(TKeySymbol symbol) const;
  void Send(uint8_t type, uint8_t detail, int x = 0, int y = 0);
  void PressKeys(std::span<const TKeySymbol> symbols);
};
