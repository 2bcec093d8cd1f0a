// help-reference: the library reference of the help, generated from the
// engine itself so that it cannot fall behind the code.
//
//   help-reference SOURCE HELP     writes HELP/lib_<library>.htm for each
//                                  standard library and HELP/keywords.txt
//   help-reference --report SOURCE lists what the reference lacks
//
// SOURCE is the help's source folder: its keywords.txt and its
// reference/<Library>.ref files, the hand-written entries. Each page holds
// every registered name that has an entry, with the declaration the engine
// prints; keywords.txt is SOURCE's own followed by a line for each library,
// each entry and each member of an enumeration type that has an entry.
// --report lists each registered name without an entry and each entry that
// names nothing registered, and exits with 1 when there is any. The build
// writes the pages as far as the entries go and says how many problems
// there are; the help's tests fail on any.

#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "engine/XBuilder.h"
#include "libraries/StandardLibraries.h"
#include "runtime/HtmlText.h"
#include "runtime/WholeFile.h"
#include "tools/LibraryListing.h"
#include "tools/ReferenceFile.h"

namespace {

// The registered items that have an entry, in the reference's order, and
// the names on either side that have no partner.
struct TMatched {
  std::vector<std::pair<const TListedItem*, const TReferenceEntry*>> Entries;
  std::vector<std::string> Problems;
};

TMatched Match(const TListedLibrary& library, const TReferenceFile& reference) {
  TMatched matched;
  std::map<std::string, const TListedItem*> registered;
  for (const TListedItem& item : library.Items) registered[item.Name] = &item;
  for (const TReferenceEntry& entry : reference.Entries) {
    const auto found = registered.find(entry.Name);
    if (found == registered.end()) {
      matched.Problems.push_back(library.Name + ": the entry " + entry.Name + " names nothing registered");
    } else if (found->second) {
      matched.Entries.emplace_back(found->second, &entry);
      found->second = nullptr;
    } else {
      matched.Problems.push_back(library.Name + ": " + entry.Name + " has two entries");
    }
  }
  for (const TListedItem& item : library.Items)
    if (registered[item.Name]) matched.Problems.push_back(library.Name + ": no entry for " + item.Name);
  return matched;
}

std::string EntryHtml(const TListedItem& item, const TReferenceEntry& entry) {
  std::string html = "<a name=\"" + item.Name + "\"></a><h3>" + item.Name + "</h3>\n<pre class=\"signature\">" +
                     EscapeHtml(item.Declaration) + "</pre>\n";
  if (!item.Defaults.empty()) html += "<p class=\"defaults\">Defaults: " + EscapeHtml(item.Defaults) + "</p>\n";
  return html + entry.Body;
}

std::string PageHtml(const std::string& library, const std::string& introduction, const TMatched& matched) {
  const std::string title = "The " + library + " library";
  std::string html = "<html>\n<head><title>" + title +
                     "</title><link rel=\"stylesheet\" type=\"text/css\" href=\"help.css\"></head>\n<body>\n<h1>" +
                     title + "</h1>\n" + introduction + "<p class=\"contents\">";
  for (std::size_t i = 0; i < matched.Entries.size(); ++i) {
    const std::string& name = matched.Entries[i].first->Name;
    html += (i ? " &middot; " : "") + std::string("<a href=\"#") + name + "\">" + name + "</a>";
  }
  html += "</p>\n";
  for (const auto& [item, entry] : matched.Entries) html += EntryHtml(*item, *entry);
  return html + "<p class=\"nav\"><a href=\"index.htm\">Contents</a></p>\n</body>\n</html>\n";
}

// An enumeration's members lead to its type's entry, whose declaration
// lists them.
std::string KeywordLines(const std::string& library, const TMatched& matched) {
  const std::string page = LibraryPageName(library);
  std::string lines = library + "\t" + page + "\n";
  for (const auto& [item, entry] : matched.Entries) {
    const std::string address = page + "#" + item->Name;
    lines += item->Name + "\t" + address + "\n";
    for (const std::string& member : item->Members) lines += member + "\t" + address + "\n";
  }
  return lines;
}

bool WriteFile(const std::string& fileName, const std::string& text) {
  std::ofstream file(fileName, std::ios::binary);
  file << text;
  file.close();
  if (!file) std::cerr << "help-reference: cannot write " << fileName << '\n';
  return static_cast<bool>(file);
}

std::string ReadOrEmpty(const std::string& fileName) {
  std::string text;
  ReadWholeFile(fileName, text);
  return text;
}

// Writes nothing when helpFolder is empty; returns the problems found.
std::vector<std::string> Generate(const std::string& sourceFolder, const std::string& helpFolder, bool& written) {
  auto engine = MakeCounted<TXBuilder>(StandardCatalogues());
  std::string keywords = ReadOrEmpty(sourceFolder + "/keywords.txt");
  if (!keywords.empty() && keywords.back() != '\n') keywords += '\n';
  std::vector<std::string> problems;
  written = true;
  for (const TListedLibrary& library : ListLibraries(*engine)) {
    const TReferenceFile reference = ParseReferenceFile(ReadOrEmpty(sourceFolder + "/reference/" + library.Name + ".ref"));
    const TMatched matched = Match(library, reference);
    problems.insert(problems.end(), matched.Problems.begin(), matched.Problems.end());
    keywords += KeywordLines(library.Name, matched);
    if (!helpFolder.empty())
      written = WriteFile(helpFolder + "/" + LibraryPageName(library.Name),
                          PageHtml(library.Name, reference.Introduction, matched)) &&
                written;
  }
  if (!helpFolder.empty()) written = WriteFile(helpFolder + "/keywords.txt", keywords) && written;
  return problems;
}

}  // namespace

int main(int argc, char** argv) {
  const bool report = argc == 3 && std::string(argv[1]) == "--report";
  if (!report && (argc != 3 || argv[1][0] == '-')) {
    std::cerr << "usage: help-reference SOURCE HELP | help-reference --report SOURCE\n";
    return 2;
  }
  bool written = false;
  const std::vector<std::string> problems = report ? Generate(argv[2], "", written) : Generate(argv[1], argv[2], written);
  if (report) {
    for (const std::string& problem : problems) std::cout << problem << '\n';
    return problems.empty() ? 0 : 1;
  }
  if (!problems.empty())
    std::cerr << "help-reference: the library reference has " << problems.size()
              << " problems; help-reference --report " << argv[1] << " lists them\n";
  return written ? 0 : 1;
}
