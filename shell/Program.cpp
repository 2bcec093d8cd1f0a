#include "shell/Program.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <utility>

#include "console/Sounds.h"
#include "engine/data/IOSystem.h"
#include "runtime/Help.h"
#include "runtime/Params.h"
#include "runtime/Storage.h"
#include "runtime/SysInfo.h"
#include "shell/CreationTable.h"
#include "shell/Images.h"
#include "shell/InstCtrl.h"
#include "shell/LibMan.h"
#include "shell/MainForm.h"
#include "shell/Splash.h"
#include "skin/SkinStartup.h"
#include "toolkit/controls/Application.h"
#include "toolkit/qt/HelpViewer.h"
#include "toolkit/qt/QtPlatform.h"
#include "toolkit/win/MessageBox.h"

namespace {

// The splash's messages and progress, also told to a watcher.
class TWatchedProgress final : public ILoadProgress {
public:
  TWatchedProgress(ILoadProgress& splash, ILoadProgress& watcher) : splash_(splash), watcher_(watcher) {}
  void AddMessage(const std::string& Message) override {
    watcher_.AddMessage(Message);
    splash_.AddMessage(Message);
  }
  void SetProgress(int Percent) override {
    watcher_.SetProgress(Percent);
    splash_.SetProgress(Percent);
  }

private:
  ILoadProgress& splash_;
  ILoadProgress& watcher_;
};

// The program's own folders the start reads: one that is there but cannot
// be read costs what it holds, which standard error names. One that is not
// there holds nothing.
void TellUnreadableProgramFolders() {
  const std::pair<const char*, const char*> folders[] = {{"DATA", "its data sources and sounds are missing"},
                                                         {"LIBS", "its libraries are not loaded"}};
  for (const auto& [name, cost] : folders) {
    const std::string folder = GetAppFolder() + name;
    std::error_code error;
    const std::filesystem::directory_iterator listing(folder, error);
    if (error && error != std::errc::no_such_file_or_directory)
      std::cerr << "Cannot read " << folder << ": " << error.message() << "; " << cost << std::endl;
  }
}

// The windows made so far, freed in the reverse order.
class TMadeWindows {
public:
  TMadeWindows() = default;
  ~TMadeWindows() {
    for (auto window = made_.rbegin(); window != made_.rend(); ++window) (*window)->Destroy();
  }
  TMadeWindows(const TMadeWindows&) = delete;
  TMadeWindows& operator=(const TMadeWindows&) = delete;

  // False, after the application's error box, when a window could not be made.
  bool MakeAll(const std::vector<TCreationStep>& table) {
    try {
      for (const TCreationStep& step : table) {
        if (!step.Message.empty()) LoadProgress->AddMessage(step.Message);
        for (const TStartWindow& window : step.Windows) {
          window.Create();
          made_.push_back(&window);
        }
        if (step.Progress >= 0) LoadProgress->SetProgress(step.Progress);
      }
      return true;
    } catch (const std::exception& error) {
      Application().ShowException(error);
      return false;
    }
  }

private:
  std::vector<const TStartWindow*> made_;
};

// The settings, the options, the platform and the services around the
// engine, from the gate's decision to the end, in the reverse order.
class TRunningProgram {
public:
  TRunningProgram(int& argc, char** argv, const TProgramStart& start, std::unique_ptr<TInstCtrl> gate)
      : gate_(std::move(gate)),
        table_(start.Table ? *start.Table : CreationTable()),
        endStepWatcher_(start.EndStepWatcher) {
    ProgramArguments = start.Arguments;
    Storage = std::make_unique<TStorage>("", 0);
    Storage->OnWriteFailure = [this](const std::string& error) {
      if (settingsFailure_.empty()) settingsFailure_ = error;
    };
    Params.Load();
    StartQtPlatform(argc, argv);
    Application().OnAbruptEnd = [this] { SaveEverySetting(); };
    Application().OnEndRequest = [this] {
      endUnattended_ = true;
      if (MainForm) MainForm->CloseUnattended();
    };
    HandleEndSignals(true);
    Application().SetTitle("Quantrel");
    TellUnreadableProgramFolders();
    // The data sources live around the engine: their plug-ins' code must
    // stay loaded until every source the engine opened is released.
    IOSystem = std::make_unique<TIOSystem>();
    SetHelpViewer(&HelpViewer());
    gate_->Listen();
  }
  // The end signals stay handled until the process ends: one that comes
  // now only ends a box shown meanwhile, unanswered, and the process ends
  // with the program's own status once everything is written. The claim
  // goes once the settings are written: a later start waiting for it (with
  // a file this copy did not take) reads them as this copy left them.
  ~TRunningProgram() {
    Application().OnAbruptEnd = nullptr;
    Application().OnEndRequest = nullptr;
    Begin(TEndStep::Sounds);
    AppSounds.reset();
    Begin(TEndStep::DataSources);
    IOSystem.reset();
    Begin(TEndStep::Options);
    WriteIgnoringFailure([] { Params.Save(); });
    SetHelpViewer(nullptr);
    Begin(TEndStep::Settings);
    FreeStorage();
    Begin(TEndStep::InstanceClaim);
    gate_.reset();
    ProgramArguments.clear();
    Application().ResetTermination();
    Begin(TEndStep::SettingsNotice);
    TellSettingsFailure();
  }
  TRunningProgram(const TRunningProgram&) = delete;
  TRunningProgram& operator=(const TRunningProgram&) = delete;

  // Files handed over while the windows were made run once the loop runs.
  void DeliverHandOvers() { gate_->Deliver(); }
  const std::vector<TCreationStep>& Table() const { return table_; }

private:
  void Begin(TEndStep step) const {
    if (endStepWatcher_) endStepWatcher_(step);
  }

  // Once, after every setting was tried. Nobody answers a box at a logout:
  // none is shown, and the text goes where an unanswered box's goes.
  void TellSettingsFailure() const {
    if (settingsFailure_.empty()) return;
    const std::string text =
        "The settings could not be saved; the changes made since the start are lost.\n\n" + settingsFailure_;
    if (endUnattended_)
      TellUnansweredBox(text, Application().Title());
    else
      Application().MessageBox(text, Application().Title(), MB_OK | MB_ICONWARNING);
  }

  // The display went away: what the end would write, the editor's
  // unsaved texts among it, written now, the newest window first; nothing
  // is freed. A window whose settings cannot be written leaves the others
  // to be written.
  void SaveEverySetting() {
    for (auto step = table_.rbegin(); step != table_.rend(); ++step)
      for (auto window = step->Windows.rbegin(); window != step->Windows.rend(); ++window)
        if (window->SaveSettings) WriteIgnoringFailure(window->SaveSettings);
    if (AppSounds) AppSounds->Save();
    Params.Save();
    FreeStorage();
  }

  // The store writes GENERAL as it goes. One that could not read its file
  // wrote nothing all along, lest it replace what it could not read, and
  // standard error says so at the end.
  static void FreeStorage() {
    if (Storage && !Storage->ReadFailure().empty())
      std::cerr << "The settings of this run were not saved: " << Storage->ReadFailure() << std::endl;
    Storage.reset();
  }

  std::unique_ptr<TInstCtrl> gate_;
  const std::vector<TCreationStep>& table_;
  const std::function<void(TEndStep)> endStepWatcher_;
  // The first settings write that failed; told at the end.
  std::string settingsFailure_;
  bool endUnattended_ = false;
};

// The skin layer, started once the desktop platform runs and before any
// window; stopped after the windows, the splash and the pictures.
class TSkinLayerRunning {
public:
  TSkinLayerRunning() { StartSkinLayer(); }
  ~TSkinLayerRunning() { StopSkinLayer(); }
  TSkinLayerRunning(const TSkinLayerRunning&) = delete;
  TSkinLayerRunning& operator=(const TSkinLayerRunning&) = delete;
};

// The splash, shown at once, and the pictures, made before any window.
class TSplashAndImages {
public:
  explicit TSplashAndImages(const TProgramStart& start) {
    frmSplash = new TfrmSplash(&Application());
    frmSplash->Show();
    if (start.ProgressWatcher) {
      watched_ = std::make_unique<TWatchedProgress>(*frmSplash, *start.ProgressWatcher);
      LoadProgress = watched_.get();
    }
    LoadProgress->AddMessage("Creating main console");
    images_ = std::make_unique<TImages>(&Application());
  }
  // Freed after the windows, which hold the pictures.
  ~TSplashAndImages() {
    images_.reset();
    delete frmSplash;
    LoadProgress = nullptr;
  }
  TSplashAndImages(const TSplashAndImages&) = delete;
  TSplashAndImages& operator=(const TSplashAndImages&) = delete;

  // The start-up's progress has been told.
  void StartUpDone() { LoadProgress = nullptr; }

private:
  std::unique_ptr<TWatchedProgress> watched_;
  std::unique_ptr<TImages> images_;
};

}  // namespace

int RunProgram(int& argc, char** argv, const TProgramStart& start) {
  auto gate = std::make_unique<TInstCtrl>(nullptr);
  gate->Check(start.ProgramFile.empty() ? ProgramFileName() : start.ProgramFile, start.Arguments);
  if (!FirstInstance) return 0;
  TRunningProgram program(argc, argv, start, std::move(gate));
  const TSkinLayerRunning skinLayer;
  TSplashAndImages splash(start);
  bool made = false;
  {
    TMadeWindows windows;
    made = windows.MakeAll(program.Table());
    splash.StartUpDone();
    if (made) {
      program.DeliverHandOvers();
      Application().Run();
    }
  }
  return made ? 0 : 1;
}

int RunProgram(int& argc, char** argv) {
  TProgramStart start;
  start.Arguments.assign(argv + 1, argv + argc);
  return RunProgram(argc, argv, start);
}
