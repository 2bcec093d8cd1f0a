/*
 * Checks the base behaviour that controls share: who frees whom, alignment, painting, message
 * handling, inherited font and colour, showing and size limits. The component tests stand alone,
 * while the control tests build children on a form that the fixture creates and deletes. They
 * change a property or send a message and then read back bounds, pixels or the messages heard.
 * Handlers in the tests capture local variables, so those hooked into message handling are taken
 * out again before the form is destroyed.
 */
#include "toolkit/controls/Control.h"

#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/GraphicControl.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/qt/Screenshot.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/MessageQueue.h"

namespace {

// Remembers which components it was told are gone.
class TWatcher : public TComponent {
public:
  using TComponent::TComponent;
  std::vector<TComponent*> Removed;

protected:
  void Notification(TComponent* component, TOperation operation) override {
    // The pointers are kept only for comparison. They must not be followed, as the component is
    // being destroyed.
    if (operation == opRemove) Removed.push_back(component);
  }
};

TEST(Component, OwnerFreesWhatItOwnsAndForgetsWhatIsFreedFirst) {
  auto* owner = new TComponent(nullptr);
  auto* first = new TComponent(owner);
  auto* second = new TWatcher(owner);
  first->SetName("Console");
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->FindComponent("CONSOLE"), first) << "names ignore case";
  // One delete is seen from two sides: the owner drops the component from its list, and the
  // sibling gets a notification.
  delete first;
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Components(0), second);
  EXPECT_EQ(second->Removed, std::vector<TComponent*>{first}) << "siblings hear of a removal";

  auto* outsider = new TComponent(nullptr);
  // The two have no owner in common, so this registration is what lets second hear of the
  // outsider's end.
  second->FreeNotification(outsider);
  delete outsider;
  EXPECT_EQ(second->Removed.back(), outsider);
  delete owner;  // frees second as well
}

TEST(Component, ClassNameIsTheClassOwnName) {
  TWatcher watcher(nullptr);
  EXPECT_EQ(watcher.ClassName(), "TWatcher");
}

// A windowless control painting a blue square and counting its clicks.
class TSquare : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;

protected:
  void Paint() override {
    Canvas().Brush().SetColor(clBlue);
    // The canvas has its origin at the control's own corner, so the client rectangle covers just
    // the control's area of the parent's window.
    Canvas().FillRect(ClientRect());
  }
};

class ControlsTest : public ::testing::Test {
protected:
  ControlsTest() {
    form = new TForm(nullptr);
    form->SetBounds(10, 10, 200, 150);
    // White sets the form apart from the blue and red children when pixels are compared.
    form->SetColor(clWhite);
  }
  // The children are created with the form as their owner, so the tests need not delete them.
  ~ControlsTest() override { delete form; }

  TForm* form;
};

TEST_F(ControlsTest, AlignedChildrenShareTheClientArea) {
  auto* top = new TSquare(form);
  top->SetHeight(20);
  top->SetAlign(alTop);
  top->SetParent(form);
  auto* bottom = new TSquare(form);
  bottom->SetHeight(30);
  bottom->SetAlign(alBottom);
  bottom->SetParent(form);
  auto* rest = new TCustomControl(form);
  rest->SetAlign(alClient);
  rest->SetParent(form);
  form->Show();
  const TRect client = form->ClientRect();
  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, client.Width(), 20));
  EXPECT_EQ(bottom->BoundsRect(), Bounds(0, client.Height() - 30, client.Width(), 30));
  // The remaining child gets what the other two leave: from y = 20 down to 30 above the lower
  // edge.
  EXPECT_EQ(rest->BoundsRect(), (TRect{0, 20, client.Width(), client.Height() - 30}));
  form->SetBounds(10, 10, 300, 250);
  // The fixed heights are 20 and 30, so 50 is lost whatever size the form has.
  EXPECT_EQ(rest->Height(), form->ClientHeight() - 50) << "a resize aligns again";
}

TEST_F(ControlsTest, WindowlessChildIsPaintedByItsParentAndGetsTheMouseOverItsArea) {
  auto* square = new TSquare(form);
  square->SetBounds(50, 40, 20, 10);
  square->SetParent(form);
  int clicks = 0;
  square->OnClick = [&clicks](TObject*) { ++clicks; };
  TPoint pressedAt;
  square->OnMouseDown = [&pressedAt](TObject*, TMouseButton, TShiftState, int x, int y) { pressedAt = {x, y}; };
  form->Show();
  ProcessEverything();

  const auto image = RenderWindow(form->Handle());
  const TPoint client = form->ScreenToClient(form->ClientOrigin());
  EXPECT_EQ(InkBounds(*image, {0, 0, image->Width(), image->Height()}, clWhite),
            Bounds(client.X + 50, client.Y + 40, 20, 10));

  TRect frame;
  GetWindowRect(form->Handle(), frame);
  const TPoint inSquare = form->ClientToScreen({55, 45});
  // The click is given relative to the window's outer corner, so the frame's position is taken off
  // the screen point. Client point (55, 45) is (5, 5) in a square placed at (50, 40).
  SynthesizeClick(form->Handle(), {inSquare.X - frame.Left, inSquare.Y - frame.Top});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(pressedAt, (TPoint{5, 5})) << "in the square's own coordinates";
}

TEST_F(ControlsTest, PaintToDrawsTheControlAndItsChildrenAfreshAtThePoint) {
  auto* square = new TSquare(form);
  square->SetBounds(50, 40, 20, 10);
  square->SetParent(form);
  auto* panel = new TPanel(form);
  panel->SetBevelOuter(bvNone);
  panel->SetBounds(10, 10, 30, 20);
  panel->SetColor(clRed);
  panel->SetParent(form);
  form->Show();
  ProcessEverything();
  const auto shown = RenderWindow(form->Handle());
  // Painting held back: the window shows red, a snapshot the new colour.
  panel->Perform(WM_SETREDRAW, 0, 0);
  panel->SetColor(clLime);
  ProcessEverything();

  // The extra 20 pixels leave a margin on all sides of a form drawn at (5, 7), where stray
  // painting would show.
  TBitmap target(shown->Width() + 20, shown->Height() + 20, pf24bit);
  form->PaintTo(target.Canvas().Handle(), 5, 7);
  const TGdiBitmap& pixels = *target.Handle();
  const TPoint client = form->ScreenToClient(form->ClientOrigin());
  const TPoint at{5 + client.X, 7 + client.Y};
  // The panel starts at (10, 10), so this is its pixel (2, 2), the same one that is read from the
  // window itself below.
  EXPECT_EQ(pixels.Pixel(at.X + 12, at.Y + 12), clLime) << "the windowed child, painted now";
  EXPECT_EQ(pixels.Pixel(at.X + 55, at.Y + 45), clBlue) << "the windowless child";
  EXPECT_EQ(pixels.Pixel(at.X + 100, at.Y + 100), clWhite);
  // One pixel left of and above the place (5, 7). The check after it reads the first pixel beyond
  // the opposite corner. Both must still have the bitmap's initial black.
  EXPECT_EQ(pixels.Pixel(4, 6), clBlack) << "nothing outside the form's place";
  EXPECT_EQ(pixels.Pixel(5 + shown->Width(), 7 + shown->Height()), clBlack);
  EXPECT_EQ(RenderWindow(panel->Handle())->Pixel(2, 2), clRed) << "the window itself is not repainted";
  panel->Perform(WM_SETREDRAW, 1, 0);
}

TEST_F(ControlsTest, TakingOverWindowProcKeepsTheWindowsProcedure) {
  auto* control = new TCustomControl(form);
  control->SetParent(form);
  form->Show();
  const HWND window = control->Handle();
  // Remembered to show that replacing WindowProc works inside the object and leaves the procedure
  // registered with the window alone.
  const LONG_PTR procedure = GetWindowLongPtr(window, GWL_WNDPROC);
  std::vector<UINT> seen;
  const TWndMethod saved = control->WindowProc;
  control->WindowProc = [&seen, saved](TMessage& message) {
    seen.push_back(message.Msg);
    // Passing the message on is what keeps the control working, since the replacement stands in
    // front of all its handling.
    saved(message);
  };
  SendMessage(window, WM_USER + 5, 0, 0);
  EXPECT_EQ(GetWindowLongPtr(window, GWL_WNDPROC), procedure);
  EXPECT_EQ(seen, std::vector<UINT>{WM_USER + 5});
  // The replacement refers to the local vector, while the control lives on until the fixture
  // deletes the form. Messages sent during that destruction must not reach it.
  control->WindowProc = saved;
  EXPECT_EQ(control->Perform(WM_GETTEXTLENGTH, 0, 0), 0) << "messages reach the window's default handling";
}

TEST_F(ControlsTest, ChildrenTakeTheParentsFontAndColourUntilGivenTheirOwn) {
  auto* child = new TCustomControl(form);
  child->SetParentColor(true);
  child->SetParent(form);
  form->Font().SetName("DejaVu Sans");
  EXPECT_EQ(child->Font().Name(), "DejaVu Sans");
  EXPECT_EQ(child->Color(), clWhite);
  // Setting a font on the child itself ends the inheritance, so the form's next change passes it
  // by.
  child->Font().SetName("DejaVu Sans Mono");
  form->Font().SetName("Liberation Serif");
  EXPECT_EQ(child->Font().Name(), "DejaVu Sans Mono") << "a font of its own is kept";
  form->SetColor(clYellow);
  EXPECT_EQ(child->Color(), clYellow);
}

TEST_F(ControlsTest, HiddenChildStopsShowingAndShowsOnlyWithItsForm) {
  auto* child = new TCustomControl(form);
  child->SetBounds(0, 0, 50, 50);
  child->SetParent(form);
  form->Show();
  EXPECT_TRUE(child->Showing());
  child->Hide();
  EXPECT_FALSE(child->Showing());
  EXPECT_FALSE(IsWindowVisible(child->Handle()));
  form->Hide();
  child->Show();
  EXPECT_FALSE(child->Showing()) << "a child shows only with its form";
}

// Each control records the Showing state it had whenever it heard
// CM_SHOWINGCHANGED.
TEST_F(ControlsTest, ShowingChangesAreAnnouncedOnceToTheFormAndItsWindowedChildren) {
  auto* child = new TCustomControl(form);
  child->SetBounds(0, 0, 50, 50);
  child->SetParent(form);
  std::vector<bool> formHeard, childHeard;
  const TWndMethod formProc = form->WindowProc, childProc = child->WindowProc;
  const auto listen = [](TWinControl* control, std::vector<bool>& heard) {
    const TWndMethod saved = control->WindowProc;
    // The state is read before the message is passed on, so the list holds what Showing said when
    // the announcement arrived.
    control->WindowProc = [control, &heard, saved](TMessage& message) {
      if (message.Msg == CM_SHOWINGCHANGED) heard.push_back(control->Showing());
      saved(message);
    };
  };
  listen(form, formHeard);
  listen(child, childHeard);
  form->Show();
  // The form is showing already, so the second call must add nothing to either list.
  form->Show();
  EXPECT_EQ(formHeard, std::vector<bool>{true});
  EXPECT_EQ(childHeard, std::vector<bool>{true}) << "a child shows with its form";
  form->Hide();
  EXPECT_EQ(formHeard, (std::vector<bool>{true, false}));
  EXPECT_EQ(childHeard, (std::vector<bool>{true, false})) << "a child hides with its form";
  child->Hide();
  child->Show();
  EXPECT_EQ(childHeard.size(), 2u) << "a child of a hidden form never starts showing";
  form->Show();
  // Showing the form brought the child's third entry, and hiding the child now brings the fourth.
  // The form hears only the first of these two.
  child->Hide();
  EXPECT_EQ(childHeard, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(formHeard, (std::vector<bool>{true, false, true})) << "a child's change stays its own";
  // The listeners write to vectors local to this test, so they have to go before the fixture
  // destroys the form.
  form->WindowProc = formProc;
  child->WindowProc = childProc;
}

TEST_F(ControlsTest, AChildNeverShownStaysOffTheDesktopWhenItsFormShows) {
  // Without a border, pixel (10, 10) of the grabbed window belongs to the client area, where the
  // child would be.
  form->SetBorderStyle(bsNone);
  auto* child = new TCustomControl(form);
  child->SetVisible(false);
  child->SetBounds(0, 0, 50, 50);
  child->SetColor(clBlue);
  child->SetParent(form);
  // Creates the child's window while it is still hidden and the form is not yet shown, which is
  // the order under test.
  child->HandleNeeded();
  form->Show();
  ProcessEverything();
  // Whatever the hidden child would show differs from the form's white.
  const TWindowPicture desktop = GrabWindow(form->Handle());
  ASSERT_GT(desktop.Width, 10);
  // Rows are stored one after the other, so 10 * Width + 10 is pixel (10, 10), well inside the
  // child's 50 by 50 area.
  EXPECT_EQ(desktop.Pixels[static_cast<size_t>(10 * desktop.Width + 10)], 0xFFFFFFu) << "the hidden child shows";
}

}  // namespace

// Both the windowless path and the window's own placement keep the minimum.
TEST_F(ControlsTest, SetBoundsKeepsTheMinimumSizeOfTheConstraints) {
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  auto* box = new TSquare(form);
  box->SetParent(form);
  form->Show();
  ProcessEverything();
  // The form and the panel have windows of their own and the square has none, so both ways of
  // placing a control are covered.
  for (TControl* control : {static_cast<TControl*>(form), static_cast<TControl*>(panel), static_cast<TControl*>(box)}) {
    SCOPED_TRACE(control->ClassName());
    control->Constraints.MinWidth = 120;
    control->Constraints.MinHeight = 40;
    // Both sizes are below the limits: 80 is raised to 120 and 30 to 40.
    control->SetBounds(5, 6, 80, 30);
    EXPECT_EQ(control->Width(), 120);
    EXPECT_EQ(control->Height(), 40);
    EXPECT_EQ(control->Left(), 5) << "the place is taken as given";
    control->SetBounds(5, 6, 150, 60);
    EXPECT_EQ(control->Width(), 150) << "larger sizes pass";
    EXPECT_EQ(control->Height(), 60);
  }
}
