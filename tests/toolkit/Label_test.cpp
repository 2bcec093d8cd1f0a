/*
 * Checks a label's accelerator letters, its sizing and alignment, the repainting of the place it
 * leaves, and the passing of focus to the control it names. The painting tests change a label on
 * the fixture's form, render the form to an image and look for pixels that differ from the
 * background. The accelerator is tried both by a message sent straight to the label and by a
 * synthesized key stroke at the form.
 */
#include "toolkit/controls/Label.h"

#include <functional>

#include "tests/toolkit/FormFixture.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/qt/SyntheticInput.h"

namespace {

TEST(IsAccel, FindsTheLetterAfterASingleAmpersand) {
  struct TCase {
    char32_t Key;
    const char* Caption;
    bool Expected;
  };
  // A doubled ampersand stands for a plain one, so the s in "A&&s" is no accelerator, while in
  // "A&&&b" the first two pair up and the third marks the b. An ampersand at the end marks
  // nothing, and case does not matter.
  const TCase cases[] = {
      {'h', "&Help", true},   {'H', "&help", true},  {'e', "&Help", false}, {'x', "E&xit", true},
      {'s', "A&&s", false},   {'b', "A&&&b", true},  {'a', "a", false},     {'a', "end&", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(IsAccel(c.Key, c.Caption), c.Expected) << c.Caption;
}

class LabelTest : public FormFixture {
protected:
  LabelTest() {
    label = new TLabel(form);
    label->SetParent(form);
    label->SetLeft(100);
    label->SetTop(20);
  }
  // A label's own position is relative to its parent, which may be a panel, but the rendered image
  // is the whole form's, so the corner is mapped to the form first.
  TRect PlaceInForm(TLabel& shown) {
    const TPoint at = InForm(shown, {0, 0});
    return Bounds(at.X, at.Y, shown.Width(), shown.Height());
  }
  TLabel* label;
};

TEST_F(LabelTest, AutoSizeFitsTheTextAndKeepsTheAlignedEdge) {
  label->SetCaption("Wide caption");
  const int width = label->Width();
  EXPECT_GT(width, 40);
  EXPECT_GT(label->Height(), 8);
  label->SetAlignment(taRightJustify);
  label->SetCaption("W");
  // A right-justified label has to move its left edge when it shrinks: if the width falls from 70
  // to 12, Left goes from 100 to 158 and the right edge stays at 170.
  EXPECT_EQ(label->Left() + label->Width(), 100 + width) << "the right edge stays";
  label->SetAutoSize(false);
  label->SetCaption("A much longer caption than before");
  EXPECT_EQ(label->Left() + label->Width(), 100 + width) << "without AutoSize nothing moves";
}

TEST_F(LabelTest, TextIsAlignedInsideAFixedSizeAndTransparencyKeepsTheBackground) {
  label->SetAutoSize(false);
  label->SetBounds(100, 20, 200, 40);
  label->SetCaption("II");
  label->SetColor(clYellow);
  struct TCase {
    TAlignment Alignment;
    TTextLayout Layout;
  };
  int lastLeft = -1;
  for (const TCase c : {TCase{taLeftJustify, tlTop}, TCase{taCenter, tlCenter}, TCase{taRightJustify, tlBottom}}) {
    label->SetAlignment(c.Alignment);
    label->SetLayout(c.Layout);
    const auto image = Render();
    // The box covers x 100 to 300 and y 20 to 60, so its middle row is 40. The slack in the checks
    // below allows for the space a font leaves around its letters.
    const TRect ink = InkBounds(*image, Bounds(100, 20, 200, 40), clYellow);
    ASSERT_FALSE(IsRectEmpty(ink));
    EXPECT_GT(ink.Left, lastLeft) << "each alignment moves the text right";
    lastLeft = ink.Left;
    if (c.Layout == tlTop) {
      EXPECT_LT(ink.Top, 20 + 8);
    } else if (c.Layout == tlCenter) {
      EXPECT_NEAR((ink.Top + ink.Bottom) / 2, 40, 3);
    } else {
      EXPECT_GT(ink.Bottom, 60 - 6);
    }
  }
  // By now lastLeft belongs to the right-justified case: the ink must start within the last 20 of
  // the box's 200 pixels.
  EXPECT_GT(lastLeft, 100 + 180);
  label->SetTransparent(true);
  const auto image = Render();
  EXPECT_EQ(CountPixels(*image, Bounds(100, 20, 200, 40), clYellow), 0) << "the form's white shows through";
}

// The place a label leaves shows its parent again: a shorter caption, a
// smaller size, a move, hiding; on the form itself and on a panel, whose
// pixels live in the form's surface.
TEST_F(LabelTest, ThePlaceALabelLeavesShowsItsParentAgain) {
  struct TCase {
    const char* Name;
    bool OnPanel;
    bool Transparent;
    std::function<void(TLabel&)> Leave;
  };
  const TCase cases[] = {
      {"a shorter caption", false, false, [](TLabel& l) { l.SetCaption("F( x )"); }},
      {"a shorter caption on a panel", true, false, [](TLabel& l) { l.SetCaption("F( x )"); }},
      {"a shorter transparent caption", false, true, [](TLabel& l) { l.SetCaption("F( x )"); }},
      {"a smaller size", false, false,
       [](TLabel& l) {
         l.SetAutoSize(false);
         l.SetWidth(l.Width() / 2);
       }},
      {"a move", true, false, [](TLabel& l) { l.SetTop(l.Top() + 40); }},
      {"hiding", false, false, [](TLabel& l) { l.Hide(); }},
  };
  for (const TCase& c : cases) {
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(20, 100, 300, 150);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clWhite);
    auto* shown = new TLabel(form);
    shown->SetParent(c.OnPanel ? static_cast<TWinControl*>(panel) : form);
    shown->SetBounds(30, 10, 10, 10);
    shown->SetTransparent(c.Transparent);
    shown->SetCaption("F( x, y )");
    ShowForm();
    const TRect place = PlaceInForm(*shown);
    // Without ink at the start, the search for leftovers below would pass without testing
    // anything.
    ASSERT_FALSE(IsRectEmpty(InkBounds(*Render(), place, clWhite))) << c.Name;
    c.Leave(*shown);
    const auto image = Render();
    // A hidden label keeps no place, so its rectangle is empty and the whole old place must be
    // white. Otherwise the pixels the label still covers are skipped.
    const TRect kept = shown->Visible() ? PlaceInForm(*shown) : TRect{};
    int inkLeft = 0;
    for (int y = place.Top; y < place.Bottom; ++y)
      for (int x = place.Left; x < place.Right; ++x)
        if (!PtInRect(kept, {x, y}) && image->Pixel(x, y) != clWhite) ++inkLeft;
    EXPECT_EQ(inkLeft, 0) << c.Name << ": ink left where the label no longer is";
    // The label goes before the panel, which may be its parent.
    delete shown;
    delete panel;
  }
}

TEST_F(LabelTest, AcceleratorUnderlinesAndFocusesTheFocusControl) {
  auto* target = new TPanel(form);
  target->SetParent(form);
  target->SetBounds(10, 100, 50, 20);
  label->SetCaption("&Name");
  label->SetFocusControl(target);
  ShowForm();
  EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'x', 0), 0);
  EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'n', 0), 1);
  EXPECT_TRUE(target->Focused());
  // Deleted while the label still refers to it: the label has to drop the pointer, and the letter
  // that answered 1 then answers 0.
  delete target;
  EXPECT_EQ(label->FocusControl(), nullptr) << "a freed target is forgotten";
  EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'n', 0), 0);

  label->SetCaption("N");
  const auto plain = Render();
  const TRect plainInk = InkBounds(*plain, label->BoundsRect(), clWhite);
  label->SetCaption("&N");
  const auto underlined = Render();
  // An N has nothing below its baseline, so it is the underline that makes the ink reach lower.
  EXPECT_GT(InkBounds(*underlined, label->BoundsRect(), clWhite).Bottom, plainInk.Bottom) << "the N is underlined";
}

TEST_F(LabelTest, AltAndTheLetterFocusTheLabelledEdit) {
  auto* first = new TEdit(form);
  first->SetParent(form);
  first->SetBounds(10, 60, 100, 22);
  auto* named = new TEdit(form);
  named->SetParent(form);
  named->SetBounds(10, 100, 100, 22);
  label->SetCaption("&Name");
  label->SetFocusControl(named);
  ShowForm();
  // Focus starts in the other edit, so finding it in the named one proves that the key moved it.
  first->SetFocus();
  ProcessEverything();
  SynthesizeKeyStroke(form->Handle(), 'N', "n", {.Alt = true});
  ProcessEverything();
  EXPECT_TRUE(named->Focused());
  EXPECT_EQ(first->Text(), "") << "the key typed nothing";
}

}  // namespace
