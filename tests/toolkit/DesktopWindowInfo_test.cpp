#include "toolkit/qt/DesktopWindowInfo.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/HintWindow.h"
#include "toolkit/qt/QtWindowHost.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/Styles.h"

namespace {

TEST(DesktopWindowInfo, OwnedWindowsStayWithTheirOwnerAndToolWindowsGetTheirFrame) {
  TForm owner(nullptr);
  owner.Show();
  TForm owned(nullptr), alone(nullptr);
  owned.ParentWindow = owner.Handle();
  owned.SetBorderStyle(bsSizeToolWin);
  TDesktopWindowInfo info;
  ASSERT_TRUE(GetDesktopWindowInfo(owned.Handle(), info));
  EXPECT_FALSE(info.OnDesktop) << "a window never shown costs the desktop nothing";
  alone.Show();
  owned.Show();
  ProcessEverything();

  ASSERT_TRUE(GetDesktopWindowInfo(owned.Handle(), info));
  EXPECT_TRUE(info.OnDesktop);
  EXPECT_EQ(info.StaysWith, owner.Handle());
  EXPECT_TRUE(info.ToolWindow);
  ASSERT_TRUE(GetDesktopWindowInfo(alone.Handle(), info));
  EXPECT_EQ(info.StaysWith, nullptr);
  EXPECT_FALSE(info.ToolWindow);
}

// The desktop keeps a tool window of no owner in front of every window of
// the program: such a window is a plain one, which the user stacks freely.
TEST(DesktopWindowInfo, AToolWindowOfNoOwnerIsAPlainWindowOfTheDesktop) {
  TForm tool(nullptr);
  tool.SetBorderStyle(bsToolWindow);
  tool.Show();
  ProcessEverything();
  TDesktopWindowInfo info;
  ASSERT_TRUE(GetDesktopWindowInfo(tool.Handle(), info));
  EXPECT_FALSE(info.ToolWindow);
  EXPECT_EQ(info.StaysWith, nullptr);
}

// A window manager sizes a window as far as the desktop lets it: a form
// the user cannot size (no sizing frame, no maximize box) is fixed at the
// size it has, wherever the program sizes it; the others are free.
TEST(DesktopWindowInfo, AFormTheUserCannotSizeHasAFixedSize) {
  const struct {
    TFormBorderStyle Style;
    bool Fixed;
  } cases[] = {{bsDialog, true}, {bsToolWindow, true}, {bsSizeToolWin, false}, {bsSizeable, false}};
  for (const auto& [style, fixed] : cases) {
    TForm form(nullptr);
    form.SetBorderStyle(style);
    form.SetBounds(50, 50, 300, 200);
    form.Show();
    form.SetBounds(60, 60, 320, 180);
    ProcessEverything();
    TDesktopWindowInfo info;
    ASSERT_TRUE(GetDesktopWindowInfo(form.Handle(), info));
    EXPECT_EQ(info.Size, (TSize{320, 180})) << "border style " << style;
    EXPECT_EQ(info.LeastSize == info.Size && info.MostSize == info.Size, fixed) << "border style " << style;
    EXPECT_EQ(info.LeastSize == (TSize{0, 0}), !fixed) << "border style " << style;
  }
}

// A size that the desktop gives and the form refuses (a taller one, here)
// goes back to the desktop: the area it added would show unpainted.
TEST(DesktopWindowInfo, ASizeTheFormRefusesGoesBackToTheDesktop) {
  TForm form(nullptr);
  form.SetBounds(50, 50, 300, 200);
  form.OnCanResize = [](TObject*, int&, int& newHeight, bool&) { newHeight = 200; };
  form.Show();
  ProcessEverything();
  WidgetOfWindow(form.Handle())->resize(300, 260);
  ProcessEverything();
  TDesktopWindowInfo info;
  ASSERT_TRUE(GetDesktopWindowInfo(form.Handle(), info));
  EXPECT_EQ(form.Height(), 200);
  EXPECT_EQ(info.Size, (TSize{300, 200})) << "the size the desktop shows";
}

TEST(DesktopWindowInfo, ACaptionGivenBeforeTheWindowIsMadeIsItsTitle) {
  TForm early(nullptr);
  early.SetCaption(" Workspace");
  early.Show();
  ProcessEverything();
  TDesktopWindowInfo info;
  ASSERT_TRUE(GetDesktopWindowInfo(early.Handle(), info));
  EXPECT_EQ(info.Title, " Workspace");
  early.SetCaption("Later");
  ASSERT_TRUE(GetDesktopWindowInfo(early.Handle(), info));
  EXPECT_EQ(info.Title, "Later");
}

// A captionless window with the tool-window style, as an About box is.
class TCaptionlessToolForm : public TForm {
public:
  TCaptionlessToolForm() : TForm(nullptr) { SetBorderStyle(bsNone); }

protected:
  void CreateParams(TCreateParams& params) override {
    TForm::CreateParams(params);
    params.ExStyle |= WS_EX_TOOLWINDOW;
  }
};

TEST(DesktopWindowInfo, ACaptionlessToolWindowTakesKeysWhileAHintDoesNot) {
  TCaptionlessToolForm about;
  std::string typed;
  about.OnKeyPress = [&](TObject*, char32_t& key) { typed += static_cast<char>(key); };
  about.Show();
  ProcessEverything();
  TDesktopWindowInfo info;
  ASSERT_TRUE(GetDesktopWindowInfo(about.Handle(), info));
  EXPECT_TRUE(info.ToolWindow);
  EXPECT_TRUE(info.TakesKeys);
  SynthesizeKeyStroke(about.Handle(), 'X', "x");
  ProcessEverything();
  EXPECT_EQ(typed, "x");

  THintWindow hint(nullptr);
  hint.ActivateHint(Bounds(10, 10, 80, 20), "hint");
  ProcessEverything();
  ASSERT_TRUE(GetDesktopWindowInfo(hint.Handle(), info));
  EXPECT_FALSE(info.TakesKeys);
}

}  // namespace
