#include "shell/Program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "console/Console.h"
#include "console/XEdit.h"
#include "engine/Tarnscript.h"
#include "toolkit/controls/ActionList.h"
#include "runtime/Exceptions.h"
#include "runtime/Params.h"
#include "runtime/Storage.h"
#include "shell/AddVarDlg.h"
#include "shell/CreationTable.h"
#include "shell/EdSettsForm.h"
#include "shell/EditorForm.h"
#include "shell/EvaluatorForm.h"
#include "shell/Graph3DForm.h"
#include "shell/GSettsForm.h"
#include "shell/GraphForm.h"
#include "shell/ImExDlg.h"
#include "shell/Images.h"
#include "shell/InputForm.h"
#include "shell/InstCtrl.h"
#include "shell/LibMan.h"
#include "shell/MainForm.h"
#include "shell/MatSizeDlg.h"
#include "shell/PlotterForm.h"
#include "shell/SettingsForm.h"
#include "shell/Splash.h"
#include "shell/TipsForm.h"
#include "shell/WelcomeForm.h"
#include "shell/WorkForm.h"
#include "skin/ShellFolders.h"
#include "skin/SkinBase.h"
#include "skin/png/SkinAlphaImageList.h"
#include "tests/runtime/ChildProcesses.h"
#include "tests/runtime/DesktopTools.h"
#include "tests/runtime/FileModes.h"
#include "tests/runtime/Packer.h"
#include "tests/runtime/TempFolder.h"
#include "tests/runtime/TestWatchdog.h"
#include "tests/runtime/UnreadableSettings.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/qt/QtPlatform.h"
#include "toolkit/qt/Screenshot.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/MessageBox.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/PlaySound.h"
#include "toolkit/win/Timers.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowBackend.h"

namespace {

namespace fs = std::filesystem;

// What the splash was told.
class TRecordingSplash final : public ILoadProgress {
public:
  void AddMessage(const std::string& Message) override { Messages.push_back(Message); }
  void SetProgress(int Percent) override { Progress.push_back(Percent); }
  std::vector<std::string> Messages;
  std::vector<int> Progress;
};

// The program in this process, with a program folder (LIBS, DATA) and a
// settings folder of its own. Steps run one after another from the
// message loop; each later one once the previous one has returned or
// while it waits in a modal loop. A step that answers false is not ready
// and runs again from the loop.
class ProgramTest : public testing::Test {
protected:
  ProgramTest() {
    fs::create_directories(program_.Path() / "LIBS");
    fs::create_directories(program_.Path() / "DATA");
    // As the build lays it beside the program.
    std::ofstream(program_.Path() / TfrmTips::TipsFileName) << "A tip.\n";
    SetAppFolder(program_.Path().string() + "/");
    SetSoundBackend(&sounds_);
  }
  ~ProgramTest() override {
    // The program leaves the end signals handled until the process ends;
    // the test program ends by them again.
    HandleEndSignals(false);
    DeallocateHWnd(stepper_);
    Params = TParams();
    SetSoundBackend(nullptr);
    SetAppFolder("");
  }

  // As a fresh process: the command line is XEDIT1 again.
  int Run(std::vector<std::function<bool()>> steps, const std::vector<std::string>& arguments = {}) {
    TXEdit::ResetNameCounter();
    steps_ = std::move(steps);
    step_ = 0;
    PostMessage(stepper_, WM_USER, 0, 0);
    Start.Arguments = arguments;
    if (Start.ProgramFile.empty()) Start.ProgramFile = program_ / "quantrel";
    return RunProgram(argc_, argv_, Start);
  }
  // The next step runs from the loop that runs when this one waits.
  void Next() { PostMessage(stepper_, WM_USER, 0, 0); }

  static void Type(HWND window, const std::string& text) {
    SynthesizeTyping(window, text);
    ProcessEverything();
  }
  static void Enter(HWND window) {
    SynthesizeKeyStroke(window, VK_RETURN, "\r");
    ProcessEverything();
  }
  static std::string LastLine() {
    TDataDrawTree& tree = *MainForm->Console->Tree;
    PDataNode last = nullptr;
    for (PDataNode node = tree.FirstRootNodeRaw(); node; node = tree.NextSiblingOf(node)) last = node;
    return last ? std::string(MainForm->Console->LineRecord(last)->Text()) : "<none>";
  }
  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    TDataDrawTree& tree = *MainForm->Console->Tree;
    for (PDataNode node = tree.FirstRootNodeRaw(); node; node = tree.NextSiblingOf(node))
      lines.emplace_back(MainForm->Console->LineRecord(node)->Text());
    return lines;
  }
  static bool CloseProgram() {
    MainForm->Close();
    return true;
  }

  // The settings alone: the desktop's tools may still be writing the file
  // association's databases beside them.
  fs::path SettingsFolder() const { return config_.Path() / "quantrel"; }
  fs::path SettingsFile() const {
    std::error_code none;
    for (const auto& entry : fs::directory_iterator(SettingsFolder(), none))
      if (entry.path().extension() == ".ini") return entry.path();
    return {};
  }
  std::string SettingsText() {
    const fs::path file = SettingsFile();
    return file.empty() ? "" : ReadFileText(file.string());
  }
  // The settings file of the next run made unreadable, holding settings
  // that would show; empty when that kind cannot be made here, and what
  // was made towards it gone, so that the next kind starts afresh.
  fs::path UnreadableSettingsFile(const TUnreadableSettings& kind) {
    const fs::path file = SettingsFolder() / fs::path(GetAppTitle()).replace_extension(".ini");
    fs::create_directories(SettingsFolder());
    if (kind.Make(file, "[MAINFORM]\nCompact=1\n[XEDIT1]\nCmdCount=1\nCmd_0=kept\n")) return file;
    RestoreSettingsFolder(file);
    fs::remove_all(SettingsFolder());
    return {};
  }
  // Runs the test with each kind of unreadable settings file that can be
  // made here, made before the run (ForEachUnreadableSettings).
  void ForEachUnreadableSettingsFile(const std::function<void(const TUnreadableSettings&, const fs::path&)>& test) {
    ForEachUnreadableSettings([&](const TUnreadableSettings& kind) {
      const fs::path file = UnreadableSettingsFile(kind);
      if (!file.empty()) test(kind, file);
      return !file.empty();
    });
  }

  TProgramStart Start;
  TRecordingMessageBoxes boxes_;
  TempFolder program_;
  TempFolder config_;

private:
  ScopedEnvironment configHome_{"XDG_CONFIG_HOME", config_.Path().string()};
  ScopedEnvironment dataHome_{"XDG_DATA_HOME", (config_.Path() / "data").string()};
  TDesktopTools desktopTools_;
  TNullSoundBackend sounds_;
  int argc_ = 1;
  char name_[9] = "quantrel";
  char* argv_[2] = {name_, nullptr};
  std::vector<std::function<bool()>> steps_;
  size_t step_ = 0;
  static bool CloseStartDialog() {
    for (TForm* dialog : {static_cast<TForm*>(WelcomeForm), static_cast<TForm*>(frmTips)})
      if (dialog && dialog->Visible()) {
        dialog->SetModalResult(mrCancel);
        return true;
      }
    return false;
  }
  // Retried a little later: a message posted again at once would keep the
  // loop that handles waiting messages busy for ever.
  void Retry() { SetTimer(stepper_, 1, 10, nullptr); }
  HWND stepper_ = AllocateHWnd([this](TMessage& message) {
    if (message.Msg == WM_TIMER) KillTimer(stepper_, 1);
    if ((message.Msg != WM_USER && message.Msg != WM_TIMER) || step_ >= steps_.size()) return;
    // The first step waits for the main window's first activation and the
    // start's welcome screen and tips, which are closed as they show.
    if (step_ == 0 && CloseStartDialog()) return Retry();
    const bool ready = step_ > 0 || (MainForm && !MainForm->FirstActivation && !MainForm->StartPending);
    if (!ready) return Retry();
    const size_t step = step_++;
    if (!steps_[step]()) {
      step_ = step;
      Retry();
    }
  });
};

// The lines of one section of settings text.
std::vector<std::string> SectionLines(const std::string& settings, const std::string& section) {
  std::vector<std::string> lines;
  std::istringstream in(settings.substr(std::min(settings.size(), settings.find("[" + section + "]"))));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line) && !line.empty() && line[0] != '[') lines.push_back(line);
  return lines;
}

// Standard error captured while this lives, also when a test ends early.
class TCapturedStderr {
public:
  TCapturedStderr() { testing::internal::CaptureStderr(); }
  ~TCapturedStderr() {
    if (!taken_) testing::internal::GetCapturedStderr();
  }
  TCapturedStderr(const TCapturedStderr&) = delete;
  TCapturedStderr& operator=(const TCapturedStderr&) = delete;
  // What was written; the capture ends.
  std::string Text() {
    taken_ = true;
    return testing::internal::GetCapturedStderr();
  }

private:
  bool taken_ = false;
};

// Boxes that ask as the desktop's do: until the answer, the box's own loop
// dispatches the program's messages, not the application's loop.
class TAskingBoxes final : public IMessageBoxes {
public:
  explicit TAskingBoxes(std::function<int()> ask) : previous_(MessageBoxes()), ask_(std::move(ask)) {
    SetMessageBoxes(this);
  }
  ~TAskingBoxes() override { SetMessageBoxes(previous_); }
  int Show(HWND, const std::string&, const std::string&, UINT) override { return ask_(); }

private:
  IMessageBoxes* previous_;
  std::function<int()> ask_;
};

// One pass of such a loop: the messages waiting, then the desktop's events
// (a socket's among them) for a moment.
void ModalLoopPass() {
  while (ModalLoopStep() == TModalStep::Dispatched) {
  }
  WindowBackend()->ProcessEvents(true, 20);
}

TEST_F(ProgramTest, StartsThroughTheSplashAndTheInputDialogAnswersScripts) {
  std::ofstream(program_ / "LIBS/first.tarl", std::ios::binary)
      << PackText("library First;\nbegin end.", PackedLibraryKey, PackedLibrarySeed);
  TRecordingSplash splash;
  Start.ProgressWatcher = &splash;
  const int status = Run({[&] {
                            EXPECT_NE(frmSplash, nullptr);
                            EXPECT_FALSE(frmSplash->Visible()) << "the first activation hides the splash";
                            EXPECT_EQ(frmSplash->Messages.front(), "Version  " + frmSplash->GetVersionText());
                            EXPECT_EQ(Application().MainForm(), MainForm);
                            // A window the start made but never showed costs no desktop window yet.
                            for (TForm* unshown : std::initializer_list<TForm*>{
                                     InputForm, EvaluatorForm, SettingsForm, EditorForm, EdSettsForm, PlotterForm,
                                     WorkForm, AddVarDlg, MatSizeDlg, ImExDlg, Graph3DForm, GraphForm, GSettsForm})
                              EXPECT_FALSE(unshown->HandleAllocated()) << unshown->ClassName();
                            MainForm->CommandLine->SetFocus();
                            MainForm->actAbout->Update();
                            EXPECT_TRUE(MainForm->actAbout->Enabled());
                            Next();
                            MainForm->actAbout->Execute();
                            EXPECT_FALSE(frmSplash->Visible()) << "a key closed the About box";
                            EXPECT_TRUE(MainForm->Active()) << "the main window has the keyboard again";
                            Next();
                            Type(MainForm->Handle(), "InputInteger('n', 5)");
                            Enter(MainForm->Handle());
                            EXPECT_EQ(LastLine(), "7");
                            return CloseProgram();
                          },
                          [&] {
                            if (!frmSplash->Showing()) return false;
                            EXPECT_EQ(frmSplash->Messages[3], frmSplash->SysInfo.GetOSText()) << "the first view";
                            SynthesizeKeyStroke(frmSplash->Handle(), 'X', "x");
                            return true;
                          },
                          [&] {
                            if (!InputForm->Showing()) return false;
                            Type(InputForm->Edit().Handle(), "\b7");
                            Enter(InputForm->Edit().Handle());
                            return true;
                          }});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(splash.Messages,
            (std::vector<std::string>{"Creating main console", "Initializing engine", "Initializing sounds",
                                      "Initializing library manager", "Loading \"first\"", "Creating evaluation interfaces",
                                      "Creating tips", "Creating settings", "Creating editor",
                                      "Creating editor settings", "Creating plotter", "Creating Workspace",
                                      "Creating 3D graphs", "Creating 2D graphs", "Creating graphs settings",
                                      "Initialization complete"}));
  ASSERT_GE(splash.Progress.size(), 11u);
  EXPECT_EQ(std::vector<int>(splash.Progress.end() - 11, splash.Progress.end()),
            (std::vector<int>{50, 53, 55, 60, 65, 70, 75, 80, 85, 90, 100}));

  const std::string settings = SettingsText();
  for (const char* section : {"[GENERAL]", "[PARAMS]", "[SOUNDS]", "[MAINFORM]", "[XEDIT1]", "[LIBS]",
                              "[CONSOLELINES]", "[CONSOLECOLORS]", "[EDITORFORM]", "[EDITORPARAMS]", "[EDITORCOLORS]",
                              "[EVALPARAMS]", "[EVALFORM]", "[WORKFORM]", "[PLOTTERFORM]", "[GRAPHFORM]", "[GRAPH3DFORM]",
                              "[WELCOME]", "[TIPS]"})
    EXPECT_NE(settings.find(section), std::string::npos) << section << " missing in\n" << settings;
  const std::vector<std::string> general = SectionLines(settings, "GENERAL");
  EXPECT_EQ(std::count(general.begin(), general.end(), "First=0"), 1) << settings;
  EXPECT_EQ(std::count_if(general.begin(), general.end(),
                          [](const std::string& line) { return line.starts_with("Build") && line.ends_with("=0"); }),
            1)
      << settings;
  EXPECT_EQ(SectionLines(settings, "PARAMS").size(), 14u) << settings;
  EXPECT_EQ(PermissionsOf(SettingsFile()), 0600u) << "the typed lines are the user's alone";
  EXPECT_EQ(PermissionsOf(SettingsFolder()), 0700u);
}

TEST_F(ProgramTest, TeardownGoesInReverseAndTwoRunsLeaveNothingBehind) {
  const int forms = Screen().FormCount();
  std::vector<std::string> freed;
  std::vector<TCreationStep> table = CreationTable();
  // A freed window notes whether the one it must outlive is still there.
  const auto note = [&](const std::string& message, size_t window, std::function<std::string()> what) {
    const auto step = std::find_if(table.begin(), table.end(), [&](const TCreationStep& s) { return s.Message == message; });
    ASSERT_NE(step, table.end()) << message;
    step->Windows.at(window).Destroy = [&freed, what, destroy = step->Windows[window].Destroy] {
      freed.push_back(what());
      destroy();
    };
  };
  const auto alive = [](const void* window, std::string name) { return name + (window ? " alive" : " gone"); };
  note("", 0, [&] { return alive(Images, "main window, pictures"); });
  note("Creating evaluation interfaces", 0, [&] { return alive(MainForm, "input dialog, main window"); });
  note("Creating evaluation interfaces", 1, [&] { return alive(InputForm, "evaluator, input dialog"); });
  note("Creating Workspace", 0, [&] { return alive(AddVarDlg, "workspace, its dialog"); });
  note("Creating Workspace", 1, [&] { return alive(InputForm, "New Variable dialog, input dialog"); });
  note("Creating 3D graphs", 0, [&] { return alive(GraphForm, "3D graph, 2D graph"); });
  note("Creating 2D graphs", 0, [&] { return alive(WorkForm, "2D graph, workspace"); });
  note("Creating graphs settings", 0, [&] { return alive(GraphForm, "graph settings, 2D graph"); });
  Start.Table = &table;
  for (int run = 0; run < 2; ++run) {
    freed.clear();
    EXPECT_EQ(Run({CloseProgram}), 0);
    EXPECT_EQ(freed, (std::vector<std::string>{"graph settings, 2D graph alive", "2D graph, workspace alive", "3D graph, 2D graph gone",
                                               "New Variable dialog, input dialog alive", "workspace, its dialog gone",
                                               "evaluator, input dialog alive", "input dialog, main window alive",
                                               "main window, pictures alive"}));
    EXPECT_EQ(Screen().FormCount(), forms) << "run " << run;
    for (const void* global :
         std::initializer_list<const void*>{MainForm, WelcomeForm, InputForm, EvaluatorForm, frmTips, PlotterForm, WorkForm,
                                            AddVarDlg, SettingsForm, EdSettsForm, GraphForm, Graph3DForm, GSettsForm, frmSplash, Images,
                                            InstCtrl, LoadProgress, Application().MainForm()})
      EXPECT_EQ(global, nullptr) << "run " << run;
    EXPECT_FALSE(MillisecondsToNextTimer().has_value()) << "a timer is left, run " << run;
    EXPECT_FALSE(Application().Terminated()) << "a window shown now would not wait, run " << run;
    MSG quit;
    EXPECT_FALSE(PeekMessage(quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "a quit message is left, run " << run;
  }
}

// Whether the skin layer runs, each time a splash message is told.
class TSkinLayerWatcher final : public ILoadProgress {
public:
  void AddMessage(const std::string&) override { Started.push_back(StockAlphaImages() != nullptr); }
  void SetProgress(int) override {}
  std::vector<bool> Started;
};

TEST_F(ProgramTest, TheSkinLayerRunsFromBeforeTheSplashUntilTheWindowsAreGone) {
  std::vector<TCreationStep> table = CreationTable();
  TStartWindow& mainWindow = table.front().Windows.at(0);
  bool startedAtTheEnd = false;
  mainWindow.Destroy = [&startedAtTheEnd, destroy = mainWindow.Destroy] {
    destroy();
    startedAtTheEnd = StockAlphaImages() != nullptr;
  };
  Start.Table = &table;
  TSkinLayerWatcher watcher;
  Start.ProgressWatcher = &watcher;
  for (int run = 0; run < 2; ++run) {
    watcher.Started.clear();
    startedAtTheEnd = false;
    EXPECT_EQ(Run({[] {
                EXPECT_EQ(ScrollArrowSize, 17);
                return CloseProgram();
              }}),
              0);
    ASSERT_FALSE(watcher.Started.empty());
    EXPECT_TRUE(watcher.Started.front()) << "started before the splash's first message, run " << run;
    EXPECT_TRUE(startedAtTheEnd) << "still running when the main window was freed, run " << run;
    EXPECT_EQ(StockAlphaImages(), nullptr) << "run " << run;
    EXPECT_EQ(DesktopFolder, nullptr) << "run " << run;
    EXPECT_EQ(ScrollArrowSize, 16) << "run " << run;
  }
}

// The file association is a convenience: a desktop folder that refuses it
// leaves a warning in the console and on standard error, and the program
// runs.
TEST_F(ProgramTest, ADesktopFolderThatRefusesTheFileAssociationDoesNotStopTheStart) {
  fs::create_directories(config_.Path() / "data");
  std::ofstream(config_.Path() / "data" / "mime") << "a file where the folder would be";
  const std::string warning = "Cannot write " + (config_.Path() / "data/mime/packages/tarnfile.xml").string() +
                              ": Not a directory; .tarn files do not open Quantrel";
  TCapturedStderr captured;
  const int status = Run({[&] {
    const std::vector<std::string> lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), warning), lines.end());
    return CloseProgram();
  }});
  EXPECT_NE(captured.Text().find(warning + "\n"), std::string::npos);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(boxes_.Shown.empty());
}

// The program's own folders that cannot be read cost what they hold: the
// start goes on, and standard error names each with its cost.
TEST_F(ProgramTest, UnreadableProgramFoldersCostWhatTheyHoldAlone) {
  const TNoPermissionOverride noOverride;
  if (!noOverride.ModesHold()) GTEST_SKIP() << "the superuser reads folders of any mode here";
  for (const char* folder : {"DATA", "LIBS"}) fs::permissions(program_.Path() / folder, fs::perms::none);
  TCapturedStderr captured;
  const int status = Run({CloseProgram});
  const std::string told = captured.Text();
  for (const char* folder : {"DATA", "LIBS"}) fs::permissions(program_.Path() / folder, fs::perms::owner_all);
  EXPECT_EQ(status, 0);
  const std::string cannot = "Cannot read " + program_.Path().string();
  EXPECT_NE(told.find(cannot + "/DATA: Permission denied; its data sources and sounds are missing\n"), std::string::npos)
      << told;
  EXPECT_NE(told.find(cannot + "/LIBS: Permission denied; its libraries are not loaded\n"), std::string::npos) << told;
}

// A settings file the program cannot read costs the settings alone: the
// program starts with the default settings, says in its console and on
// standard error which file it could not read and why, and at the end,
// on standard error, that it saved nothing: the file stays as it was.
TEST_F(ProgramTest, AnUnreadableSettingsFileStartsWithTheDefaultsAndStaysAsItWas) {
  ForEachUnreadableSettingsFile([this](const TUnreadableSettings& kind, const fs::path& file) {
    const TFileState found = StateOf(file);
    const std::string failure = "Cannot read " + file.string() + ": " + kind.Reason;
    const std::string notice = failure + "\nThe default settings are used and will not be saved\n";
    TCapturedStderr captured;
    int status = -1;
    {
      const TNoPermissionOverride noOverride;
      status = Run({[&] {
        EXPECT_TRUE(MainForm->Showing()) << kind.Kind;
        EXPECT_FALSE(MainForm->Compact) << kind.Kind << ": the default view";
        const std::vector<std::string> lines = Lines();
        const std::vector<std::string> told = {failure, "The default settings are used and will not be saved"};
        EXPECT_NE(std::search(lines.begin(), lines.end(), told.begin(), told.end()), lines.end()) << kind.Kind;
        MainForm->CommandLine->SetFocus();
        Type(MainForm->Handle(), "pin := 97531");
        Enter(MainForm->Handle());
        return CloseProgram();
      }});
    }
    const std::string told = captured.Text();
    EXPECT_EQ(status, 0) << kind.Kind;
    EXPECT_NE(told.find(notice), std::string::npos) << kind.Kind << "; told: " << told;
    EXPECT_NE(told.find("The settings of this run were not saved: " + failure + "\n"), std::string::npos)
        << kind.Kind << "; told: " << told;
    EXPECT_TRUE(boxes_.Shown.empty()) << kind.Kind;
    EXPECT_TRUE(StateOf(file) == found) << kind.Kind << ": the file or its folder changed";
    RestoreSettingsFolder(file);
    fs::remove_all(SettingsFolder());
  });
}

// A settings file that becomes unreadable while the program runs (another
// program put a pipe, a device or a folder in its place) costs the run's
// settings alone: the end reads it again, ends as it ends otherwise, says
// on standard error that nothing was saved, and leaves the file as found.
TEST_F(ProgramTest, ASettingsFileThatBecomesUnreadableWhileTheProgramRunsIsLeftAsItWas) {
  ForEachUnreadableSettings([this](const TUnreadableSettings& kind) {
    fs::path file;
    TFileState found;
    bool made = false;
    std::optional<TNoPermissionOverride> noOverride;
    TCapturedStderr captured;
    const int status = Run({[&] {
      file = Storage->FileName();
      fs::create_directories(SettingsFolder());
      fs::remove(file);
      made = kind.Make(file, "[MAINFORM]\nCompact=1\n");
      found = StateOf(file);
      noOverride.emplace();
      MainForm->CommandLine->SetFocus();
      Type(MainForm->Handle(), "pin := 97531");
      Enter(MainForm->Handle());
      return CloseProgram();
    }});
    noOverride.reset();
    const std::string told = captured.Text();
    if (made) {
      EXPECT_EQ(status, 0) << kind.Kind;
      EXPECT_NE(told.find("The settings of this run were not saved: Cannot read " + file.string() + ": " + kind.Reason + "\n"),
                std::string::npos)
          << kind.Kind << "; told: " << told;
      EXPECT_TRUE(StateOf(file) == found) << kind.Kind << ": the file or its folder changed";
      RestoreSettingsFolder(file);
    }
    fs::remove_all(SettingsFolder());
    return made;
  });
}

// A run that changes no setting leaves the settings file as it was: the
// end stores every window's section again, and none of them is written.
TEST_F(ProgramTest, ARunThatChangesNoSettingLeavesTheFileUnwritten) {
  std::string file;
  const auto close = [&file] {
    file = Storage->FileName();
    return CloseProgram();
  };
  // The first run in a process may name another file than the later ones.
  for (int run = 0; run < 2; ++run) ASSERT_EQ(Run({close}), 0);
  const TFileState stored = StateOf(file);
  EXPECT_EQ(Run({close}), 0);
  EXPECT_TRUE(StateOf(file) == stored) << "written again";
}

// Settings that cannot be written stay as they were: the program ends as it
// ends otherwise, and then says once which file refused them and why.
TEST_F(ProgramTest, SettingsThatCannotBeWrittenAreNamedOnceAtTheEnd) {
  const std::string lost = "The settings could not be saved; the changes made since the start are lost.\n\n";
  std::ofstream(config_.Path() / "quantrel") << "a file where the settings folder would be";
  EXPECT_EQ(Run({CloseProgram}), 0);
  ASSERT_EQ(boxes_.Shown.size(), 1u);
  EXPECT_TRUE(boxes_.Shown[0].Text.starts_with(lost + "Cannot write " + SettingsFolder().string() + "/"))
      << boxes_.Shown[0].Text;
  EXPECT_TRUE(boxes_.Shown[0].Text.ends_with(".ini: Not a directory")) << boxes_.Shown[0].Text;
  EXPECT_EQ(boxes_.Shown[0].Caption, "Quantrel");

  boxes_.Shown.clear();
  fs::remove(config_.Path() / "quantrel");
  EXPECT_EQ(Run({CloseProgram}), 0);
  EXPECT_TRUE(boxes_.Shown.empty()) << "written";
  const fs::path file = SettingsFile();
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(Run({CloseProgram}), 0);
  EXPECT_TRUE(boxes_.Shown.empty()) << "nothing changed, nothing to write";
  EXPECT_EQ(Run({[] {
              Params.FMantissa = 11;
              return CloseProgram();
            }}),
            0);
  ASSERT_EQ(boxes_.Shown.size(), 1u) << "a read-only file";
  EXPECT_EQ(boxes_.Shown[0].Text, lost + "Cannot write " + file.string() + ": Permission denied");
}

TEST_F(ProgramTest, AWindowThatCannotBeMadeStopsTheStartWithTheErrorBox) {
  std::vector<TCreationStep> table = CreationTable();
  table.insert(table.begin() + 2, {"Creating a test window", {{[] { throw EQuantrelError("no test window"); }, [] {}, {}}}, 54});
  Start.Table = &table;
  EXPECT_NE(Run({CloseProgram}), 0);
  ASSERT_EQ(boxes_.Shown.size(), 1u);
  EXPECT_EQ(boxes_.Shown[0].Text, "no test window");
  EXPECT_EQ(MainForm, nullptr);
  EXPECT_EQ(InputForm, nullptr);
  EXPECT_EQ(frmSplash, nullptr);
}

// A logout or a kill closes the program as its close box does: a running
// script is aborted first, and the settings are written.
TEST_F(ProgramTest, SigtermAndSighupCloseAsTheCloseBoxDoes) {
  const int idle = Run({[&] {
    MainForm->CommandLine->SetFocus();
    Type(MainForm->Handle(), "2+3");
    Enter(MainForm->Handle());
    raise(SIGHUP);
    return true;
  }});
  EXPECT_EQ(idle, 0);
  EXPECT_EQ(SectionLines(SettingsText(), "XEDIT1"), (std::vector<std::string>{"CmdCount=1", "Cmd_0=2+3"}));

  // The first run in a process names its settings file after the program
  // file, later ones after the title: each run gets a folder of its own.
  fs::remove_all(SettingsFolder());
  std::string lastLine;
  const int running = Run({[&] {
                             MainForm->CommandLine->SetFocus();
                             Next();
                             Type(MainForm->Handle(), "Delay(60000)");
                             Enter(MainForm->Handle());
                             lastLine = LastLine();
                             return true;
                           },
                           [&] {
                             if (!MainForm->Engine->IsRunning()) return false;
                             raise(SIGTERM);
                             return true;
                           }});
  EXPECT_EQ(running, 0);
  EXPECT_EQ(lastLine, "Execution terminated");
  EXPECT_EQ(SectionLines(SettingsText(), "XEDIT1"), (std::vector<std::string>{"CmdCount=1", "Cmd_0=Delay(60000)"}));

  // Nobody is there to answer a question: an unsaved program is kept aside.
  fs::remove_all(SettingsFolder());
  const int withText = Run({[&] {
    EditorForm->actNew->Execute();
    raise(SIGTERM);
    return true;
  }});
  EXPECT_EQ(withText, 0);
  const std::vector<std::string> params = SectionLines(SettingsText(), "EDITORPARAMS");
  const auto recovered = std::find_if(params.begin(), params.end(),
                                      [](const std::string& line) { return line.starts_with("Recovered="); });
  ASSERT_NE(recovered, params.end()) << "no recovery copy";
  EXPECT_TRUE(fs::exists(fs::path(recovered->substr(10)) / "Untitled1.tarn")) << *recovered;
}

// A logout where the folder beside the settings cannot hold the Recovered
// folder (a file in its place) keeps the unsaved program in the user's
// data folder: standard error says where, and the settings name it for
// the next start.
TEST_F(ProgramTest, AnEndSignalKeepsAnUnsavedProgramThatCannotGoBesideTheSettingsInTheDataFolder) {
  fs::create_directories(SettingsFolder());
  std::ofstream(SettingsFolder() / "Recovered") << "a file where the folder would be";
  TCapturedStderr captured;
  const int status = Run({[] {
    EditorForm->actNew->Execute();
    raise(SIGTERM);
    return true;
  }});
  const std::string told = captured.Text();
  EXPECT_EQ(status, 0);
  const fs::path copy = FindFileBelow(config_.Path() / "data" / "quantrel" / "Recovered", "Untitled1.tarn");
  ASSERT_FALSE(copy.empty()) << "not kept in the data folder; told: " << told;
  EXPECT_EQ(ReadFileText(copy.string()), "program Untitled1;\n\nbegin\n\nend.\n");
  const std::string folder = copy.parent_path().string();
  EXPECT_NE(told.find("Unsaved programs were kept in \"" + folder + "\": \"Untitled1\""), std::string::npos) << told;
  const std::vector<std::string> params = SectionLines(SettingsText(), "EDITORPARAMS");
  EXPECT_NE(std::find(params.begin(), params.end(), "Recovered=" + folder), params.end());
  EXPECT_EQ(PermissionsOf(config_.Path() / "data"), 0700u) << "made for the copies or the file association";
}

// Settings that could not be read are not written, the folder of the
// copies among them: an end request still keeps an unsaved program where
// it can (beside the settings, else in the data folder), and standard
// error says where.
TEST_F(ProgramTest, AnEndSignalKeepsAnUnsavedProgramWhenTheSettingsCouldNotBeRead) {
  ForEachUnreadableSettingsFile([this](const TUnreadableSettings& kind, const fs::path& file) {
    TCapturedStderr captured;
    int status = -1;
    {
      const TNoPermissionOverride noOverride;
      status = Run({[] {
        EditorForm->actNew->Execute();
        raise(SIGTERM);
        return true;
      }});
    }
    const std::string told = captured.Text();
    EXPECT_EQ(status, 0) << kind.Kind;
    RestoreSettingsFolder(file);
    const fs::path copy = FindFileBelow(config_.Path(), "Untitled1.tarn");
    ASSERT_FALSE(copy.empty()) << kind.Kind << ": not kept; told: " << told;
    EXPECT_EQ(ReadFileText(copy.string()), "program Untitled1;\n\nbegin\n\nend.\n") << kind.Kind;
    EXPECT_NE(told.find("Unsaved programs were kept in \"" + copy.parent_path().string() + "\": \"Untitled1\""),
              std::string::npos)
        << kind.Kind << "; told: " << told;
    fs::remove_all(SettingsFolder());
    fs::remove_all(config_.Path() / "data" / "quantrel");
  });
}

// Where a test delivers an end signal during the end: as the main window,
// destroyed last, has gone; as a step of the end begins; after the end.
struct TSignalInTheEnd {
  const char* Name;
  std::optional<TEndStep> Step;
  bool AfterTheWindows = false;
  bool AfterTheEnd = false;
};

const TSignalInTheEnd SignalsInTheEnd[] = {
    {"after the windows", {}, true},
    {"stopping the sounds", TEndStep::Sounds},
    {"unloading the data sources", TEndStep::DataSources},
    {"writing the options", TEndStep::Options},
    {"writing the settings file", TEndStep::Settings},
    {"releasing the single-instance claim", TEndStep::InstanceClaim},
    {"telling a settings failure", TEndStep::SettingsNotice},
    {"after the end", {}, false, true},
};

class ProgramEndTest : public ProgramTest {
protected:
  ProgramEndTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  ~ProgramEndTest() override { GTEST_FLAG_SET(death_test_style, style_); }

  // In a process of its own: a run whose options changed, ended by the
  // close box, with SIGTERM raised at the place. Exits 0 when the end
  // answered 0, wrote the options and freed the single-instance claim, and
  // a later run in the process ran as the first did; 1 with what went
  // wrong on standard error otherwise.
  [[noreturn]] void EndWithASignal(const TSignalInTheEnd& place) {
    std::vector<TCreationStep> table = CreationTable();
    // Made before the main window, destroyed after it.
    table.insert(table.begin(), {"", {{[] {}, [place] {
                                         if (place.AfterTheWindows) raise(SIGTERM);
                                       }}}});
    Start.Table = &table;
    Start.EndStepWatcher = [place](TEndStep step) {
      if (step == place.Step) raise(SIGTERM);
    };
    const int status = Run({[] {
      Params.FMantissa = 11;
      return CloseProgram();
    }});
    if (place.AfterTheEnd) raise(SIGTERM);
    std::string failures;
    if (status != 0) failures += "status " + std::to_string(status) + "; ";
    const std::vector<std::string> options = SectionLines(SettingsText(), "PARAMS");
    if (std::find(options.begin(), options.end(), "FMantissa=11") == options.end()) failures += "options not written; ";
    {
      TInstCtrl gate(nullptr);
      gate.Check(Start.ProgramFile, {});
      if (!FirstInstance || !gate.Warning().empty()) failures += "the single-instance claim still held; ";
    }
    bool ranAgain = false;
    Run({[&ranAgain] {
      ranAgain = true;
      return CloseProgram();
    }});
    if (!ranAgain) failures += "a later run ended before its first step; ";
    std::cerr << (failures.empty() ? "ended" : failures) << std::endl;
    _exit(failures.empty() ? 0 : 1);
  }

private:
  const std::string style_ = GTEST_FLAG_GET(death_test_style);
};

// A logout that comes while the program ends, at any step, changes nothing:
// the end goes on, writes every setting and option, frees the
// single-instance claim and answers 0.
TEST_F(ProgramEndTest, AnEndSignalAtAnyStepOfTheEndChangesNothing) {
  for (const TSignalInTheEnd& place : SignalsInTheEnd)
    EXPECT_EXIT(EndWithASignal(place), testing::ExitedWithCode(0), "ended") << "SIGTERM " << place.Name;
}

// The engine's lines, with a look at the desktop when the first one comes.
class TFirstLineWatch final : public IXConsBase {
public:
  TFirstLineWatch(CountedPtr<IXConsBase> console, std::function<void()> first)
      : console_(std::move(console)), first_(std::move(first)) {}
  void Write(const std::string& text, std::uint8_t kind, int level) override {
    if (first_) std::exchange(first_, nullptr)();
    console_->Write(text, kind, level);
  }
  void ExpandToLevel(int level) override { console_->ExpandToLevel(level); }
  void Clear() override { console_->Clear(); }

private:
  CountedPtr<IXConsBase> console_;
  std::function<void()> first_;
};

// A start file compiles without handling messages: the window is on the
// desktop and painted before the file's first line.
TEST_F(ProgramTest, TheWindowIsShownPaintedBeforeAStartFileWrites) {
  const std::string file = program_ / "long.tarn";
  std::ofstream(file, std::ios::binary) << "program P;\nbegin\n  Write('first');\n  Delay(300);\nend.\n";
  std::optional<TWindowPicture> shown;
  std::vector<TCreationStep> table = CreationTable();
  const TStartWindow watch{[&] {
                             MainForm->Engine->SetConsole(MakeCounted<TFirstLineWatch>(
                                 MainForm->Console->ConsoleIntf, [&] { shown = GrabShownWindow(MainForm->Handle()); }));
                           },
                           [] {},
                           {}};
  table.insert(table.begin() + 1, {"", {watch}, -1});
  Start.Table = &table;
  EXPECT_EQ(Run({[&] { return LastLine() == "first" && CloseProgram(); }}, {file}), 0);
  ASSERT_TRUE(shown.has_value());
  const long white = std::count(shown->Pixels.begin(), shown->Pixels.end(), 0xFFFFFFu);
  EXPECT_GT(white, static_cast<long>(shown->Pixels.size()) / 2) << "the console's white, shown";
}

// The first instance runs in this process with the key of the real
// program; later starts are real processes of it, sharing this process's
// runtime and settings folders.
class SingleInstanceTest : public ProgramTest {
protected:
  SingleInstanceTest() {
    Start.ProgramFile = QuantrelPath();
    fs::create_directories(program_.Path() / "other/rel");
  }

  static std::string QuantrelPath() { return (fs::read_symlink("/proc/self/exe").parent_path() / "../bin/quantrel").lexically_normal().string(); }

  std::string WriteProgram(const std::string& path, const std::string& line) {
    std::ofstream(path, std::ios::binary) << "program P;\nbegin\n  Write('" << line << "');\nend.\n";
    return path;
  }

  // A later start from the folder "other", without a window system to start;
  // what it prints goes to output (empty: ours).
  pid_t StartLater(const std::vector<std::string>& arguments, const std::string& program = QuantrelPath(),
                   const std::string& platform = "no-such-platform", const std::string& output = "") {
    std::vector<std::string> command{program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return processes_.Start(command, program_ / "other", {"QT_QPA_PLATFORM=" + platform}, output);
  }

  // Its exit status, while this process answers it.
  int Finish(pid_t pid) {
    std::optional<int> status;
    while (!(status = processes_.Poll(pid))) Application().ProcessMessages();
    ProcessEverything();
    return *status;
  }

  // Whether it runs as a first instance: it comes to hold a claim (a lock
  // file of the runtime folder naming its process) before it ends. Waiting
  // for the claim rather than a fixed time keeps a loaded machine from
  // starting the next process before this one claimed.
  bool RunsAsFirst(pid_t pid) {
    while (!processes_.Poll(pid)) {
      if (HoldsAClaim(pid)) return true;
      Application().ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // A claim is a lock the system lists with its holder (/proc/locks:
  // number, kind, mode, access, pid, device:inode, range).
  static bool HoldsAClaim(pid_t pid) {
    std::set<std::string> lockFiles;
    for (const auto& entry : fs::directory_iterator(std::getenv("XDG_RUNTIME_DIR"))) {
      struct stat status {};
      if (entry.path().extension() == ".lock" && stat(entry.path().c_str(), &status) == 0)
        lockFiles.insert(std::to_string(status.st_ino));
    }
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
      std::istringstream fields(line);
      std::string number, kind, mode, access, holder, file;
      fields >> number >> kind >> mode >> access >> holder >> file;
      const std::string inode = file.substr(file.rfind(':') + 1);
      if (kind == "FLOCK" && holder == std::to_string(pid) && lockFiles.count(inode)) return true;
    }
    return false;
  }

  // A later start that can run on its own, with a window system; what it
  // prints goes to LaterOutput.
  pid_t StartRunnable(const std::string& file) { return StartLater({file}, QuantrelPath(), "offscreen", LaterLog()); }
  std::string LaterLog() const { return program_ / "other/later.log"; }
  std::string LaterOutput() const { return ReadFileText(LaterLog()); }

  // A program that says so in the console and writes Marker.
  std::string MarkingProgram() {
    const std::string path = program_ / "other/mark.tarn";
    std::ofstream(path, std::ios::binary) << "program M;\nvar h : Integer;\nbegin\n  Write('mark ran');\n"
                                          << "  h := Open('file://" << Marker().string() << "', omWrite);\n"
                                          << "  WriteStr(h, 'ran');\n  Close(h);\nend.\n";
    return path;
  }
  fs::path Marker() const { return program_ / "other/marker"; }

  // Runs the pass until the condition holds or the process ends (its
  // status then), within a bound that only names a hang.
  std::optional<int> PassUntil(const std::function<bool()>& condition, pid_t pid, const std::function<void()>& pass) {
    const auto bound = std::chrono::steady_clock::now() + WaitLimit;
    std::optional<int> status;
    while (!condition() && !(status = processes_.Poll(pid))) {
      if (std::chrono::steady_clock::now() > bound) {
        ADD_FAILURE() << "neither came within the bound";
        break;
      }
      pass();
    }
    return status;
  }

  ChildProcesses processes_;
};

TEST_F(SingleInstanceTest, LaterStartsHandTheirFilesToTheRunningCopy) {
  WriteProgram(program_ / "other/rel/prog.tarn", "prog ran");
  std::string longPath = program_ / "other/a folder é";
  while (longPath.size() < 300 - 12) longPath += "/d";
  fs::create_directories(longPath);
  longPath = WriteProgram(longPath + "/long é.tarn", "long ran");
  ASSERT_GE(longPath.size(), 300u);
  std::string settings;
  const int status = Run({[&] {
                            settings = SettingsText();
                            EXPECT_EQ(Finish(StartLater({"rel/prog.tarn"})), 0) << "the later start never starts a platform";
                            EXPECT_EQ(LastLine(), "prog ran");
                            EXPECT_EQ(Finish(StartLater({longPath})), 0);
                            EXPECT_EQ(LastLine(), "long ran");

                            const size_t lines = Lines().size();
                            TForm other(nullptr);
                            other.Show();
                            other.SetFocus();
                            ProcessEverything();
                            EXPECT_EQ(Finish(StartLater({})), 0);
                            EXPECT_TRUE(MainForm->Active()) << "brought to the front";
                            MainForm->SetWindowState(wsMinimized);
                            ProcessEverything();
                            EXPECT_EQ(Finish(StartLater({})), 0);
                            EXPECT_EQ(MainForm->WindowState(), wsNormal) << "restored";
                            EXPECT_EQ(Lines().size(), lines) << "a start without a file runs nothing";

                            std::vector<pid_t> starts;
                            std::vector<std::string> files;
                            for (int i = 0; i < 5; ++i) {
                              files.push_back(WriteProgram(program_ / ("other/f" + std::to_string(i) + ".tarn"), "file " + std::to_string(i)));
                              starts.push_back(StartLater({files.back()}));
                            }
                            for (pid_t start : starts) EXPECT_EQ(Finish(start), 0);
                            const std::vector<std::string> all = Lines();
                            // One that comes while another runs is refused.
                            for (int i = 0; i < 5; ++i)
                              EXPECT_EQ(std::count(all.begin(), all.end(), "file " + std::to_string(i)) +
                                            std::count(all.begin(), all.end(), "Failed to execute : " + files[static_cast<size_t>(i)]),
                                        1)
                                  << i;

                            MainForm->CommandLine->SetFocus();
                            Next();
                            Type(MainForm->Handle(), "Delay(30)");
                            Enter(MainForm->Handle());
                            EXPECT_EQ(SettingsText(), settings) << "a later start wrote settings";
                            return CloseProgram();
                          },
                          [&] {
                            if (!MainForm->Engine->IsRunning()) return false;
                            EXPECT_EQ(Finish(StartLater({"rel/prog.tarn"})), 0);
                            EXPECT_EQ(LastLine(), "Failed to execute : " + CanonicalPath(program_ / "other/rel/prog.tarn"))
                                << "made absolute from the real working folder";
                            MainForm->Engine->Abort();
                            return true;
                          }});
  EXPECT_EQ(status, 0);
}

// Whatever runs, a handed-over file too, a file handed over meanwhile is
// refused for good: it runs neither when the run ends nor when it is aborted.
// The start that handed it over says so, with the running copy's reason,
// since the console may be out of sight, and ends as a hand-over does.
TEST_F(SingleInstanceTest, AFileHandedOverWhileAProgramRunsIsRefusedAndNeverRuns) {
  const std::string longRun = program_ / "other/long.tarn";
  std::ofstream(longRun, std::ios::binary) << "program L;\nbegin\n  Delay(30);\nend.\n";
  const std::string hello = WriteProgram(program_ / "other/hello.tarn", "hello ran");
  std::vector<std::string> lines;
  const int status = Run({[&] {
                            Next();
                            // The long run is handed over, runs and is aborted in here.
                            EXPECT_EQ(Finish(StartLater({longRun})), 0);
                            ProcessEverything();
                            lines = Lines();
                            return CloseProgram();
                          },
                          [&] {
                            if (!MainForm->Engine->IsRunning()) return false;
                            EXPECT_EQ(Finish(StartLater({hello}, QuantrelPath(), "no-such-platform", LaterLog())), 0);
                            EXPECT_EQ(LastLine(), "Failed to execute : " + hello);
                            EXPECT_EQ(LaterOutput(), "The running copy of the program did not run \"" + hello +
                                                         "\": it is running a program\n");
                            MainForm->Engine->Abort();
                            return true;
                          }});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "hello ran"), 0) << "the refused file ran after the run";
}

// Messages are pumped while the windows are made (a library's code pumps
// them), before the main window's message hook exists.
TEST_F(SingleInstanceTest, AFileHandedOverWhileTheWindowsAreMadeRunsOnceTheLoopRuns) {
  WriteProgram(program_ / "other/rel/prog.tarn", "prog ran");
  std::vector<TCreationStep> table = CreationTable();
  pid_t later = 0;
  const TStartWindow handOver{[&] {
                                later = StartLater({"rel/prog.tarn"});
                                PassUntil([] { return InstCtrl->TextsWaiting() > 0; }, later, [] {
                                  WaitMessage();
                                  Application().ProcessMessages();
                                });
                              },
                              [] {}, {}};
  table.insert(table.begin(), {"", {handOver}, -1});
  Start.Table = &table;
  int waits = 0;
  const int status = Run({[&] {
    if (LastLine() != "prog ran" && ++waits < 300) return false;
    EXPECT_EQ(LastLine(), "prog ran") << "the hand-over was lost";
    EXPECT_EQ(Finish(later), 0);
    return CloseProgram();
  }});
  EXPECT_EQ(status, 0);
}

// A running copy that is hung keeps its claim: a later start runs after
// the hand-over's bound instead of leaving the user without a window.
TEST_F(SingleInstanceTest, AStartWhoseRunningCopyDoesNotAnswerRunsAndSaysSo) {
  const pid_t hung = StartLater({}, QuantrelPath(), "offscreen");
  ASSERT_TRUE(RunsAsFirst(hung));
  kill(hung, SIGSTOP);
  std::vector<std::string> lines;
  EXPECT_EQ(Run({[&] {
              lines = Lines();
              return CloseProgram();
            }}),
            0);
  kill(hung, SIGCONT);
  processes_.Kill(hung);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "The running copy of the program did not answer; this copy runs on its own");
}

// A box of the desktop's runs its own loop: a file handed over meanwhile
// runs then, as it would from the application's loop.
TEST_F(SingleInstanceTest, AFileHandedOverWhileADesktopBoxAsksRuns) {
  WriteProgram(program_ / "other/rel/prog.tarn", "prog ran");
  std::string lastLine;
  const TAskingBoxes boxes([&] {
    const pid_t later = StartLater({"rel/prog.tarn"});
    EXPECT_EQ(PassUntil([] { return false; }, later, ModalLoopPass), 0);
    lastLine = LastLine();
    return IDOK;
  });
  EXPECT_EQ(Run({[] {
              MessageBox(MainForm->Handle(), "A question", "Quantrel", MB_OK);
              return CloseProgram();
            }}),
            0);
  EXPECT_EQ(lastLine, "prog ran");
}

// A later start hands its file over as the running copy's end begins:
// received just before the close is handled, while Saving Confirmation
// asks, or once the windows have gone. The ending copy takes none of them;
// the later start runs the file once that copy has gone.
TEST_F(SingleInstanceTest, AFileHandedOverAsTheEndBeginsRunsInTheLaterStart) {
  enum class TMoment { BeforeTheClose, WhileSavingConfirmationAsks, AfterTheWindows };
  const struct {
    const char* Name;
    TMoment Moment;
  } moments[] = {
      {"received just before the close is handled", TMoment::BeforeTheClose},
      {"while Saving Confirmation asks", TMoment::WhileSavingConfirmationAsks},
      {"once the windows have gone", TMoment::AfterTheWindows},
  };
  for (const auto& moment : moments) {
    fs::remove(Marker());
    const std::string file = MarkingProgram();
    std::optional<pid_t> later;
    std::optional<int> laterStatus;
    std::vector<std::string> lines;
    std::vector<TCreationStep> table = CreationTable();
    // Destroyed first of the windows, while the console still shows.
    table.push_back({"", {{[] {}, [&lines] { lines = Lines(); }}}});
    Start.Table = &table;
    Start.EndStepWatcher = [&](TEndStep step) {
      if (moment.Moment == TMoment::AfterTheWindows && step == TEndStep::Sounds) later = StartRunnable(file);
    };
    const TAskingBoxes savingConfirmation([&] {
      later = StartRunnable(file);
      laterStatus = PassUntil([&] { return LaterOutput().find("is ending") != std::string::npos; }, *later, ModalLoopPass);
      return IDNO;
    });
    const int status = Run({[&] {
      if (moment.Moment == TMoment::WhileSavingConfirmationAsks) EditorForm->actNew->Execute();
      if (moment.Moment == TMoment::BeforeTheClose) {
        later = StartRunnable(file);
        MSG waiting;
        laterStatus = PassUntil([&] { return PeekMessage(waiting, nullptr, WM_INSTCTRL, WM_INSTCTRL, PM_NOREMOVE); },
                                *later, [] { WindowBackend()->ProcessEvents(true, 20); });
      }
      return CloseProgram();
    }});
    EXPECT_EQ(status, 0) << moment.Name;
    ASSERT_TRUE(later) << moment.Name;
    if (!laterStatus)
      laterStatus = PassUntil([&] { return fs::exists(Marker()); }, *later,
                              [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
    EXPECT_TRUE(fs::exists(Marker())) << moment.Name << ": the file never ran";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "mark ran"), 0) << moment.Name << ": the ending copy ran it";
    if (laterStatus) continue;
    kill(*later, SIGTERM);
    EXPECT_EQ(Finish(*later), 0) << moment.Name;
  }
}

TEST_F(SingleInstanceTest, ACopyElsewhereRunsOnItsOwnAndAKilledCopyLeavesItsClaimFree) {
  const std::string copy = program_ / "other/quantrel";
  std::error_code error;
  fs::create_hard_link(QuantrelPath(), copy, error);
  if (error) fs::copy_file(QuantrelPath(), copy);
  const int status = Run({[&] {
    const pid_t first = StartLater({}, copy, "offscreen");
    EXPECT_TRUE(RunsAsFirst(first)) << "a copy in another folder is a program of its own";
    EXPECT_EQ(Finish(StartLater({"rel/none.tarn"}, copy)), 0) << "handed over to the copy";
    processes_.Kill(first);
    const pid_t next = StartLater({}, copy, "offscreen");
    EXPECT_TRUE(RunsAsFirst(next)) << "the killed copy's claim is free again";
    processes_.Kill(next);
    return CloseProgram();
  }});
  EXPECT_EQ(status, 0);
}

}  // namespace
