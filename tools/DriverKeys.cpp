/*
 * Translates a chord such as "ctrl+F5" into X key symbols. ChordKeySymbols cuts the text at each
 * plus sign and KeySymbol resolves every part, keeping their order. Names are case-sensitive, and
 * an empty part, as in "ctrl+", throws like an unknown name.
 */
#include "tools/DriverKeys.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// X's key symbols (X11/keysymdef.h); the modifiers are the left-hand keys.
constexpr std::array<std::pair<std::string_view, TKeySymbol>, 17> NamedKeys{{
    {"ctrl", 0xffe3},
    {"alt", 0xffe9},
    {"shift", ShiftKeySymbol},
    {"Up", 0xff52},
    {"Down", 0xff54},
    {"Left", 0xff51},
    {"Right", 0xff53},
    {"Home", 0xff50},
    {"End", 0xff57},
    {"Prior", 0xff55},
    {"Next", 0xff56},
    {"Tab", 0xff09},
    {"Escape", 0xff1b},
    {"Return", 0xff0d},
    {"Delete", 0xffff},
    {"BackSpace", 0xff08},
    {"Insert", 0xff63},
}};

constexpr TKeySymbol F1KeySymbol = 0xffbe;

TKeySymbol KeySymbol(std::string_view name) {
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) return CharacterKeySymbol(name[0]);
  const auto named =
      std::find_if(NamedKeys.begin(), NamedKeys.end(), [&](const auto& key) { return key.first == name; });
  if (named != NamedKeys.end()) return named->second;
  const auto function = std::find(FunctionKeys.begin(), FunctionKeys.end(), name);
  // The function keys' symbols are consecutive: "F5" has index 4 and gives 0xffbe + 4 = 0xffc2.
  // This relies on FunctionKeys staying in order from F1.
  if (function != FunctionKeys.end()) return F1KeySymbol + TKeySymbol(function - FunctionKeys.begin());
  throw std::invalid_argument("no key is called \"" + std::string(name) + "\"");
}

}  // namespace

std::vector<TKeySymbol> ChordKeySymbols(std::string_view chord) {
  std::vector<TKeySymbol> symbols;
  for (std::size_t start = 0;;) {
    const std::size_t plus = chord.find('+', start);
    // For the last name plus is npos; the length is then larger than what remains, and substr
    // stops at the chord's end.
    symbols.push_back(KeySymbol(chord.substr(start, plus - start)));
    if (plus == std::string_view::npos) return symbols;
    start = plus + 1;
  }
}
