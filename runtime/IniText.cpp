/*
 * Turns INI text into sections and keys kept in file order. ReadIniFileText fetches the text,
 * ScanIniText splits it into lines and hands headers and keys to the caller's callbacks, and the
 * two containers store what those callbacks add. Lookups ignore ASCII case and the first of equal
 * names wins; a hash beside the ordered data must stay in step with it.
 */
#include "runtime/IniText.h"

#include <cerrno>
#include <cstring>

#include "runtime/Exceptions.h"
#include "runtime/FileStamp.h"
#include "runtime/WholeFile.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

const TIniEntry* TIniEntries::Find(std::string_view key) const {
  if (!index_) {
    for (const TIniEntry& entry : entries_)
      if (SameAsciiText(entry.Name, key)) return &entry;
    return nullptr;
  }
  const auto found = index_->find(key);
  return found == index_->end() ? nullptr : &entries_[found->second];
}

TIniEntry* TIniEntries::Find(std::string_view key) {
  return const_cast<TIniEntry*>(static_cast<const TIniEntries&>(*this).Find(key));
}

bool TIniEntries::Add(std::string key, std::string value) {
  if (Find(key)) return false;
  entries_.push_back({std::move(key), std::move(value)});
  // The index holds positions, not pointers, because a growing vector moves its entries. Seven
  // keys are still scanned; the eighth makes Index() enter positions 0 to 7, and the ninth is
  // entered here as 8.
  if (index_)
    index_->emplace(entries_.back().Name, entries_.size() - 1);
  else
    Index();
  return true;
}

void TIniEntries::Index() {
  if (entries_.size() < ScannedKeys) return;
  index_ = std::make_unique<TIndex>();
  for (std::size_t i = 0; i < entries_.size(); ++i) index_->emplace(entries_[i].Name, i);
}

const TIniSection* TIniSections::Find(std::string_view name) const {
  const auto found = index_.find(name);
  return found == index_.end() ? nullptr : &*found->second;
}

TIniSection* TIniSections::Find(std::string_view name) {
  const auto found = index_.find(name);
  return found == index_.end() ? nullptr : &*found->second;
}

TIniSection& TIniSections::Add(std::string name) {
  const auto added = sections_.insert(sections_.end(), {std::move(name), {}});
  // The key is a view of the node's own Name, so the node must be in the list first. With "Ab"
  // stored, adding "AB" leaves the index on "Ab" and sets the flag that makes Erase search the
  // whole list.
  if (!index_.try_emplace(added->Name, added).second) caseVariants_ = true;
  return *added;
}

bool TIniSections::Erase(std::string_view name) {
  const auto found = index_.find(name);
  if (found == index_.end()) return false;
  const auto section = found->second;
  // The index entry goes before the node, since its key views the node's Name.
  index_.erase(found);
  if (!caseVariants_) {
    sections_.erase(section);
    return true;
  }
  // A copy, as the node holding this name may be destroyed while others are still compared.
  const std::string erased = section->Name;
  sections_.remove_if([&](const TIniSection& other) { return SameAsciiText(other.Name, erased); });
  return true;
}

std::string ReadIniFileText(const std::string& fileName, TFileStamp* stamp, std::uint64_t maxSize) {
  std::string text;
  if (ReadWholeFile(fileName, text, stamp, {.MaxSize = maxSize})) return text;
  if (errno == ENOENT || errno == ENOTDIR) {
    if (stamp) *stamp = {};
    return {};
  }
  throw EQuantrelError("Cannot read " + fileName + ": " + ReadFailureReason(errno));
}

void IniFileError(const std::string& action, const std::string& fileName) {
  throw EQuantrelError("Cannot " + action + " " + fileName + ": " + std::strerror(errno));
}

std::string TrimIniText(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

bool HasOuterBlanks(std::string_view text) { return !text.empty() && (IsBlank(text.front()) || IsBlank(text.back())); }

void ScanIniText(std::string_view text, bool hashComments, const std::function<void(std::string)>& onSection,
                 const std::function<void(std::string, std::string)>& onEntry) {
  bool inSection = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::size_t length = end - start;
    // The length test also keeps an empty first line from reading before the text.
    if (length > 0 && text[end - 1] == '\r') --length;
    const std::string line = TrimIniText(text.substr(start, length));
    start = end + 1;
    if (line.empty() || line[0] == ';' || (hashComments && line[0] == '#')) continue;
    if (line[0] == '[') {
      const std::size_t close = line.find(']');
      // Without a closing bracket the line is skipped, and later keys still go to the section
      // before it.
      if (close == std::string::npos) continue;
      std::string name = TrimIniText(std::string_view(line).substr(1, close - 1));
      inSection = !name.empty();
      if (inSection) onSection(std::move(name));
      continue;
    }
    // The first "=" divides: "a=b=c" gives key "a" and value "b=c".
    const std::size_t equals = line.find('=');
    // No key is reported before a named header, so callers can rely on onSection having run.
    if (!inSection || equals == std::string::npos) continue;
    std::string key = TrimIniText(std::string_view(line).substr(0, equals));
    if (!key.empty()) onEntry(std::move(key), TrimIniText(std::string_view(line).substr(equals + 1)));
  }
}
