/*
 * Checks forms in their running life: modal loops, closing, focus and timers, then icons and the
 * clipboard. The FormTest cases run on a fake clock, so time passes only where a test advances it,
 * and ProcessEverything then handles what has become due. The clock, Application() and the
 * clipboard store are shared by the whole process, so each test puts back what it replaced there
 * before its locals go.
 */
#include "toolkit/controls/Form.h"

#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Clipboard.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/PageControl.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/controls/Timer.h"
#include "toolkit/gdi/Icon.h"
#include "toolkit/win/Clock.h"
#include "runtime/Exceptions.h"
#include "toolkit/win/MessageQueue.h"

namespace {

class FormTest : public ::testing::Test {
protected:
  // The member exists before the constructor's body runs and outlives the destructor's body, so
  // the installed pointer is withdrawn while the clock is still alive.
  FormTest() { SetClock(&clock); }
  ~FormTest() override { SetClock(nullptr); }

  TFakeClock clock;
};

TEST_F(FormTest, ShowModalRunsTheLoopUntilAResultIsSetAndDisablesOtherForms) {
  TForm owner(nullptr);
  owner.Show();
  TForm dialog(nullptr);
  // Starts as true, so the check below passes only if the timer saw the owner disabled during the
  // modal loop.
  bool ownerEnabledMeanwhile = true;
  TTimer timer(nullptr);
  timer.SetInterval(50);
  timer.SetOnTimer([&](TObject*) {
    ownerEnabledMeanwhile = owner.Enabled();
    dialog.SetModalResult(mrOk);
  });
  // The clock moves while the modal loop waits for messages.
  Application().OnIdle = [this](TObject*, bool& done) {
    clock.Advance(10);
    // Asks for another idle call instead of a wait for messages. A wait would stop the clock, and
    // with it the timer that ends the dialog; at 10 a call, five calls cover the interval of 50.
    done = false;
  };
  TEdit edit(&owner);
  edit.SetParent(&owner);
  edit.SetFocus();
  ProcessEverything();
  // An assertion, because the checks for being active again would mean nothing had the owner not
  // been active before.
  ASSERT_TRUE(owner.Active());
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  // The handler captures this test and Application() outlives it, so it must not stay installed.
  Application().OnIdle = nullptr;
  EXPECT_FALSE(ownerEnabledMeanwhile);
  EXPECT_TRUE(owner.Enabled());
  EXPECT_FALSE(dialog.Visible());
  EXPECT_TRUE(owner.Active()) << "the window active before the dialog is active again";
  EXPECT_TRUE(edit.Focused()) << "with the focus where it was";
}

TEST_F(FormTest, CloseAsksFirstAndHidesUnlessToldOtherwise) {
  TForm form(nullptr);
  form.Show();
  bool allow = false;
  // Captures allow by reference, so the same handler refuses the first Close and permits the
  // second.
  form.OnCloseQuery = [&allow](TObject*, bool& canClose) { canClose = allow; };
  form.Close();
  EXPECT_TRUE(form.Visible()) << "the query refused";
  allow = true;
  form.Close();
  EXPECT_FALSE(form.Visible());

  // Allocated with new because caFree makes the form delete itself; after ProcessEverything the
  // pointer must not be used.
  auto* freed = new TForm(nullptr);
  freed->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  freed->Show();
  const int forms = Screen().FormCount();
  SendMessage(freed->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(Screen().FormCount(), forms) << "the form lives until its release message is handled";
  ProcessEverything();
  EXPECT_EQ(Screen().FormCount(), forms - 1);
}

// A form shown without an active control gives the keys to its first tab
// stop that can show them, never keeping them itself: a page control
// without tabs is passed. Activated again, it gives them back where they were.
TEST_F(FormTest, AFormShownGivesTheKeysToItsFirstControlThatCanShowThem) {
  TForm form(nullptr);
  form.SetBounds(10, 10, 400, 300);
  // Created before the edits, so it comes first in the tab order and has to be passed over.
  auto* pages = new TPageControl(&form);
  pages->SetParent(&form);
  auto* first = new TEdit(&form);
  first->SetParent(&form);
  first->SetTop(220);
  auto* second = new TEdit(&form);
  second->SetParent(&form);
  second->SetTop(250);
  form.Show();
  ProcessEverything();
  EXPECT_EQ(GetFocus(), first->Handle()) << "shown";
  // Moves the focus off the first tab stop, so that the check after reactivation can tell a
  // remembered control from a fresh search.
  second->SetFocus();
  TForm other(nullptr);
  other.Show();
  ProcessEverything();
  SetActiveWindow(form.Handle());
  ProcessEverything();
  EXPECT_EQ(GetFocus(), second->Handle()) << "activated again";
}

TEST_F(FormTest, TimerCallsItsEventWhileEnabled) {
  TTimer timer(nullptr);
  int ticks = 0;
  timer.SetInterval(100);
  timer.SetOnTimer([&ticks](TObject*) { ++ticks; });
  clock.Advance(100);
  ProcessEverything();
  EXPECT_EQ(ticks, 1);
  timer.SetEnabled(false);
  // Five intervals' worth of time, none of which may count while the timer is disabled.
  clock.Advance(500);
  ProcessEverything();
  EXPECT_EQ(ticks, 1);
}

TEST(FormIcon, FormAndApplicationStartEmptyAndKeepACopyOfTheIconGiven) {
  TForm form(nullptr);
  // Generic over the owner, so the form and the application go through the same checks.
  const auto keepsCopy = [](auto& owner, const char* name) {
    EXPECT_TRUE(owner.Icon().Empty()) << name;
    EXPECT_EQ(owner.Icon().Handle(), nullptr) << name;
    // Only compared, never followed, since its icon is gone by then. The copy was made while that
    // icon still lived, so the two handles cannot share an address.
    HICON given = nullptr;
    {
      TGdiBitmap image(2, 1, pf32bit);
      const std::uint32_t pixels[] = {0xFF0000FF, 0};
      image.StoreRow(0, 0, 2, pixels);
      TIcon icon(CreateIconFromImage(image));
      given = icon.Handle();
      owner.SetIcon(icon);
    }  // the given icon and its handle are gone
    EXPECT_NE(owner.Icon().Handle(), given) << name;
    EXPECT_EQ(owner.Icon().Width(), 2) << name;
    EXPECT_EQ(owner.Icon().Handle()->Image().Pixel(0, 0), clBlue) << name;
  };
  keepsCopy(form, "form");
  keepsCopy(Application(), "application");
  // The other tests' forms would show it in their captions and menu bars.
  Application().SetIcon(TIcon());
  EXPECT_TRUE(Application().Icon().Empty());
}

TEST(Clipboard, FirstChangeOfAnOpeningReplacesTheContent) {
  TMemoryClipboardStore store;
  // The store replaced is kept and set again at the end, because the test's own store is a local.
  IClipboardStore* desktop = SetClipboardStore(&store);
  const UINT format = RegisterClipboardFormat("Data Tree Data");
  EXPECT_EQ(RegisterClipboardFormat("data tree data"), format) << "names ignore case";
  // Registered formats start at 0xC000, above the predefined ones.
  EXPECT_GE(format, 0xC000u);
  EXPECT_EQ(GetClipboardFormatName(format), "Data Tree Data");
  EXPECT_EQ(RegisterWindowMessage("DATA TREE DATA"), format) << "one table with the window messages";

  Clipboard().SetAsText("old");
  // Within one opening the changes add up: SetData drops "old", and the text set next joins the
  // data instead of replacing it.
  ASSERT_TRUE(Clipboard().Open());
  Clipboard().SetData(format, {1, 2, 3});
  Clipboard().SetAsText("new");
  Clipboard().Close();
  EXPECT_EQ(Clipboard().AsText(), "new");
  EXPECT_TRUE(Clipboard().HasFormat(format));
  EXPECT_EQ(Clipboard().Data(format), (std::vector<std::uint8_t>{1, 2, 3}));

  // Outside an explicit opening the call counts as one of its own, so its first change clears the
  // data format too.
  Clipboard().SetAsText("alone");
  EXPECT_FALSE(Clipboard().HasFormat(format)) << "a new content replaces every format";

  // With the store busy, Open reports failure by its result, while setting text throws.
  store.Busy = true;
  EXPECT_FALSE(Clipboard().Open());
  EXPECT_THROW(Clipboard().SetAsText("x"), EQuantrelError);
  SetClipboardStore(desktop);
}

}  // namespace
