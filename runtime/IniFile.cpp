#include "runtime/IniFile.h"

#include <charconv>

#include "runtime/Exceptions.h"
#include "runtime/IniText.h"
#include "runtime/SafeFileWriter.h"

namespace {

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

bool IsWritableName(const std::string& name, const char* forbidden) {
  return !name.empty() && !HasOuterBlanks(name) && !HasLineBreak(name) &&
         name.find_first_of(forbidden) == std::string::npos;
}

bool IsWritableSection(const std::string& name) { return IsWritableName(name, "]"); }

// A key must not read back as a header or a comment either.
bool IsWritableKey(const std::string& name) {
  return IsWritableName(name, "=") && name[0] != '[' && name[0] != ';' && name[0] != '#';
}

bool NeedsQuotes(const std::string& value) {
  return !value.empty() && (HasOuterBlanks(value) || HasLineBreak(value) || value[0] == '"');
}

std::string Quote(const std::string& value) {
  std::string quoted = "\"";
  for (char c : value) {
    switch (c) {
      case '\\': quoted += "\\\\"; break;
      case '"': quoted += "\\\""; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      default: quoted += c;
    }
  }
  return quoted + '"';
}

// Escapes other than the four we write keep their backslash, so a quoted
// hand-written path such as "C:\temp" reads as written.
std::string Unquote(const std::string& quoted) {
  std::string value;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
    char c = quoted[i];
    if (c == '\\' && i + 2 < quoted.size()) {
      switch (quoted[i + 1]) {
        case '\\': value += '\\'; ++i; continue;
        case '"': value += '"'; ++i; continue;
        case 'n': value += '\n'; ++i; continue;
        case 'r': value += '\r'; ++i; continue;
      }
    }
    value += c;
  }
  return value;
}

bool IsQuoted(const std::string& value) { return value.size() >= 2 && value.front() == '"' && value.back() == '"'; }

// A settings file is replaced whole or not at all, where its links lead;
// it holds what the user typed and opened, for the user's eyes alone.
void ReplaceFile(const std::string& fileName, const std::string& text, TFileStamp& stamp) {
  if (!WriteFileSafely(fileName, text, TFileAccess::UsersAlone, &stamp)) IniFileError("write", fileName);
}

}  // namespace

TIniFile::TIniFile(std::string FileName) : fileName_(std::move(FileName)) {
  Parse(ReadIniFileText(fileName_, &stamp_, MaxFileSize));
}

TIniFile::TIniFile(std::string FileName, std::string_view Text) : fileName_(std::move(FileName)) { Parse(Text); }

bool TIniFile::ChangedOnDisk() const { return FileStampOf(fileName_) != stamp_; }

// The first of duplicate keys holds.
void TIniFile::Parse(std::string_view text) {
  TIniSection* current = nullptr;
  ScanIniText(
      text, true, [&](std::string name) { current = &SectionForWriting(name); },
      [&](std::string key, std::string value) {
        current->Entries.Add(std::move(key), IsQuoted(value) ? Unquote(value) : std::move(value));
      });
  modified_ = false;
}

// A value may be megabytes long: the text is made in room taken at once,
// piece by piece, as every growth or temporary line would copy it again.
std::string TIniFile::Format() const {
  std::size_t size = 0;
  for (const TIniSection& section : sections_) {
    size += section.Name.size() + 4;
    for (const TIniEntry& entry : section.Entries) size += entry.Name.size() + entry.Value.size() + 2;
  }
  std::string text;
  text.reserve(size);
  for (const TIniSection& section : sections_) {
    if (!text.empty()) text += '\n';
    text.append("[").append(section.Name).append("]\n");
    for (const TIniEntry& entry : section.Entries) {
      text.append(entry.Name) += '=';
      if (NeedsQuotes(entry.Value))
        text += Quote(entry.Value);
      else
        text += entry.Value;
      text += '\n';
    }
  }
  return text;
}

const TIniEntry* TIniFile::FindEntry(const std::string& section, const std::string& key) const {
  const TIniSection* found = sections_.Find(section);
  return found ? found->Entries.Find(key) : nullptr;
}

TIniSection& TIniFile::SectionForWriting(const std::string& name) {
  if (TIniSection* found = sections_.Find(name)) return *found;
  return sections_.Add(name);
}

bool TIniFile::SectionExists(const std::string& Section) const {
  const TIniSection* found = sections_.Find(Section);
  return found && !(found->Entries.empty() && IsErased(*found));
}

bool TIniFile::IsErased(const TIniSection& section) const { return erased_.contains(&section); }

std::vector<std::string> TIniFile::ReadSection(const std::string& Section) const {
  std::vector<std::string> keys;
  if (const TIniSection* found = sections_.Find(Section))
    for (const TIniEntry& entry : found->Entries) keys.push_back(entry.Name);
  return keys;
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Key,
                                 const std::string& Default) const {
  const TIniEntry* entry = FindEntry(Section, Key);
  return entry ? entry->Value : Default;
}

std::int64_t TIniFile::ReadInteger(const std::string& Section, const std::string& Key, std::int64_t Default) const {
  const TIniEntry* entry = FindEntry(Section, Key);
  if (!entry) return Default;
  const std::string text = TrimIniText(entry->Value);
  // from_chars takes a minus sign but no plus sign.
  const char* first = text.data() + (text.size() > 1 && text[0] == '+' && text[1] != '-' ? 1 : 0);
  const char* last = text.data() + text.size();
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last ? value : Default;
}

bool TIniFile::ReadBool(const std::string& Section, const std::string& Key, bool Default) const {
  return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& Section, const std::string& Key, const std::string& Value) {
  QASSERT(IsWritableSection(Section) && IsWritableKey(Key), "Assertion failure");
  TIniSection& section = SectionForWriting(Section);
  if (TIniEntry* entry = section.Entries.Find(Key)) {
    if (entry->Value == Value) return;
    entry->Value = Value;
  } else {
    section.Entries.Add(Key, Value);
  }
  if (!IsErased(section)) modified_ = true;
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Key, std::int64_t Value) {
  WriteString(Section, Key, std::to_string(Value));
}

void TIniFile::WriteBool(const std::string& Section, const std::string& Key, bool Value) {
  WriteString(Section, Key, Value ? "1" : "0");
}

// Of a section erased twice before a write, the keys it held at the first
// erase are kept to compare.
void TIniFile::EraseSection(const std::string& Section) {
  TIniSection* section = sections_.Find(Section);
  if (!section) return;
  erased_.try_emplace(section, std::move(section->Entries));
  section->Entries = TIniEntries();
}

// An erased section left empty goes; one rewritten otherwise than it was
// is a change.
void TIniFile::SettleErasedSections() {
  for (auto& [section, before] : erased_) {
    if (section->Entries.empty())
      sections_.Erase(std::string(section->Name));
    else if (section->Entries == before)
      continue;
    modified_ = true;
  }
  erased_.clear();
}

bool TIniFile::UpdateFile() {
  SettleErasedSections();
  if (!modified_) return false;
  ReplaceFile(fileName_, Format(), stamp_);
  modified_ = false;
  return true;
}
