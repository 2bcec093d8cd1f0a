/*
 * Splits a reference text into an introduction and named entries, and takes the console lines out
 * of an entry's example. ExampleLines works on a Body that ParseReferenceFile filled, and entities
 * are turned back into characters only there, so a Body still holds them escaped.
 */
#include "tools/ReferenceFile.h"

#include <sstream>

#include "runtime/IniText.h"

namespace {

constexpr std::string_view EntryMark = "@ ";
constexpr std::string_view ExampleStart = "<pre class=\"example\">";
constexpr std::string_view ExampleEnd = "</pre>";

// The three entities an example may hold, and no others.
std::string Unescaped(std::string text) {
  const struct {
    std::string_view Entity;
    char Character;
  } entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
  std::string plain;
  // A single pass, so what a replacement yields is not read again: &amp;lt; becomes &lt; and not
  // <.
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& entity : entities)
      if (std::string_view(text).substr(i).starts_with(entity.Entity)) {
        plain += entity.Character;
        i += entity.Entity.size();
        replaced = true;
        break;
      }
    if (!replaced) plain += text[i++];
  }
  return plain;
}

}  // namespace

TReferenceFile ParseReferenceFile(const std::string& text) {
  TReferenceFile file;
  std::string* body = &file.Introduction;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(EntryMark)) {
      file.Entries.push_back({TrimIniText(line.substr(EntryMark.size())), ""});
      // Set anew after push_back, which may move the entries and leave a pointer into them
      // dangling.
      body = &file.Entries.back().Body;
    } else {
      *body += line + "\n";
    }
  }
  return file;
}

std::vector<std::string> ExampleLines(const std::string& body) {
  std::vector<std::string> result;
  const auto start = body.find(ExampleStart);
  if (start == std::string::npos) return result;
  const auto from = start + ExampleStart.size();
  // Without an end mark the count is huge, and substr stops at the body's end.
  std::istringstream lines(Unescaped(body.substr(from, body.find(ExampleEnd, from) - from)));
  for (std::string line; std::getline(lines, line);)
    if (!TrimIniText(line).empty()) result.push_back(line);
  return result;
}
