#include "runtime/Storage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <thread>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/Exceptions.h"
#include "runtime/SafeFileWriter.h"
#include "runtime/IniFile.h"
#include "runtime/SysInfo.h"
#include "runtime/UserFolders.h"

extern char** environ;

std::unique_ptr<TStorage> Storage;

namespace {

std::string AppTitle;
std::string AppFolderOverride;

constexpr std::uint8_t PerUserMode = 0;

std::string DefaultStoreName() { return std::filesystem::path(GetAppTitle()).replace_extension(".ini").string(); }

std::string StoreFileName(std::uint8_t mode, const std::string& storeName, const std::string& appFolder) {
  if (mode != PerUserMode) return appFolder + storeName;
  return (UserConfigFolder() / "quantrel" / storeName).string();
}

}  // namespace

void WriteIgnoringFailure(const std::function<void()>& write) {
  try {
    write();
  } catch (const std::exception&) {
  }
}

std::string GetAppTitle() {
  return AppTitle.empty() ? std::filesystem::path(ProgramFileName()).stem().string() : AppTitle;
}

void SetAppTitle(const std::string& Title) { AppTitle = Title; }

void SetAppFolder(const std::string& Folder) { AppFolderOverride = Folder; }

std::string GetAppFolder() {
  if (!AppFolderOverride.empty()) return AppFolderOverride;
  std::string folder = std::filesystem::path(ProgramFileName()).parent_path().string();
  return (folder.empty() ? "." : folder) + "/";
}

TStorage::TStorage(const std::string& storeName, std::uint8_t mode)
    : Mode(mode),
      StoreName(storeName.empty() ? DefaultStoreName() : storeName),
      AppFolder(GetAppFolder()),
      BuildText(TInfo().Build),
      fileName_(StoreFileName(Mode, StoreName, AppFolder)) {
  ReadStartFlags();
}

TStorage::~TStorage() {
  WriteIgnoringFailure([this] {
    if (IsSectionOpen()) CloseSection();
  });
  WriteIgnoringFailure([this] { WriteStartFlags(); });
}

std::string TStorage::BuildKey() const { return "Build" + BuildText; }

void TStorage::ReadStartFlags() {
  OpenSection("GENERAL", false);
  TSectionCloser closer(*this);
  NewBuild = ReadBool(BuildKey(), true);
  FirstRun = ReadBool("First", true);
}

// Erasing first drops the keys of earlier builds.
void TStorage::WriteStartFlags() {
  OpenSection("GENERAL", true);
  TSectionCloser closer(*this);
  WriteBool(BuildKey(), false);
  WriteBool("First", false);
}

void TStorage::OpenSection(const std::string& Name, bool Erase) {
  QASSERT(!IsSectionOpen(), "Assertion failure");
  QASSERT(!Name.empty(), "Assertion failure");
  if (!backend_ || (readFailure_.empty() && backend_->ChangedOnDisk())) ReadFile();
  SectionName = Name;
  if (Erase) backend_->EraseSection(Name);
}

// The settings read before stay when the file can no longer be read.
void TStorage::ReadFile() {
  try {
    backend_ = std::make_unique<TIniFile>(fileName_);
    ++fileReads_;
  } catch (const EQuantrelError& error) {
    readFailure_ = error.what();
    if (!backend_) backend_ = std::make_unique<TIniFile>(fileName_, "");
  }
}

// The section is closed even when writing the file fails; its changes are
// then dropped with the file kept, and the next section reads the file again.
// A file that could not be read is not written: the changes stay in memory.
void TStorage::CloseSection() {
  QASSERT(IsSectionOpen(), "Assertion failure");
  SectionName.clear();
  if (!readFailure_.empty()) return;
  std::unique_ptr<TIniFile> backend = std::move(backend_);
  try {
    if (backend->UpdateFile()) ++fileWrites_;
  } catch (const EQuantrelError& error) {
    if (OnWriteFailure) OnWriteFailure(error.what());
    throw;
  }
  backend_ = std::move(backend);
}

bool TStorage::IsSectionOpen() const { return !SectionName.empty(); }

TIniFile& TStorage::Backend() const {
  QASSERT(IsSectionOpen(), "Assertion failure");
  return *backend_;
}

std::int64_t TStorage::ReadInteger(const std::string& Key, std::int64_t Default) const {
  return Backend().ReadInteger(SectionName, Key, Default);
}

void TStorage::WriteInteger(const std::string& Key, std::int64_t Value) {
  Backend().WriteInteger(SectionName, Key, Value);
}

bool TStorage::ReadBool(const std::string& Key, bool Default) const {
  return Backend().ReadBool(SectionName, Key, Default);
}

void TStorage::WriteBool(const std::string& Key, bool Value) { Backend().WriteBool(SectionName, Key, Value); }

std::string TStorage::ReadString(const std::string& Key, const std::string& Default) const {
  return Backend().ReadString(SectionName, Key, Default);
}

void TStorage::WriteString(const std::string& Key, const std::string& Value) {
  Backend().WriteString(SectionName, Key, Value);
}

int TStorage::ReadCount(const std::string& Key, int Limit) const {
  const std::int64_t keys = static_cast<std::int64_t>(Backend().ReadSection(SectionName).size());
  const std::int64_t count = ReadInteger(Key, 0);
  return static_cast<int>(std::max<std::int64_t>(0, std::min({count, keys, static_cast<std::int64_t>(Limit)})));
}

TSectionCloser::TSectionCloser(TStorage& Store) : store_(Store), exceptionsAtStart_(std::uncaught_exceptions()) {}

TSectionCloser::~TSectionCloser() noexcept(false) {
  if (!store_.IsSectionOpen()) return;
  if (std::uncaught_exceptions() > exceptionsAtStart_)
    WriteIgnoringFailure([this] { store_.CloseSection(); });
  else
    store_.CloseSection();
}

namespace {

// Replaced whole or not at all, so that a failure never leaves the desktop
// half an entry; the user's alone, since the desktop reads them as the user.
void WriteTextFile(const std::filesystem::path& file, const std::string& text) {
  if (!WriteFileSafely(file.string(), text, TFileAccess::UsersAlone))
    throw EQuantrelError("Cannot write " + file.string() + ": " + std::strerror(errno));
}

// One argument of a desktop entry's Exec key, quoted, then escaped as a
// desktop entry string value. A percent sign is doubled, since a lone one
// starts a field code.
std::string ExecArgument(const std::string& argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  std::string escaped;
  for (char c : quoted) {
    switch (c) {
      case '\\': escaped += "\\\\"; break;
      case '\n': escaped += "\\n"; break;
      case '\t': escaped += "\\t"; break;
      case '\r': escaped += "\\r"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string MimePackage(const std::string& mimeType, const std::string& extension) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" + mimeType + "\">\n"
         "    <glob pattern=\"*." + extension + "\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

std::string DesktopEntry(const std::string& mimeType, const std::string& programPath) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + std::filesystem::path(programPath).stem().string() + "\n"
         "Exec=" + ExecArgument(programPath) + " %f\n"
         "MimeType=" + mimeType + ";\n"
         "NoDisplay=true\n";
}

// Starts the desktop's tools that refresh its databases of file types and
// of applications, and leaves them running: a shell puts both in the
// background and ends at once. Nor does the start of the program wait for
// the shell: a thread of its own reaps it. A missing tool leaves the
// desktop to notice the files by itself.
void RefreshDesktopDatabases(const std::filesystem::path& mimeFolder, const std::filesystem::path& applicationsFolder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string script = "update-mime-database \"$1\" & update-desktop-database \"$2\" &";
  std::string shell = "sh", option = "-c", mime = mimeFolder.string(), applications = applicationsFolder.string();
  char* argv[] = {shell.data(), option.data(), script.data(), shell.data(), mime.data(), applications.data(), nullptr};
  pid_t child;
  if (posix_spawn(&child, "/bin/sh", &actions, nullptr, argv, environ) == 0)
    std::thread([child] {
      while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  posix_spawn_file_actions_destroy(&actions);
}

bool IsPlainExtension(const std::string& extension) {
  return !extension.empty() &&
         std::all_of(extension.begin(), extension.end(), [](unsigned char c) { return std::isalnum(c); });
}

}  // namespace

void RegisterFileType(const std::string& Extension, const std::string& ProgramPath) {
  QASSERT(IsPlainExtension(Extension) && !ProgramPath.empty() && Storage, "Assertion failure");
  std::filesystem::path dataFolder = UserDataFolder();
  std::filesystem::path mimeFile = dataFolder / "mime" / "packages" / (Extension + "file.xml");
  std::filesystem::path desktopFile = dataFolder / "applications" / (Extension + "file.desktop");
  std::error_code error;
  if (std::filesystem::exists(mimeFile, error) && !Storage->NewBuild) return;
  std::string mimeType = "application/x-" + Extension;
  WriteTextFile(mimeFile, MimePackage(mimeType, Extension));
  WriteTextFile(desktopFile, DesktopEntry(mimeType, ProgramPath));
  RefreshDesktopDatabases(dataFolder / "mime", dataFolder / "applications");
}
