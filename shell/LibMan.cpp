/*
 * Builds the ordered list of script libraries, loads the flagged ones into the engine and stores
 * the list again. With an engine, the constructor takes the stored entries first and then appends
 * scanned files not yet listed, so the stored order survives and new finds come last. LoadAll is a
 * separate, later call that writes each loaded entry's Name and Loaded back. Without an engine the
 * list starts empty and is filled through calls such as Assign.
 */
#include "shell/LibMan.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <limits>
#include <system_error>

#include "engine/MessageChannel.h"
#include "runtime/AsciiCase.h"
#include "runtime/Exceptions.h"
#include "runtime/FilePaths.h"
#include "runtime/Help.h"
#include "runtime/Storage.h"

namespace fs = std::filesystem;

ILoadProgress* LoadProgress = nullptr;

namespace {

constexpr const char* PackedExtension = ".tarl";
constexpr const char* HelpExtensions[] = {".chm", ".txt", ".doc", ".htm", ".html"};

std::string LoweredExtension(const std::string& fileName) {
  return AsciiLowered(fs::path(fileName).extension().string());
}

// Stored numbers start at 1: the entry at index 0 is kept under "L_1_File" and "L_1_Load".
std::string FileKey(int number) { return "L_" + std::to_string(number) + "_File"; }
std::string LoadKey(int number) { return "L_" + std::to_string(number) + "_Load"; }

}  // namespace

std::string TLoader::Load(ITarnscript& Engine, const std::string& FileName) {
  return Engine.LoadPackedLibrary(FileName);
}

// The canonical path is computed once, here. Changing FileName afterwards would leave IndexOf
// comparing the old path.
TLibData::TLibData(const std::string& FileName, bool LoadAtStart)
    : FileName(FileName), Name(fs::path(FileName).stem().string()), Load(LoadAtStart),
      canonicalName_(CanonicalPath(FileName)) {
  FindHelpFile();
}

bool TLibData::IsPacked() const { return LoweredExtension(FileName) == PackedExtension; }

bool TLibData::HasHelp() const { return !HelpFile.empty() || IsPacked(); }

void TLibData::ShowHelp() const {
  if (!HasHelp()) return;
  // Packed is tested first, so a help file found beside a packed library is not opened. The
  // keyword comes from FileName because a load may replace Name.
  if (IsPacked())
    ShowHelpKeyword(fs::path(FileName).stem().string());
  else
    OpenDocument(HelpFile);
}

void TLibData::FindHelpFile() {
  for (const char* extension : HelpExtensions)
    if (TryHelpFile(extension)) return;
}

bool TLibData::TryHelpFile(const std::string& Extension) {
  // For "/libs/math.tarl" the first candidate is "/libs/math.chm". HelpFile itself holds the
  // candidate, so a miss must clear it again.
  HelpFile = fs::path(FileName).replace_extension(Extension).string();
  if (IsExistingFile(HelpFile)) return true;
  HelpFile.clear();
  return false;
}

TLibMan::TLibMan(const std::string& Folder, CountedPtr<ITarnscript> Engine)
    : engine_(std::move(Engine)), loader_(std::make_unique<TLoader>()) {
  // Tests the member: the parameter has already been moved from.
  if (!engine_) return;
  ReadSettings();
  ScanFolder(Folder, PackedMask);
}

TLibMan::~TLibMan() {
  loader_.reset();
  if (!engine_) return;
  WriteIgnoringFailure([this] { WriteSettings(); });
}

int TLibMan::Add(const std::string& FileName, bool Load) {
  // A stored entry whose file is gone does not enter the list, so the next WriteSettings no longer
  // lists it.
  if (!IsExistingFile(FileName)) return -1;
  items_.push_back(std::make_unique<TLibData>(FileName, Load));
  return Count() - 1;
}

void TLibMan::AddIfMissing(const std::string& FileName) {
  // A listed file keeps its own load flag; only a new find is set to load.
  if (IndexOf(FileName) < 0) Add(FileName, true);
}

int TLibMan::IndexOf(const std::string& FileName) const {
  const std::string wanted = CanonicalPath(FileName);
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<size_t>(i)]->CanonicalName() == wanted) return i;
  return -1;
}

TLibData& TLibMan::GetItem(int Index) const {
  QASSERT(Index >= 0 && Index < Count(), "4C1B7E21");
  return *items_[static_cast<size_t>(Index)];
}

void TLibMan::Delete(int Index) {
  // Called only for its index check, before the iterator is formed.
  GetItem(Index);
  items_.erase(items_.begin() + Index);
}

void TLibMan::Exchange(int I, int J) {
  GetItem(I);
  GetItem(J);
  // Only the pointers change places, so a reference to either entry stays valid.
  std::swap(items_[static_cast<size_t>(I)], items_[static_cast<size_t>(J)]);
}

int TLibMan::AddCopy(const TLibData& Item) {
  // Unlike Add, this does not require the file to exist, so a copied list keeps its length and
  // order.
  auto copy = std::make_unique<TLibData>(Item.FileName, Item.Load);
  copy->Name = Item.Name;
  copy->Loaded = Item.Loaded;
  items_.push_back(std::move(copy));
  return Count() - 1;
}

void TLibMan::Assign(const TLibMan& Source) {
  // Clear would otherwise empty the very list about to be copied.
  if (&Source == this) return;
  Clear();
  for (const auto& item : Source.items_) AddCopy(*item);
  if (OnReplaced) OnReplaced();
}

void TLibMan::ScanFolder(const std::string& Folder, const std::string& Mask) {
  const std::vector<fs::directory_entry> entries = SortedEntries(Folder);
  // A folder's own matches come before those of its subfolders: "b.tarl" is listed ahead of
  // "a/c.tarl".
  for (const auto& entry : entries)
    if (MatchesMask(entry.path().filename().string(), Mask)) AddIfMissing(Folder + entry.path().filename().string());
  for (const auto& entry : entries) {
    // With an error code, an entry that cannot be examined counts as no directory and is skipped
    // instead of throwing.
    std::error_code error;
    // A link may lead back up the tree: scanning through it would never end.
    if (entry.is_symlink(error) || !entry.is_directory(error)) continue;
    ScanFolder(Folder + entry.path().filename().string() + "/", Mask);
  }
}

void TLibMan::ReadSettings() {
  Storage->OpenSection(Section, false);
  TSectionCloser closer(*Storage);
  const int count = Storage->ReadCount("Count", std::numeric_limits<int>::max());
  Libraries = Storage->ReadBool("Libraries", false);
  for (int n = 1; n <= count; ++n) {
    const std::string fileName = Storage->ReadString(FileKey(n), "");
    // A gap in the numbering skips one entry and does not end the reading.
    if (fileName.empty()) continue;
    bool load = Storage->ReadBool(LoadKey(n), false);
    // Before the manager wrote the section, packaged libraries load whatever is stored.
    if (!Libraries && LoweredExtension(fileName) == PackedExtension) load = true;
    Add(fileName, load);
  }
}

void TLibMan::WriteSettings() {
  Storage->OpenSection(Section, true);
  TSectionCloser closer(*Storage);
  Storage->WriteInteger("Count", Count());
  Storage->WriteBool("Libraries", true);
  for (int i = 0; i < Count(); ++i) {
    Storage->WriteString(FileKey(i + 1), GetItem(i).FileName);
    Storage->WriteBool(LoadKey(i + 1), GetItem(i).Load);
  }
}

void TLibMan::LoadAll() {
  if (!engine_) return;
  if (LoadProgress) LoadProgress->SetProgress(10);
  for (int i = 0; i < Count(); ++i) {
    TLibData& item = GetItem(i);
    if (!item.Load) continue;
    if (LoadProgress) LoadProgress->AddMessage("Loading \"" + item.Name + "\"");
    LoadEntry(item);
    // Loading covers 10 to 40 percent: four flagged entries give 17, 25, 32 and 40. Multiplying
    // before the integer division keeps the early steps from becoming zero. Unflagged entries
    // count in the total but report nothing themselves.
    if (LoadProgress) LoadProgress->SetProgress(10 + (i + 1) * 30 / Count());
  }
}

// A file that cannot be read or deciphered becomes an error line like any
// other failed load, so one damaged library does not stop the start-up;
// standard error says so too, where a terminal or the session's log keeps
// it while the console is not in sight yet.
void TLibMan::LoadEntry(TLibData& Item) {
  // Stays empty when the load throws before assigning it, which is what makes Loaded false below.
  std::string name;
  ReportingFaults([&] {
    try {
      name = Item.IsPacked() ? loader_->Load(*engine_, Item.FileName) : engine_->LoadSourceLibrary(Item.FileName);
    } catch (const EStreamError& unreadable) {
      std::cerr << unreadable.what() << std::endl;
      throw;
    }
  });
  Item.Name = name;
  Item.Loaded = !name.empty();
}
