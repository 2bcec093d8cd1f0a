#pragma once
// A library's hand-written reference, resources/help/reference/LIBRARY.ref:
// HTML fragments, the library's introduction first, then one entry per
// name, each started by a line "@ NAME" and running to the next such line.
// An entry's example is the text of its <pre class="example"> block: console
// lines a user types, one statement each, with <, > and & escaped.

#include <string>
#include <vector>

struct TReferenceEntry {
  std::string Name;
  std::string Body;
};

struct TReferenceFile {
  std::string Introduction;
  std::vector<TReferenceEntry> Entries;  // in the file's order
};

TReferenceFile ParseReferenceFile(const std::string& text);

// The example's console lines, unescaped, without empty lines; none when
// the entry has no example.
std::vector<std::string> ExampleLines(const std::string& body);
