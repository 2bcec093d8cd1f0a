#include "tools/DriverFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "runtime/IniFile.h"
#include "tools/SanitizerFiles.h"

namespace fs = std::filesystem;

namespace {

// Where the program keeps its settings and, beside them, the Recovered folder.
constexpr std::string_view SettingsFolder = "config/quantrel";
// The program's settings, data, runtime and temporary folders, and the
// folder the checks have it write in.
constexpr std::array<const char*, 5> UsersFolders{"config", "data", "runtime", "temporary", "probes"};

}  // namespace

TRunFolder::TRunFolder(const std::string& program) : ProgramConfinement(TConfinement::ForTheDriversUser()) {
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/random-driver.XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  Path = pattern;
  try {
    Prepare(program);
  } catch (...) {
    // No destructor runs for a constructor that throws.
    fs::remove_all(Path);
    throw;
  }
}

void TRunFolder::Prepare(const std::string& program) {
  for (const char* folder : UsersFolders) fs::create_directory(File(folder));
  chmod(File("runtime").c_str(), 0700);
  CopyProgram(program);
  CopyAuthority();
  CopySanitizerFiles(Path);
  setenv("XDG_CONFIG_HOME", File("config").c_str(), 1);
  setenv("XDG_DATA_HOME", File("data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", File("runtime").c_str(), 1);
  setenv("TMPDIR", File("temporary").c_str(), 1);
  setenv("HOME", Path.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("QT_FONT_DPI", "96", 1);
  if (const std::optional<TUser>& user = ProgramConfinement.User())
    HandOver(*user);
  else
    LetTheProgramWrite();
}

TRunFolder::~TRunFolder() {
  if (!Kept) fs::remove_all(Path);
}

// The program finds its folders, libraries and data files beside itself;
// the other programs there are left out.
void TRunFolder::CopyProgram(const std::string& program) {
  const fs::path original = fs::absolute(program), copy = File("program");
  fs::create_directory(copy);
  const auto isProgram = [](const fs::directory_entry& entry) {
    return entry.is_regular_file() && entry.path().extension() != ".so" &&
           (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
  };
  for (const fs::directory_entry& entry : fs::directory_iterator(original.parent_path()))
    if (!isProgram(entry)) fs::copy(entry.path(), copy / entry.path().filename(), fs::copy_options::recursive);
  fs::copy_file(original, copy / original.filename());
  ProgramCopy = (copy / original.filename()).string();
}

// The display's key, readable by the program's user (scripts/own-display.sh
// keeps it in a folder of its own).
void TRunFolder::CopyAuthority() {
  const char* named = std::getenv("XAUTHORITY");
  const char* home = std::getenv("HOME");
  const fs::path authority = named ? fs::path(named) : fs::path(home ? home : "") / ".Xauthority";
  if (!fs::exists(authority)) return;
  fs::copy_file(authority, File("Xauthority"));
  setenv("XAUTHORITY", File("Xauthority").c_str(), 1);
}

// The user gets the folders the program writes in: its settings, data,
// runtime and temporary folders, the key and the folders beside the
// program. The program and the folders that hold it stay the driver's,
// open to new files but, like /tmp, not to moving or deleting another's:
// a file dialog's Rename or Delete cannot take the program away from the
// next start.
void TRunFolder::HandOver(const TUser& user) {
  const auto give = [&](const fs::path& path) {
    if (lchown(path.c_str(), user.Id, user.Group) != 0)
      throw std::runtime_error("cannot give " + path.string() + " to nobody");
  };
  const auto giveAll = [&](const fs::path& folder) {
    give(folder);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) give(entry.path());
  };
  for (const char* folder : UsersFolders) giveAll(File(folder));
  if (fs::exists(File("Xauthority"))) give(File("Xauthority"));
  for (const fs::directory_entry& entry : fs::directory_iterator(File("program")))
    if (entry.is_directory()) giveAll(entry.path());
  for (const std::string& folder : {Path, File("program")}) chmod(folder.c_str(), 01777);
}

// Confined by Landlock, the program writes in the folder and in what it
// needs to run at all.
void TRunFolder::LetTheProgramWrite() {
  for (const std::string& path : {Path, std::string("/dev/null")}) ProgramConfinement.LetWrite(path);
}

TKeptTexts TRunFolder::KeptTexts() const {
  const fs::path settings = File(std::string(SettingsFolder)), recovered = settings / "Recovered";
  TKeptTexts kept;
  if (fs::exists(recovered))
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(recovered))
      kept.Copies += entry.is_regular_file();
  const std::string settingsFile = (settings / fs::path(ProgramCopy).filename()).replace_extension(".ini");
  kept.Named = !TIniFile(settingsFile).ReadString("EDITORPARAMS", "Recovered", "").empty();
  return kept;
}
