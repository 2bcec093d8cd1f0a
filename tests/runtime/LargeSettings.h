#pragma once
// A settings text of many small sections, as a generated or long-used
// settings file holds them: 100,000 sections make about 1.3 MB.

#include <string>

inline std::string LargeSettingsText(int sections) {
  std::string text;
  for (int i = 0; i < sections; ++i) text += "[S" + std::to_string(i) + "]\nK=" + std::to_string(i % 10) + "\n";
  return text;
}
