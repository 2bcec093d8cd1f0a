/*
 * Plays drags over windows with SynthesizeDrag and checks both the effect answered and the events
 * that reach the registered targets. Each recording target turns its calls into lines of text and
 * answers a preset effect. Which window a drag is over is remembered between calls, so a test
 * starts with Enter before it sends Move, Drop or Leave. The last test checks the data object by
 * itself: bytes stored and found by format name.
 */
#include "toolkit/win/DragDrop.h"

#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/CustomControl.h"
#include "toolkit/controls/Form.h"
#include "toolkit/qt/SyntheticInput.h"

namespace {

const std::string TreeFormat = "Data Tree Data";

// Records each event as a line and answers Effect.
class TRecordingTarget : public IDropTarget {
public:
  DWORD DragEnter(const TDataObject& data, DWORD keyState, TPoint, DWORD) override {
    // A line holds the event, the bytes as text and the key state as a number: an enter with the
    // left button down gives "enter node 1".
    Events.push_back("enter " + Text(data) + " " + std::to_string(keyState));
    return Effect;
  }
  DWORD DragOver(DWORD keyState, TPoint, DWORD) override {
    Events.push_back("over " + std::to_string(keyState));
    return Effect;
  }
  void DragLeave() override { Events.push_back("leave"); }
  DWORD Drop(const TDataObject& data, DWORD keyState, TPoint, DWORD) override {
    Events.push_back("drop " + Text(data) + " " + std::to_string(keyState));
    return Effect;
  }

  static std::string Text(const TDataObject& data) {
    const auto bytes = data.Data(TreeFormat);
    return {bytes.begin(), bytes.end()};
  }

  std::vector<std::string> Events;
  // Answered to enter, over and drop alike, so a test sets it before the drag begins.
  DWORD Effect = DROPEFFECT_COPY;
};

class DragDropTest : public testing::Test {
protected:
  DragDropTest() {
    data_.SetData(TreeFormat, {'n', 'o', 'd', 'e'});
    for (TForm* form : {&first_, &second_}) {
      // The forms span 0 to 200 and 300 to 500 across, so they do not overlap and a point belongs
      // to one of them at most.
      form->SetBounds(form == &first_ ? 0 : 300, 0, 200, 150);
      form->Show();
    }
    ProcessEverything();
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    EXPECT_TRUE(RegisterDragDrop(first_.Handle(), &firstTarget_));
    EXPECT_TRUE(RegisterDragDrop(second_.Handle(), &secondTarget_));
  }
  // Registration holds plain pointers to the targets, and members are destroyed after this body,
  // targets before forms. Revoking here ends the registration while both still exist. A window
  // that a test has revoked already just answers false.
  ~DragDropTest() override {
    RevokeDragDrop(first_.Handle());
    RevokeDragDrop(second_.Handle());
  }

  DWORD Drag(TForm& form, TSyntheticDrag action, TInputModifiers modifiers = {}) {
    // The point lies inside either form of 200 x 150. The source offers copy and move but not
    // link, which the test of a disallowed effect relies on.
    return SynthesizeDrag(form.Handle(), {50, 60}, action, data_, DROPEFFECT_COPY | DROPEFFECT_MOVE, modifiers);
  }

  TDataObject data_;
  TForm first_{nullptr};
  TForm second_{nullptr};
  TRecordingTarget firstTarget_;
  TRecordingTarget secondTarget_;
};

TEST_F(DragDropTest, ARegisteredWindowGetsEnterOverAndDropWithTheBytesAndKeys) {
  const std::string left = std::to_string(MK_LBUTTON);
  const std::string leftControl = std::to_string(MK_LBUTTON | MK_CONTROL);
  EXPECT_EQ(Drag(first_, TSyntheticDrag::Enter), DROPEFFECT_COPY);
  EXPECT_EQ(Drag(first_, TSyntheticDrag::Move, {.Control = true}), DROPEFFECT_COPY);
  EXPECT_EQ(Drag(first_, TSyntheticDrag::Drop, {.Control = true}), DROPEFFECT_COPY);
  // The whole log is compared, so an extra over before the drop would fail too. The key states are
  // 1 for the left button and 9 (1 | 8) with Control.
  EXPECT_EQ(firstTarget_.Events, (std::vector<std::string>{"enter node " + left, "over " + leftControl,
                                                             "drop node " + leftControl}));
  EXPECT_TRUE(secondTarget_.Events.empty());
}

TEST_F(DragDropTest, AnAnswerOfNoneRefusesTheDrop) {
  firstTarget_.Effect = DROPEFFECT_NONE;
  EXPECT_EQ(Drag(first_, TSyntheticDrag::Enter), DROPEFFECT_NONE);
  EXPECT_EQ(Drag(first_, TSyntheticDrag::Move), DROPEFFECT_NONE);
  EXPECT_EQ(Drag(first_, TSyntheticDrag::Drop), DROPEFFECT_NONE);
  // ASSERT stops the test here if the count is wrong, as back() on an empty list is undefined. The
  // three events are enter, over and leave, so Drop was not called.
  ASSERT_EQ(firstTarget_.Events.size(), 3u);
  EXPECT_EQ(firstTarget_.Events.back(), "leave") << "a refused drop ends with a leave";
}

TEST_F(DragDropTest, AnEffectTheSourceDoesNotAllowIsRefused) {
  // Link is not among the offered copy and move, so nothing of the target's answer remains and the
  // result is none.
  firstTarget_.Effect = DROPEFFECT_LINK;
  EXPECT_EQ(Drag(first_, TSyntheticDrag::Enter), DROPEFFECT_NONE);
}

TEST_F(DragDropTest, MovingToAnotherWindowLeavesTheFirst) {
  Drag(first_, TSyntheticDrag::Enter);
  Drag(first_, TSyntheticDrag::Move);
  // No Leave is sent for the first window: entering the second must itself produce it.
  Drag(second_, TSyntheticDrag::Enter);
  EXPECT_EQ(firstTarget_.Events.back(), "leave");
  EXPECT_EQ(secondTarget_.Events.size(), 1u);
  Drag(second_, TSyntheticDrag::Leave);
  EXPECT_EQ(secondTarget_.Events.back(), "leave");
  // The Leave sent to the second window must not reach the first target again.
  EXPECT_EQ(std::count(firstTarget_.Events.begin(), firstTarget_.Events.end(), "leave"), 1);
}

TEST_F(DragDropTest, ARevokedWindowGetsNothingAndACancelledDragLeaves) {
  Drag(second_, TSyntheticDrag::Enter);
  // No window is named, yet the leave must go to the target the drag was last over.
  DesktopDragLeave(nullptr);
  EXPECT_EQ(secondTarget_.Events.back(), "leave");
  EXPECT_TRUE(RevokeDragDrop(first_.Handle()));
  EXPECT_FALSE(RevokeDragDrop(first_.Handle()));
  EXPECT_EQ(Drag(first_, TSyntheticDrag::Enter), DROPEFFECT_NONE);
  EXPECT_TRUE(firstTarget_.Events.empty());
}

// The desktop tells the top-level window that a drag left it, also when
// the drag ends there refused or cancelled: the registered window inside
// that the drag was over gets the leave.
TEST_F(DragDropTest, ADragLeavingTheWindowLeavesTheRegisteredWindowInside) {
  TForm host(nullptr);
  host.SetBounds(0, 200, 200, 150);
  TCustomControl inner(&host);
  inner.SetBounds(20, 20, 100, 100);
  // The host owns this control although it is on the stack. Being declared later, it is destroyed
  // first and is gone before the host frees what it owns.
  inner.SetParent(&host);
  host.Show();
  ProcessEverything();
  TRecordingTarget innerTarget;
  ASSERT_TRUE(RegisterDragDrop(inner.Handle(), &innerTarget));
  // A target that refuses the drag must still hear that it left.
  innerTarget.Effect = DROPEFFECT_NONE;
  SynthesizeDrag(inner.Handle(), {50, 60}, TSyntheticDrag::Enter, data_, DROPEFFECT_COPY);
  SynthesizeDrag(inner.Handle(), {50, 60}, TSyntheticDrag::Move, data_, DROPEFFECT_COPY);
  SynthesizeDrag(inner.Handle(), {50, 60}, TSyntheticDrag::Leave, data_, DROPEFFECT_COPY);
  EXPECT_EQ(innerTarget.Events.back(), "leave");
  // The target is destroyed before the windows at the end of the scope, so its registration has to
  // end first.
  RevokeDragDrop(inner.Handle());
}

TEST(DataObject, HoldsBytesByFormatName) {
  TDataObject data;
  data.SetData("Data Tree Data", {1, 2});
  data.SetData("CSV", {3});
  // A name differing only in case replaces the bytes of the existing entry, which keeps its first
  // spelling and its place: the formats stay two and the data becomes 4.
  data.SetData("DATA TREE DATA", {4});
  EXPECT_EQ(data.Formats(), (std::vector<std::string>{"Data Tree Data", "CSV"}));
  EXPECT_EQ(data.Data("Data Tree Data"), std::vector<std::uint8_t>{4});
  EXPECT_TRUE(data.HasFormat("data tree data"));
  EXPECT_FALSE(data.HasFormat("Data Tree"));
  EXPECT_TRUE(data.Data("Other").empty());
}

}  // namespace
