// Modal dialogs in front of every window of the program: the toolkit's own
// modal forms and the desktop's dialogs (message boxes), owned by one
// window while the user works in another. The desktop's activation of
// another window and a click on it come through Qt as they do from a
// window manager.
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Form.h"
#include "toolkit/qt/DialogDriver.h"
#include "toolkit/qt/QtDialogs.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/Window.h"

namespace {

// The window that owns the dialogs, and a window the user works in, shown
// later: in front, and active.
class ModalDialogTest : public ::testing::Test {
protected:
  ModalDialogTest() {
    owner.SetBounds(10, 10, 300, 200);
    worked.SetBounds(100, 100, 300, 200);
    owner.Show();
    worked.Show();
    ProcessEverything();
  }

  // The desktop makes the window active, as a window manager does when the user clicks it.
  static void ActivatedByTheDesktop(TForm& form) {
    InputQtWindow(form.Handle())->requestActivate();
    ProcessEverything();
  }
  static HWND FrontWindow() { return TopLevelWindows().front(); }

  TForm owner{nullptr};
  TForm worked{nullptr};
};

TEST_F(ModalDialogTest, AModalFormComesForwardWhenShownAndWhenAnotherWindowIsActivatedOrClicked) {
  ASSERT_EQ(GetActiveWindow(), worked.Handle());
  TForm dialog(nullptr);
  dialog.ParentWindow = owner.Handle();
  dialog.SetBounds(50, 50, 150, 100);
  struct TSeen {
    HWND Front;
    HWND Active;
    bool HasTheDesktopsKeyboard;
  };
  std::vector<TSeen> seen;
  const auto look = [&] {
    seen.push_back({FrontWindow(), GetActiveWindow(),
                    QGuiApplication::focusWindow() == InputQtWindow(dialog.Handle())});
  };
  // Once the dialog's loop runs and the desktop has done what its showing asked.
  Application().OnIdle = [&](TObject*, bool& done) {
    if (!seen.empty()) return;
    ProcessEverything();
    look();
    ActivatedByTheDesktop(worked);
    look();
    BringTopLevelToFront(worked.Handle(), true);
    QTest::mouseClick(InputQtWindow(worked.Handle()), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ProcessEverything();
    look();
    dialog.SetModalResult(mrOk);
    done = false;
  };
  const TModalResult result = dialog.ShowModal();
  Application().OnIdle = nullptr;
  ASSERT_EQ(result, mrOk);
  const char* const when[] = {"shown", "another window activated", "another window clicked"};
  ASSERT_EQ(seen.size(), 3u);
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].Front, dialog.Handle()) << "in front when " << when[i];
    EXPECT_EQ(seen[i].Active, dialog.Handle()) << "active when " << when[i];
    EXPECT_TRUE(seen[i].HasTheDesktopsKeyboard) << "when " << when[i];
  }
  EXPECT_EQ(GetWindow(dialog.Handle(), GW_OWNER), owner.Handle()) << "it keeps its owner";
}

TEST_F(ModalDialogTest, AMessageBoxComesForwardWhenShownAndWhenAnotherWindowIsActivated) {
  std::vector<bool> active;
  WhenModalDialogShown([&] {
    ProcessEverything();
    active.push_back(ModalDialogActive());
    ActivatedByTheDesktop(worked);
    active.push_back(ModalDialogActive());
    ClickModalDialogButton("OK");
  });
  QtMessageBoxes().Show(owner.Handle(), "Text", "Caption", MB_OK);
  EXPECT_EQ(active, (std::vector<bool>{true, true}));
}

}  // namespace
