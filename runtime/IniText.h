#pragma once
// The line rules the INI readers share. "[name]" starts a section (the name
// is the text before the first "]"); "key=value" lines follow; blanks
// around names and values are dropped; lines starting with ";" are comments.
// Lines before the first header, lines without "=", lines with an empty key
// and the keys of a header with an empty name are skipped.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/AsciiCase.h"

struct TFileStamp;

struct TIniEntry {
  std::string Name;
  std::string Value;

  bool operator==(const TIniEntry&) const = default;
};

// The keys of one section in file order, found by name ignoring ASCII case;
// of keys that differ only in case the first holds. A few keys are found by
// a scan; from ScannedKeys on, through a hash, which the many sections of a
// few keys do without.
class TIniEntries {
public:
  const TIniEntry* Find(std::string_view key) const;
  TIniEntry* Find(std::string_view key);
  // Appends key=value unless the key is there already; false then.
  bool Add(std::string key, std::string value);

  std::vector<TIniEntry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<TIniEntry>::const_iterator end() const { return entries_.end(); }
  bool empty() const { return entries_.empty(); }
  // The same keys, spelt the same, with the same values in the same order.
  bool operator==(const TIniEntries& other) const { return entries_ == other.entries_; }

private:
  using TIndex = std::unordered_map<std::string, std::size_t, TAsciiCaseHash, TAsciiCaseEqual>;
  static constexpr std::size_t ScannedKeys = 8;

  // Makes the index once there are ScannedKeys entries.
  void Index();

  std::vector<TIniEntry> entries_;
  std::unique_ptr<TIndex> index_;  // nil below ScannedKeys entries
};

struct TIniSection {
  std::string Name;
  TIniEntries Entries;
};

// Sections in file order, found by name ignoring ASCII case through a hash;
// of sections whose names differ only in case the first holds for Find.
class TIniSections {
public:
  TIniSections() = default;
  // The index refers to the nodes: moving keeps them, a copy would not.
  TIniSections(const TIniSections&) = delete;
  TIniSections& operator=(const TIniSections&) = delete;
  TIniSections(TIniSections&&) = default;
  TIniSections& operator=(TIniSections&&) = default;

  const TIniSection* Find(std::string_view name) const;
  TIniSection* Find(std::string_view name);
  // Appends an empty section; one of the name may exist already.
  TIniSection& Add(std::string name);
  // Removes the sections whose names equal name ignoring case; false when
  // there was none.
  bool Erase(std::string_view name);

  std::list<TIniSection>::const_iterator begin() const { return sections_.begin(); }
  std::list<TIniSection>::const_iterator end() const { return sections_.end(); }
  std::size_t size() const { return sections_.size(); }

private:
  std::list<TIniSection> sections_;  // a node's Name never changes: the index keys view it
  std::unordered_map<std::string_view, std::list<TIniSection>::iterator, TAsciiCaseHash, TAsciiCaseEqual> index_;
  bool caseVariants_ = false;  // whether two names ever differed only in case
};

// The whole file, or an empty text when it does not exist; a file that
// exists but cannot be read raises EQuantrelError "Cannot read <file>:
// <reason>", as does one that is no regular file or holds more than
// maxSize bytes (runtime/WholeFile.h). Stamp, when given, receives the
// stamp of the file read (the empty one when it is missing).
std::string ReadIniFileText(const std::string& fileName, TFileStamp* stamp = nullptr,
                            std::uint64_t maxSize = std::numeric_limits<std::uint64_t>::max());
// Raises EQuantrelError "Cannot <action> <file>: <reason of errno>".
[[noreturn]] void IniFileError(const std::string& action, const std::string& fileName);

// Blanks and tabs at both ends removed.
std::string TrimIniText(std::string_view text);
// Whether the text starts or ends with a blank or a tab.
bool HasOuterBlanks(std::string_view text);

// Calls onSection for each header with a name and onEntry for each key line
// below one; hashComments makes "#" lines comments too.
void ScanIniText(std::string_view text, bool hashComments, const std::function<void(std::string)>& onSection,
                 const std::function<void(std::string, std::string)>& onEntry);
