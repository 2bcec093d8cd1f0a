/*
 * Answers lookups in INI text that is parsed once, in the constructor. Parse fills the section
 * list and, beside it, a map from each exact spelling to its section; lookups by section name go
 * through FindSection, which tries that map before the search that ignores case. Quotes around a
 * value are kept as part of it.
 */
#include "runtime/MemIniFile.h"

#include "runtime/NumberText.h"

TMemIniFile::TMemIniFile(std::string FileName) : fileName_(std::move(FileName)) {
  Parse(ReadIniFileText(fileName_));
}

TMemIniFile::TMemIniFile(std::string FileName, std::string_view Text) : fileName_(std::move(FileName)) {
  Parse(Text);
}

void TMemIniFile::Parse(std::string_view text) {
  TIniSection* current = nullptr;
  // With false, a line "#a=1" is a key named "#a" rather than a comment.
  ScanIniText(
      text, false,
      [&](std::string name) {
        const auto same = exactly_.find(name);
        if (same != exactly_.end()) {
          // A repeated header continues its section, where a key already present keeps its first
          // value.
          current = same->second;
          return;
        }
        current = &sections_.Add(std::move(name));
        // The stored pointer stays good as more sections are added, since a list does not move its
        // nodes.
        exactly_.emplace(current->Name, current);
      },
      [&](std::string key, std::string value) { current->Entries.Add(std::move(key), std::move(value)); });
}

const TIniSection* TMemIniFile::FindSection(const std::string& name) const {
  // After [Ab] and [AB], "AB" finds the second section and "aB" the first.
  const auto same = exactly_.find(name);
  return same != exactly_.end() ? same->second : sections_.Find(name);
}

const TIniEntry* TMemIniFile::FindEntry(const std::string& section, const std::string& key) const {
  const TIniSection* found = FindSection(section);
  return found ? found->Entries.Find(key) : nullptr;
}

std::vector<std::string> TMemIniFile::ReadSections() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const TIniSection& section : sections_) names.push_back(section.Name);
  return names;
}

std::vector<std::string> TMemIniFile::ReadSection(const std::string& Section) const {
  std::vector<std::string> keys;
  if (const TIniSection* found = FindSection(Section))
    for (const TIniEntry& entry : found->Entries) keys.push_back(entry.Name);
  return keys;
}

bool TMemIniFile::SectionExists(const std::string& Section) const { return FindSection(Section) != nullptr; }

bool TMemIniFile::ValueExists(const std::string& Section, const std::string& Key) const {
  // A key with an empty value, as in "a=", exists too.
  return FindEntry(Section, Key) != nullptr;
}

std::string TMemIniFile::ReadString(const std::string& Section, const std::string& Key,
                                    const std::string& Default) const {
  const TIniEntry* entry = FindEntry(Section, Key);
  return entry ? entry->Value : Default;
}

std::int32_t TMemIniFile::ReadInteger(const std::string& Section, const std::string& Key,
                                      std::int32_t Default) const {
  const TIniEntry* entry = FindEntry(Section, Key);
  return entry ? StrToIntDef(entry->Value, Default) : Default;
}
