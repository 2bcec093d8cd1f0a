#include "shell/ToolForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "runtime/Params.h"
#include "tests/console/StoredSettings.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/ActionList.h"
#include "toolkit/controls/Application.h"
#include "toolkit/win/Window.h"
#include "toolkit/win/WindowBackend.h"

namespace {

const TRect Designed = Bounds(30, 40, 300, 200);
constexpr TSize LeastSize{250, 150};

// A tool window on a settings file of its own, with the main window's toggle action.
class ToolFormTest : public StoredSettings {
protected:
  ToolFormTest() : action(new TAction(nullptr)) {}
  ~ToolFormTest() override {
    delete form;
    delete action;
  }

  TToolForm& Make() {
    delete form;
    form = new TToolForm(nullptr, "TESTFORM", action, Designed, LeastSize);
    return *form;
  }
  void Free() {
    delete form;
    form = nullptr;
  }

  TAction* action;
  TToolForm* form = nullptr;
};

TEST_F(ToolFormTest, GeometryAndReopenFlagSurviveTheNextRun) {
  EXPECT_EQ(Make().BoundsRect(), Designed) << "nothing stored yet";
  EXPECT_FALSE(form->ReopenFlag());
  Store("TESTFORM", "Stale", "1");
  form->SetBounds(50, 60, 320, 240);
  form->Show();
  Free();
  EXPECT_EQ(Stored("TESTFORM", "Stale"), "<none>") << "the section is erased first";
  EXPECT_EQ(Stored("TESTFORM", "Visible"), "1") << "freed while shown";
  EXPECT_EQ(Make().BoundsRect(), Bounds(50, 60, 320, 240));
  EXPECT_TRUE(form->ReopenFlag());
  EXPECT_FALSE(form->Visible()) << "reopening is the main window's business";
}

TEST_F(ToolFormTest, OwnKeysAreReadAtOnceAndWrittenOnceAfterTheBaseKeys) {
  Store("TESTFORM", "Depth", "7");
  Make();
  int depth = 0;
  form->KeepOwnKeys([&depth](TStorage& storage) { depth = static_cast<int>(storage.ReadInteger("Depth", 1)); },
                    [&depth](TStorage& storage) { storage.WriteInteger("Depth", depth + 1); });
  EXPECT_EQ(depth, 7);
  form->WriteSettings();
  depth = 100;
  Free();
  EXPECT_EQ(TIniFile(Storage->FileName()).ReadSection("TESTFORM"),
            (std::vector<std::string>{"Left", "Top", "Width", "Height", "Visible", "Depth"}));
  EXPECT_EQ(Stored("TESTFORM", "Depth"), "8");
}

TEST_F(ToolFormTest, AWindowOfFixedSizeKeepsItsPlaceButNoSize) {
  Store("TESTFORM", "Left", "70");
  Store("TESTFORM", "Width", "2000");
  Store("TESTFORM", "Height", "5");
  form = new TToolForm(nullptr, "TESTFORM", action, Designed, LeastSize, tsFixed);
  EXPECT_EQ(form->BoundsRect(), Bounds(70, Designed.Top, Designed.Width(), Designed.Height()))
      << "a hand-edited size does not stretch it";
  Free();
  EXPECT_EQ(TIniFile(Storage->FileName()).ReadSection("TESTFORM"),
            (std::vector<std::string>{"Left", "Top", "Visible"}));
}

// Each size goes no lower than the window lets itself be resized to, and
// the bounded size is what the window writes back.
TEST_F(ToolFormTest, AStoredPlaceOffEveryScreenOrASizeBelowTheSmallestIsMadeUsable) {
  Store("TESTFORM", "Left", "-100000");
  Store("TESTFORM", "Top", "99999999999");
  Store("TESTFORM", "Width", "0");
  Store("TESTFORM", "Height", "-7");
  EXPECT_EQ(Make().BoundsRect(), Bounds(Designed.Left, Designed.Top, LeastSize.cx, LeastSize.cy));
  Free();
  EXPECT_EQ(Stored("TESTFORM", "Width"), std::to_string(LeastSize.cx));
  EXPECT_EQ(Stored("TESTFORM", "Height"), std::to_string(LeastSize.cy));
}

TEST_F(ToolFormTest, ShowingChecksTheActionAndClosingHidesAndForgets) {
  Make().Show();
  EXPECT_TRUE(action->Checked());
  EXPECT_TRUE(form->ReopenFlag());
  DesktopCloseRequest(form->Handle());
  ProcessEverything();
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(action->Checked());
  EXPECT_FALSE(form->ReopenFlag());
  EXPECT_NE(GetWindowLongPtr(form->Handle(), GWL_STYLE), 0) << "the window stays";
  form->Show();
  form->Hide();
  EXPECT_FALSE(action->Checked());
  EXPECT_TRUE(form->ReopenFlag()) << "hiding by code, as at program end, keeps the flag";
}

TEST_F(ToolFormTest, ToggleTwiceRestoresEverything) {
  Make();
  form->Toggle();
  EXPECT_TRUE(form->Visible() && action->Checked() && form->ReopenFlag());
  form->Toggle();
  EXPECT_FALSE(form->Visible() || action->Checked() || form->ReopenFlag());
}

TEST_F(ToolFormTest, AFreedActionIsForgotten) {
  Make();
  delete action;
  action = nullptr;
  EXPECT_EQ(form->ToggleAction(), nullptr);
  form->Toggle();
  EXPECT_TRUE(form->Visible());
}

// Owned by the main window, a tool window would stay in front of it.
TEST_F(ToolFormTest, WinsInTaskGivesATaskBarEntryAndTheMainWindowOwnsTheWindowNeither) {
  TForm* main = Application().CreateForm<TForm>();
  main->Show();
  for (const bool inTask : {true, false}) {
    SCOPED_TRACE(inTask ? "WinsInTask" : "not WinsInTask");
    Params.WinsInTask = inTask;
    const HWND window = Make().Handle();
    EXPECT_EQ((GetWindowLongPtr(window, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0, inTask);
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
  }
  Params.WinsInTask = false;
  Free();
  delete main;
}

// Reopened at a start, a window shows as it was left and the keys stay
// where they are. (Whether the desktop focuses it is for the display
// tests: the offscreen platform activates every window it shows.)
TEST_F(ToolFormTest, AReopenedWindowShowsWithoutTakingTheKeys) {
  TForm* main = Application().CreateForm<TForm>();
  main->Show();
  ProcessEverything();
  ASSERT_EQ(GetActiveWindow(), main->Handle());
  Make().Reopen();
  EXPECT_TRUE(form->Visible() && IsWindowVisible(form->Handle()));
  EXPECT_EQ(GetActiveWindow(), main->Handle());
  EXPECT_TRUE(action->Checked() && form->ReopenFlag());
  Free();
  delete main;
}

// The main window's toggle brings a window back from wherever it is out of
// sight, restored and in front with the keys; it hides only a window on
// screen, and the keys the window had go to the main window.
TEST_F(ToolFormTest, ToggleBringsAMinimizedWindowBackAndHidesOnlyAWindowOnScreen) {
  TForm* main = Application().CreateForm<TForm>();
  main->Show();
  Make().Toggle();
  ASSERT_EQ(GetActiveWindow(), form->Handle());
  const std::pair<const char*, std::function<void()>> outOfSight[] = {
      {"minimized", [this] { form->SetWindowState(wsMinimized); }},
      {"minimized, then hidden", [this] {
         form->SetWindowState(wsMinimized);
         form->Hide();
       }},
      {"hidden", [this] { form->Hide(); }},
  };
  for (const auto& [way, putAway] : outOfSight) {
    SCOPED_TRACE(way);
    putAway();
    ProcessEverything();
    EXPECT_EQ(GetActiveWindow(), main->Handle());
    form->Toggle();
    ProcessEverything();
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->WindowState(), wsNormal);
    EXPECT_EQ(GetActiveWindow(), form->Handle());
    EXPECT_TRUE(action->Checked() && form->ReopenFlag());
  }
  form->Toggle();
  EXPECT_FALSE(form->Visible());
  EXPECT_EQ(GetActiveWindow(), main->Handle()) << "the keys go back to the main window";
  Free();
  delete main;
}

}  // namespace
