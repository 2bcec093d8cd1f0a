#pragma once
// The keys the random driver presses, by the names its steps give them
// (X's key symbol names, as xdotool takes them): "F5", "Return", "a", and
// chords such as "ctrl+shift+Tab", modifiers first.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

using TKeySymbol = uint32_t;

inline constexpr std::array<std::string_view, 12> FunctionKeys{"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                               "F7", "F8", "F9", "F10", "F11", "F12"};
inline constexpr std::array<std::string_view, 14> NavigationKeys{
    "Up",  "Down",   "Left",   "Right", "Home",   "End",       "Prior",
    "Next", "Tab",   "Escape", "Return", "Delete", "BackSpace", "Insert"};
inline constexpr std::array<std::string_view, 3> Modifiers{"ctrl", "alt", "shift"};

// The key symbols of a chord, modifiers first; throws std::invalid_argument
// for a name that is no key.
std::vector<TKeySymbol> ChordKeySymbols(std::string_view chord);

// The key symbol of a printable ASCII character (its code).
inline TKeySymbol CharacterKeySymbol(char c) { return static_cast<unsigned char>(c); }
inline constexpr TKeySymbol ShiftKeySymbol = 0xffe1;
