/*
 * Finds the plug-in libraries, opens data sources through them and keeps the open ones by handle.
 * The constructor scans the folders and loads the libraries; Open then splits an open string,
 * picks the plug-in by type name, wraps a new source in a TIOInst and lists it only once the
 * source has opened. Close and the two close-all methods take instances off that list. Sources run
 * code inside the libraries, so a source must be released before its plug-in is unloaded.
 */
#include "engine/data/IOSystem.h"

#include <dlfcn.h>
#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <utility>

#include "engine/HashTab.h"
#include "engine/RunFlags.h"
#include "runtime/AsciiCase.h"
#include "runtime/Exceptions.h"
#include "runtime/PluginInOut.h"
#include "runtime/Quoted.h"

std::unique_ptr<TIOSystem> IOSystem;

namespace {

// A cursor over an open string.
class TOpenStringReader {
public:
  explicit TOpenStringReader(std::string_view text) : rest_(text) {}

  bool AtEnd() const { return rest_.empty(); }
  // Whether the last token ended at its delimiter rather than at the end.
  bool DelimiterFound() const { return delimiterFound_; }

  // The characters up to the next Delimiter, which is passed over; at the
  // end of the text, what is left.
  std::string_view ReadToken(char Delimiter) {
    const std::size_t end = rest_.find(Delimiter);
    // With ";" as the delimiter, "a;b" gives "a", then "b" with delimiterFound_ false. Without a
    // match end is npos: substr takes the whole rest, and end + 1 must not be used.
    delimiterFound_ = end != std::string_view::npos;
    const std::string_view token = rest_.substr(0, end);
    rest_.remove_prefix(delimiterFound_ ? end + 1 : rest_.size());
    return token;
  }
  // Exactly the next character; empty at the end.
  std::string_view ReadCharacter() {
    const std::string_view character = rest_.substr(0, 1);
    rest_.remove_prefix(character.size());
    return character;
  }

private:
  std::string_view rest_;
  bool delimiterFound_ = false;
};

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The specifier, then one parameter per option; a ";" at the end of the
// options leaves an empty one after it.
void AddParams(TOpenStringReader& reader, TParamSys& params) {
  std::string specifier(reader.ReadToken(':'));
  // "C:/x.txt:a;b" is read as "C", then "/x.txt", giving spec=C:/x.txt and the parameters a and b.
  if (specifier.size() == 1 && IsLetter(specifier[0])) specifier += ":" + std::string(reader.ReadToken(':'));
  params.AddParam("spec=" + specifier);
  // A specifier with a bare colon after it, as in "x.txt:", adds no option, whereas "x.txt:a;"
  // adds a and an empty one.
  bool more = !reader.AtEnd();
  while (more) {
    params.AddParam(std::string(reader.ReadToken(';')));
    more = !reader.AtEnd() || reader.DelimiterFound();
  }
}

// The entries of a folder in name order; none when it cannot be read.
std::vector<std::filesystem::directory_entry> SortedEntries(const std::string& Folder) {
  std::error_code error;
  std::vector<std::filesystem::directory_entry> entries;
  for (const auto& entry : std::filesystem::directory_iterator(Folder, error)) entries.push_back(entry);
  // A directory is listed in no set order. Sorting makes the loading order repeatable, and that
  // order decides which plug-in FindPlugin gives when two share a type name.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  return entries;
}

bool IsPlainFolder(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  // is_directory follows links, so links are ruled out separately; a link to a parent folder would
  // otherwise send ScanFolder round in a loop.
  return entry.is_directory(error) && !entry.is_symlink(error) && entry.path().filename().string()[0] != '.';
}

}  // namespace

TIOPlugin::~TIOPlugin() { Unload(); }

// Clearing the pointers makes a second call harmless: Load unloads a library without CreateIO, and
// the destructor then calls this again.
void TIOPlugin::Unload() {
  if (module_) dlclose(module_);
  module_ = nullptr;
  create_ = nullptr;
}

bool TIOPlugin::Load(const std::string& Path) {
  path_ = Path;
  // RTLD_NOW makes a library with unresolved functions fail here rather than in a later call;
  // RTLD_LOCAL keeps its symbols out of other libraries' lookups.
  module_ = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module_) {
    ReportError("Failed to load DIO filter " + Quoted(Path), NoPosition, nullptr);
    return false;
  }
  create_ = reinterpret_cast<QIOCreateFunction>(dlsym(module_, "CreateIO"));
  if (!create_) {
    Unload();
    ReportError("Failed to find create function", NoPosition, nullptr);
    return false;
  }
  QIOInOut* object = create_();
  QASSERT(object != nullptr, "8EAF301A");
  // This object serves only to be asked for its type name and flags, and is let go on return,
  // while the library is still loaded.
  const CountedPtr<IInOut> source(new TPluginInOut(object));
  typeName_ = source->GetTypeName();
  flags_ = source->GetFlags();
  return true;
}

CountedPtr<IInOut> TIOPlugin::CreateIO() const {
  QIOInOut* object = create_();
  QASSERT(object != nullptr, "3EDA5A90");
  return CountedPtr<IInOut>(new TPluginInOut(object));
}

TIOInst::TIOInst(TIOPlugin& Plugin, std::int32_t Handle, std::string FilesFolder)
    : handle_(Handle),
      inOut_(MakeCounted<TLookAheadInOut>(Plugin.CreateIO())),
      plugin_(&Plugin),
      params_(MakeCounted<TParamSys>(std::move(FilesFolder))) {}

// The folder names are appended as they are, so AppFolder must end in a slash.
TIOSystem::TIOSystem(const std::string& AppFolder) : filesFolder_(AppFolder + "Files/") {
  ScanFolder(AppFolder + "DATA/", "*.dio");
}

TIOSystem::~TIOSystem() {
  open_.clear();
  plugins_.clear();
}

void TIOSystem::ScanFolder(const std::string& Folder, const std::string& Mask) {
  const auto entries = SortedEntries(Folder);
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (fnmatch(Mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0) LoadPlugin(Folder + name);
  }
  for (const auto& entry : entries)
    if (IsPlainFolder(entry)) ScanFolder(Folder + entry.path().filename().string() + "/", Mask);
}

// A plug-in that fails its checks is freed, which unloads it; the program goes on.
void TIOSystem::LoadPlugin(const std::string& Path) {
  auto plugin = std::make_unique<TIOPlugin>();
  try {
    if (plugin->Load(Path)) plugins_.push_back(std::move(plugin));
  } catch (const EAssertionFailed& failure) {
    ReportError(failure.what(), NoPosition, nullptr);
  }
}

TIOPlugin* TIOSystem::FindPlugin(std::string_view TypeName) const {
  for (const auto& plugin : plugins_)
    if (SameName(plugin->TypeName(), TypeName)) return plugin.get();
  return nullptr;
}

TIOPlugin& TIOSystem::GetPlugin(int Index) const {
  QASSERT(Index >= 0 && Index < PluginCount(), "Assertion failure");
  return *plugins_[Index];
}

TIOInst* TIOSystem::Open(const std::string& OpenString, std::uint8_t Mode, TSourcePos Pos) {
  TOpenStringReader reader(OpenString);
  const std::string typeName = AsciiLowered(std::string(reader.ReadToken(':')));
  TIOPlugin* plugin = FindPlugin(typeName);
  if (!plugin) {
    ReportError("Unknown data source type " + Quoted(typeName), Pos, nullptr);
    return nullptr;
  }
  const std::string_view first = reader.ReadCharacter();
  const std::string_view second = reader.ReadCharacter();
  if (first != "/" || second != "/") {
    ReportError(Quoted(first) + " found instead of " + Quoted("//") + " in the open string", Pos, nullptr);
    return nullptr;
  }
  // The instance stays local until its source has opened, so a refused open frees it on return and
  // its handle never becomes valid.
  auto instance = std::make_unique<TIOInst>(*plugin, NewHandle(), filesFolder_);
  AddParams(reader, instance->Params());
  const CountedPtr<IIOParamSys> params(&instance->Params());
  if (!instance->InOut()->Open(params, Mode)) {
    // An open whose wait an abort ended says nothing: the abort has said so.
    const std::string refusal = instance->InOut()->GetLastError();
    if (!refusal.empty() && !AbortFlag) ReportError(refusal, Pos, nullptr);
    return nullptr;
  }
  open_.push_back(std::move(instance));
  return open_.back().get();
}

std::int32_t TIOSystem::NewHandle() {
  do {
    // Handles start at 1 and go back to 1 after 2147483647, so 0 is not handed out; the loop
    // passes over those still open after such a wrap.
    lastHandle_ = lastHandle_ == std::numeric_limits<std::int32_t>::max() ? 1 : lastHandle_ + 1;
  } while (FindOpen(lastHandle_) != open_.end());
  return lastHandle_;
}

std::vector<std::unique_ptr<TIOInst>>::const_iterator TIOSystem::FindOpen(std::int32_t Handle) const {
  return std::find_if(open_.begin(), open_.end(),
                      [Handle](const auto& instance) { return instance->Handle() == Handle; });
}

bool TIOSystem::Close(std::int32_t Handle, TSourcePos Pos) {
  const auto instance = FindOpen(Handle);
  if (instance == open_.end()) {
    ReportError("Bad data source handle", Pos, nullptr);
    return false;
  }
  // Holds the source past the erase, which frees the instance. The handle is thus already invalid
  // while Close runs, and the last error can still be read afterwards.
  const CountedPtr<IInOut> source = (*instance)->InOut();
  open_.erase(instance);
  source->Close();
  const std::string failure = source->GetLastError();
  if (failure.empty()) return true;
  ReportError(failure, Pos, nullptr);
  return false;
}

TIOInst* TIOSystem::GetInstance(std::int32_t Handle, TSourcePos Pos) const {
  const auto instance = FindOpen(Handle);
  if (instance != open_.end()) return instance->get();
  ReportError("Bad data source handle", Pos, nullptr);
  return nullptr;
}

void TIOSystem::CloseAll() {
  // Emptying open_ first makes every handle invalid before a source is touched; the instances live
  // on in closing until the end.
  const auto closing = std::exchange(open_, {});
  for (const auto& instance : closing) {
    const CountedPtr<IInOut> source = instance->InOut();
    // The mark must come before Close, which would otherwise complete the source as after a normal
    // run.
    source->MarkAborted();
    source->Close();
    if (const std::string kept = source->GetLastError(); !kept.empty()) WriteMessage(kept, lkWarning, 0);
  }
}

bool TIOSystem::CloseAllReporting() {
  // Close stands first in the && below so that it runs even after a failure. It erases the front
  // entry whether or not the source completes, so the loop ends.
  bool completed = true;
  while (!open_.empty()) completed = Close(open_.front()->Handle(), NoPosition) && completed;
  return completed;
}
