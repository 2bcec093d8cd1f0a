#pragma once
// The main window with its engine, its program folders and settings in a
// temporary folder of their own, for the benchmarks of the shell's windows.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "bench/ProcessTempPath.h"
#include "console/Sounds.h"
#include "runtime/Storage.h"
#include "shell/Images.h"
#include "shell/MainForm.h"
#include "toolkit/controls/Application.h"
#include "toolkit/win/PlaySound.h"

class TMainWindowBench {
public:
  explicit TMainWindowBench(const std::string& name = "shell-bench") : folder_(FolderOf(name)) {
    std::filesystem::create_directories(folder_ / "LIBS");
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    SetAppFolder(folder_.string() + "/");
    SetSoundBackend(nullptr);
    Storage = std::make_unique<TStorage>(name + ".ini", 0);
    images_ = std::make_unique<TImages>(nullptr);
    Form = new TMainForm(nullptr);
    Form->Show();
    Application().ProcessMessages();
  }
  ~TMainWindowBench() {
    delete Form;
    images_.reset();
    AppSounds.reset();
    Storage.reset();
    SetAppFolder("");
    RemoveFolder();
  }
  TMainWindowBench(const TMainWindowBench&) = delete;
  TMainWindowBench& operator=(const TMainWindowBench&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  // The folder a bench of that name uses; its settings file is
  // quantrel/<name>.ini in it.
  static std::filesystem::path FolderOf(const std::string& name) {
    return ProcessTempPath("quantrel-" + name);
  }

  TMainForm* Form;

private:
  // The desktop's database tools, started in the background when the window
  // registers its file type, may still be writing into the folder: removal
  // is tried again until nothing is left.
  void RemoveFolder() const {
    std::error_code error;
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::filesystem::remove_all(folder_, error);
      if (!std::filesystem::exists(folder_, error)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  std::filesystem::path folder_;
  std::unique_ptr<TImages> images_;
};
