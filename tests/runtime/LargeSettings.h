#pragma once
// Large settings texts: many small sections, as a generated or long-used
// settings file holds them, or a few sections with long command lines, as
// a user's pasted data lines make them.

#include <cstddef>
#include <string>

// 100,000 sections make about 1.3 MB.

inline std::string LargeSettingsText(int sections) {
  std::string text;
  for (int i = 0; i < sections; ++i) text += "[S" + std::to_string(i) + "]\nK=" + std::to_string(i % 10) + "\n";
  return text;
}

// A section for each of the program's windows, of a few keys each, and
// the command line's history: lines lines of bytes each (25 of 2 MB make
// 50 MB), each line another.
inline std::string LongCommandLinesSettingsText(int lines, std::size_t bytes) {
  std::string text;
  for (const char* section : {"PARAMS", "SOUNDS", "MAINFORM", "LIBS", "CONSOLELINES", "CONSOLECOLORS", "EDITORFORM",
                              "EDITORPARAMS", "EDITORCOLORS", "EVALPARAMS", "EVALFORM", "WORKFORM", "PLOTTERFORM",
                              "GRAPHFORM", "GRAPH3DFORM", "WELCOME", "TIPS"}) {
    text += "[" + std::string(section) + "]\n";
    for (int key = 0; key < 8; ++key) text += "Key" + std::to_string(key) + "=" + std::to_string(key * 37) + "\n";
    text += "\n";
  }
  text += "[XEDIT1]\nCmdCount=" + std::to_string(lines) + "\n";
  for (int line = 0; line < lines; ++line) {
    const std::string start = "Cmd_" + std::to_string(line) + "=" + std::to_string(line) + "+";
    text += start + std::string(bytes - (start.size() - start.find('=') - 1), '1') + "\n";
  }
  return text;
}
