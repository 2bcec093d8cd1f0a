// The random driver's steps: their text, which failure reports print and
// replays read back, the actions a seed makes of them and the places they
// aim at; and the driver's refusal to run where it cannot confine the
// program.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/runtime/TempFolder.h"
#include "tools/DriverActions.h"
#include "tools/DriverConfinement.h"
#include "tools/DriverPlaces.h"
#include "tools/DriverStep.h"
#include "tools/SanitizerFiles.h"

namespace {

// The main window, a pop-up menu and a minimized tool window.
const std::vector<TTargetWindow> Windows{
    {{" Quantrel", false}, 640, 400, true, true},
    {{"", true}, 120, 200, true, false},
    {{" Workspace", false}, 300, 300, false, true},
};

bool AimsAtAWindow(const TStep& step) {
  return step.Kind == TStepKind::Click || step.Kind == TStepKind::DoubleClick || step.Kind == TStepKind::Drag ||
         step.Kind == TStepKind::Wheel || step.Kind == TStepKind::Minimize || step.Kind == TStepKind::Raise ||
         step.Kind == TStepKind::Close;
}

bool PressesAButton(const TStep& step) {
  return step.Kind == TStepKind::Click || step.Kind == TStepKind::DoubleClick || step.Kind == TStepKind::Drag;
}

std::vector<TStep> Steps(uint64_t seed, int actions, TActionSet set = {}) {
  TActionSource source(seed, set);
  std::vector<TStep> steps;
  for (int i = 0; i < actions; ++i)
    for (const TStep& step : source.Next(Windows)) steps.push_back(step);
  return steps;
}

TEST(RandomDriverStepsTest, LinesReadBackAsTheyAreWritten) {
  for (const std::string line : {
           R"(key ctrl+shift+F5)",
           R"(key Return)",
           R"(key alt+Prior)",
           R"(type "a\"b\\c")",
           R"(line "m := {{1, 2}, {3, 4}}")",
           R"(click 3 at 412,300 in " Quantrel")",
           R"(double-click 1 at 0,0 in " Tip of the Day")",
           R"(drag 2 from 10,20 to 200,150 in " 3D Graph")",
           R"(wheel 5 x3 at 10,20 in popup)",
           R"(clipboard none)",
           R"(clipboard text "x := 3")",
           R"(clipboard image)",
           R"(clipboard quit)",
           R"(clipboard big)",
           R"(wm minimize " Tarnscript Editor")",
           R"(wm raise " Quantrel")",
           R"(wm close " Workspace")",
           R"(wm activate-other)",
           R"(wm desktop 2)",
           R"(wm send " Tarnscript Editor" to 1)",
           R"(wait " Tip of the Day")",
           R"(sigterm)",
           R"(check)",
           R"(check without click)",
           R"(check editor)",
           R"(check tab)",
           R"(# no window to aim at)",
       }) {
    EXPECT_EQ(StepLine(ParseStep(line)), line);
  }
}

TEST(RandomDriverStepsTest, AMalformedLineNamesWhatIsWrong) {
  for (const std::string line : {
           R"(key ctrl+hyper)",
           R"(type "no end)",
           R"(click 1 at 10 in " Quantrel")",
           R"(click 1 at 10,10 " Quantrel")",
           R"(click 1 at 10,10 in " Quantrel" twice)",
           R"(wheel 4 3 at 1,1 in popup)",
           R"(clipboard sound)",
           R"(wm shrink " Quantrel")",
           R"(press F5)",
           R"(sigterm now)",
           R"(check without)",
           R"(check with click)",
           R"(wm activate-other " Quantrel")",
           R"(wm desktop)",
           R"(wm desktop next)",
           R"(wm send " Quantrel" 2)",
           R"(wm send " Quantrel" to)",
           R"(wm send to 1)",
       }) {
    EXPECT_THROW(ParseStep(line), std::invalid_argument) << line;
  }
}

// Steps of a seed's actions are written to a steps file and replayed from it.
TEST(RandomDriverStepsTest, EveryStepASeedMakesReadsBackTheSame) {
  for (const TStep& step : Steps(7, 2000)) EXPECT_EQ(StepLine(ParseStep(StepLine(step))), StepLine(step));
}

// A seed replayed against windows that come late must not drift: the actions
// drawn afterwards stay the same. Without a window, a step aimed at one
// becomes a comment.
TEST(RandomDriverStepsTest, TheWindowsDoNotChangeWhatASeedDraws) {
  TActionSource seen(11, {}), unseen(11, {});
  for (int i = 0; i < 2000; ++i) {
    const std::vector<TStep> steps = seen.Next(Windows), blind = unseen.Next({});
    ASSERT_EQ(steps.size(), blind.size()) << StepLine(steps[0]);
    for (std::size_t s = 0; s < steps.size(); ++s) {
      if (StepLine(blind[s]) == StepLine(steps[s])) continue;
      EXPECT_TRUE(AimsAtAWindow(steps[s])) << StepLine(steps[s]);
      EXPECT_EQ(blind[s].Kind, TStepKind::Comment) << StepLine(steps[s]);
    }
  }
}

TEST(RandomDriverStepsTest, PointsLieInVisibleWindowsAndTheWindowManagerOnlyGetsItsClients) {
  for (const TStep& step : Steps(3, 2000)) {
    if (!AimsAtAWindow(step)) continue;
    const auto window = std::find_if(Windows.begin(), Windows.end(), [&](const TTargetWindow& window) {
      return window.Name.Caption == step.Window.Caption && window.Name.Popup == step.Window.Popup;
    });
    ASSERT_NE(window, Windows.end()) << StepLine(step);
    if (step.Kind == TStepKind::Minimize || step.Kind == TStepKind::Raise || step.Kind == TStepKind::Close) {
      EXPECT_TRUE(window->Managed) << StepLine(step);
      continue;
    }
    EXPECT_TRUE(window->Visible) << StepLine(step);
    for (const TPoint point : {step.At, step.To}) {
      EXPECT_TRUE(point.X >= 0 && point.X < window->Width && point.Y >= 0 && point.Y < window->Height)
          << StepLine(step);
    }
  }
}

TEST(RandomDriverStepsTest, ASeedReachesEveryButtonClipboardEndAndCheckUnlessLeftOut) {
  std::set<int> buttons;
  std::set<TClipboardContent> contents;
  std::set<TCheckPlace> checks;
  int ends = 0;
  for (const TStep& step : Steps(5, 3000)) {
    if (PressesAButton(step) || step.Kind == TStepKind::Wheel) buttons.insert(step.Button);
    if (step.Kind == TStepKind::Clipboard) contents.insert(step.Clipboard);
    ends += step.Kind == TStepKind::Sigterm;
    if (step.Kind == TStepKind::Check) checks.insert(step.Check);
  }
  EXPECT_EQ(buttons, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(contents.size(), 5u);
  EXPECT_GT(ends, 0);
  EXPECT_EQ(checks.size(), 3u);

  const TActionSet leftOut{.MiddleButton = false,
                           .RightButton = false,
                           .EmptyClipboard = false,
                           .BigClipboard = false,
                           .Sigterm = false,
                           .Checks = false};
  for (const TStep& step : Steps(5, 3000, leftOut)) {
    if (PressesAButton(step)) {
      EXPECT_EQ(step.Button, 1) << StepLine(step);
    }
    EXPECT_FALSE(step.Kind == TStepKind::Clipboard && step.Clipboard != TClipboardContent::Text &&
                 step.Clipboard != TClipboardContent::Image)
        << StepLine(step);
    EXPECT_NE(step.Kind, TStepKind::Sigterm);
    EXPECT_NE(step.Kind, TStepKind::Check);
  }
}

// The actions that look for lost keys: after a press on the console's
// scroll bars, after another program took the activation while a menu of
// the main window was open, and after the main window was minimized and
// brought back by the window manager, a line typed on without a click
// must run. Each begins with a check, which leaves the keys at the command
// line.
TEST(RandomDriverStepsTest, ASeedTypesOnAfterAConsoleBarAMenuOrAMinimizeMeanwhile) {
  const std::vector<TStep> steps = Steps(13, 3000);
  int scrolledBack = 0, menusMeanwhile = 0, minimizedMeanwhile = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].Kind != TStepKind::Check || steps[i].Check != TCheckPlace::WhereTheKeysAre) continue;
    std::vector<std::string> between;
    std::size_t first = i;
    while (first > 0 && steps[first - 1].Kind != TStepKind::Check) between.push_back(StepLine(steps[--first]));
    ASSERT_GT(first, 0u) << "no check before step " << i;
    EXPECT_EQ(StepLine(steps[first - 1]), "check") << "step " << i;
    const TStep& press = steps[first];
    EXPECT_EQ(press.Window.Caption, MainCaption);
    if (press.Kind == TStepKind::Minimize) {
      ++minimizedMeanwhile;
      EXPECT_EQ(between, (std::vector<std::string>{R"(wm raise " Quantrel")", R"(wm minimize " Quantrel")"}));
      continue;
    }
    EXPECT_EQ(press.Kind, TStepKind::Click) << StepLine(press);
    if (between.size() == 1) {
      ++scrolledBack;
      EXPECT_EQ(press.Button, 1);
      EXPECT_TRUE(press.At.X == 640 - 15 || press.At.Y == 400 - 39) << StepLine(press);
    } else {
      ++menusMeanwhile;
      EXPECT_EQ(between, (std::vector<std::string>{R"(wm raise " Quantrel")", "wm activate-other", StepLine(press)}));
    }
  }
  EXPECT_GT(scrolledBack, 0);
  EXPECT_GT(menusMeanwhile, 0);
  EXPECT_GT(minimizedMeanwhile, 0);
}

// The pager shows each of the window manager's desktops in turn; the main
// window is closed from a desktop other than the program's first one, and
// brought back by the window manager, after which a line typed at the
// command line must run.
TEST(RandomDriverStepsTest, ASeedShowsEveryDesktopAndClosesTheMainWindowFromAnother) {
  const std::vector<TStep> steps = Steps(17, 3000);
  std::set<int> shown;
  int closedElsewhere = 0;
  const std::vector<std::string> comingBack{R"(wm close " Quantrel")", R"(wm raise " Quantrel")", "check"};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].Kind != TStepKind::Desktop) continue;
    shown.insert(steps[i].Desktop);
    std::vector<std::string> after;
    for (std::size_t next = i + 1; next < steps.size() && after.size() < comingBack.size(); ++next)
      after.push_back(StepLine(steps[next]));
    if (after != comingBack) continue;
    ++closedElsewhere;
    EXPECT_GT(steps[i].Desktop, 0);
  }
  std::set<int> every;
  for (int desktop = 0; desktop < Desktops; ++desktop) every.insert(desktop);
  EXPECT_EQ(shown, every);
  EXPECT_GT(closedElsewhere, 0);
}

// A pager sends the main window and the editor to each of the desktops,
// with a modal box of the program's up meanwhile, maybe.
TEST(RandomDriverStepsTest, ASeedSendsTheMainWindowAndTheEditorToEveryDesktop) {
  std::set<std::pair<std::string, int>> sent;
  for (const TStep& step : Steps(19, 3000))
    if (step.Kind == TStepKind::SendToDesktop) sent.emplace(step.Window.Caption, step.Desktop);
  std::set<std::pair<std::string, int>> every;
  for (const std::string_view caption : {MainCaption, EditorCaption})
    for (int desktop = 0; desktop < Desktops; ++desktop) every.emplace(caption, desktop);
  EXPECT_EQ(sent, every);
}

// The places follow the main window's view: the full view's console and
// command line along its right and bottom edges, the compact view's command
// line along its top edge, left of the menu button.
TEST(RandomDriverPlacesTest, PlacesFollowTheMainWindowsView) {
  const struct {
    int Height;
    TPoint CommandLine;
    std::size_t ConsoleParts;
  } views[] = {{400, {320, 388}, 3}, {48, {308, 10}, 1}};
  for (const auto& view : views) {
    const TPoint line = CommandLinePoint(640, view.Height);
    EXPECT_EQ(line.X, view.CommandLine.X) << view.Height;
    EXPECT_EQ(line.Y, view.CommandLine.Y) << view.Height;
    std::size_t parts = 0;
    for (const TPlace& place : ConsolePlaces()) {
      if (!LiesIn(place, MainCaption, 640, view.Height)) continue;
      ++parts;
      for (const uint64_t drawn : {0ull, 7ull, 1234567ull}) {
        const TPoint point = PointOf(place, 640, view.Height, drawn, drawn);
        EXPECT_TRUE(point.X >= 0 && point.X < 640 && point.Y >= 0 && point.Y < view.Height);
        EXPECT_FALSE(point.Y == line.Y && point.X == line.X);
      }
    }
    EXPECT_EQ(parts, view.ConsoleParts) << view.Height;
  }
  EXPECT_FALSE(LiesIn(ConsolePlaces()[0], " Workspace", 640, 400));
}

// A seed replayed without its ends (--without sigterm) or its checks
// (--without checks) makes the same other actions (comments aside).
TEST(RandomDriverStepsTest, LeavingOutEndsOrChecksLeavesASeedsOtherActions) {
  const struct {
    std::string Without;
    TActionSet Set;
    TStepKind LeftOut;
  } cases[] = {{"sigterm", {.Sigterm = false}, TStepKind::Sigterm}, {"checks", {.Checks = false}, TStepKind::Check}};
  for (const auto& leaving : cases) {
    std::vector<std::string> lines, linesWithout;
    for (const TStep& step : Steps(9, 3000))
      if (step.Kind != leaving.LeftOut && step.Kind != TStepKind::Comment) lines.push_back(StepLine(step));
    for (const TStep& step : Steps(9, 3000, leaving.Set))
      if (step.Kind != TStepKind::Comment) linesWithout.push_back(StepLine(step));
    EXPECT_EQ(lines, linesWithout) << "--without " << leaving.Without;
  }
}

// The sanitizers' files that their options name, copied where every user
// may read them, for the driver run as nobody: the clone may lie where
// only its owner may enter (below a home of mode 0700). The driver itself
// starts from there all the same: setpriv runs it with the superuser's
// rights up to its start. The options are the test's again afterwards.
class TSanitizerFilesForAnotherUser {
public:
  TSanitizerFilesForAnotherUser() {
    std::string folder = (std::filesystem::temp_directory_path() / "sanitizer-files.XXXXXX").string();
    if (!mkdtemp(folder.data())) throw std::runtime_error("cannot make a folder for the sanitizers' files");
    folder_ = folder;
    chmod(folder_.c_str(), 0755);
    CopySanitizerFiles(folder_);
  }
  ~TSanitizerFilesForAnotherUser() { std::filesystem::remove_all(folder_); }
  TSanitizerFilesForAnotherUser(const TSanitizerFilesForAnotherUser&) = delete;
  TSanitizerFilesForAnotherUser& operator=(const TSanitizerFilesForAnotherUser&) = delete;

private:
  const ScopedEnvironment asan_{"ASAN_OPTIONS", Value("ASAN_OPTIONS")};
  const ScopedEnvironment lsan_{"LSAN_OPTIONS", Value("LSAN_OPTIONS")};
  const ScopedEnvironment ubsan_{"UBSAN_OPTIONS", Value("UBSAN_OPTIONS")};
  std::filesystem::path folder_;

  static std::string Value(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? value : "";
  }
};

// The superuser's driver runs the program as nobody, anyone else's
// confines it by Landlock; where that cannot be, the driver skips (status
// 77) and says why before it makes anything. Whoever runs it, a program
// it cannot copy stops it (status 2) without leaving its folder behind.
TEST(RandomDriverTest, StopsOrSkipsWithoutLeavingItsFolder) {
  namespace fs = std::filesystem;
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  const struct TOutcome {
    int Status;
    std::string Said;
  } stopped{2, "/nonexistent"}, notConfined{77, "skipped: this kernel offers no Landlock"};
  const TOutcome ordinaryUsers = LandlockVersion() > 0 ? stopped : notConfined;
  struct TCase {
    std::string Runner;  // what the driver runs under
    bool AnotherUser;
    TOutcome Outcome;
  };
  std::vector<TCase> cases{{"", false, geteuid() == 0 ? stopped : ordinaryUsers}};
  if (geteuid() == 0)
    cases.push_back({"setpriv --reuid=" + std::to_string(nobody->pw_uid) + " --regid=" +
                         std::to_string(nobody->pw_gid) + " --clear-groups ",
                     true, ordinaryUsers});
  for (const TCase& run : cases) {
    std::string temporary = (fs::temp_directory_path() / "random-driver-test.XXXXXX").string();
    ASSERT_NE(mkdtemp(temporary.data()), nullptr);
    chmod(temporary.c_str(), 0777);
    std::optional<TSanitizerFilesForAnotherUser> sanitizerFiles;
    if (run.AnotherUser) sanitizerFiles.emplace();
    const std::string command = "env -u DISPLAY TMPDIR=" + temporary + " " + run.Runner + RANDOM_DRIVER_PATH +
                                " /nonexistent/quantrel 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == run.Outcome.Status) << command << '\n' << output;
    EXPECT_NE(output.find(run.Outcome.Said), std::string::npos) << command << '\n' << output;
    EXPECT_TRUE(fs::is_empty(temporary)) << command << ": its folder is left";
    fs::remove_all(temporary);
  }
}

}  // namespace
