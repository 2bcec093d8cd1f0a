/*
 * Checks combo boxes, list boxes and check lists from three sides: their own methods, the window
 * messages that read and change the same items, and the events and WM_COMMAND notifications that
 * keys and clicks bring. A choice or check made by the user has to notify, while one set by code
 * must stay silent. Most tests fill a control through MakeList, act on it and compare what both
 * sides report. The last two use a form of their own, because they are about lists whose window
 * does not exist yet.
 */
#include "toolkit/controls/ListBox.h"

#include "tests/toolkit/NativeControlFixture.h"
#include "toolkit/controls/ComboBox.h"

namespace {

class ListTest : public NativeControlTest {
protected:
  // Adds the items one by one through Items() and then processes the pending events, so that a
  // test starts with a settled control.
  template <class List>
  List* MakeList(int left, int top, int width, int height, std::vector<std::string> items) {
    auto* list = Make<List>(left, top, width, height);
    for (const std::string& item : items) list->Items().Add(item);
    ProcessEverything();
    return list;
  }
  // Takes a point of the screen instead of one in a control, since the drop-down list lies outside
  // the combo's own area.
  void ClickScreen(TPoint point) {
    SynthesizeMouseAtScreen(point, TSyntheticMouse::Press);
    SynthesizeMouseAtScreen(point, TSyntheticMouse::Release);
    ProcessEverything();
  }
};

TEST_F(ListTest, ComboChoiceByKeysAndByMouseNotifiesOnceAndCodeNotifiesNothing) {
  auto* combo = MakeList<TComboBox>(10, 10, 150, 24, {"one", "two", "three", "four"});
  combo->SetStyle(csDropDownList);
  // Holds the index read inside the handler: its size shows how often OnChange ran, and its value
  // that ItemIndex was already the new one by then.
  std::vector<int> changes;
  combo->OnChange = [&](TObject*) { changes.push_back(combo->ItemIndex()); };
  combo->SetItemIndex(1);
  EXPECT_TRUE(changes.empty()) << "ItemIndex set by code";
  EXPECT_TRUE(Codes(WM_COMMAND, combo->Handle()).empty());
  EXPECT_EQ(combo->Text(), "two");

  combo->SetFocus();
  Press(combo->Handle(), VK_DOWN);
  EXPECT_EQ(changes, std::vector<int>{2}) << "by keys";
  EXPECT_EQ(CountOf(WM_COMMAND, CBN_SELCHANGE, combo->Handle()), 1u);
  EXPECT_EQ(combo->Text(), "three");

  // Goes back to the first item and empties both records after that, so that the mouse part counts
  // its own notifications alone.
  combo->SetItemIndex(0);
  changes.clear();
  notifications.clear();
  int drops = 0, closes = 0;
  combo->OnDropDown = [&drops](TObject*) { ++drops; };
  combo->OnCloseUp = [&closes](TObject*) { ++closes; };
  Click(combo->Handle(), {20, 10});
  ASSERT_TRUE(combo->DroppedDown());
  EXPECT_EQ(drops, 1);
  TRect list;
  SendMessage(combo->Handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
  const int itemHeight = static_cast<int>(SendMessage(combo->Handle(), CB_GETITEMHEIGHT, 0, 0));
  // The list's rectangle is in screen coordinates. With rows of 18 pixels the point is 2 * 18 + 9
  // + 1 = 46 below the top, inside the third row, which runs from 36 to 54.
  const TPoint third{list.Left + 10, list.Top + 2 * itemHeight + itemHeight / 2 + 1};
  SynthesizeMouseAtScreen(third, TSyntheticMouse::Move);
  ClickScreen(third);
  EXPECT_FALSE(combo->DroppedDown());
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(changes, std::vector<int>{2}) << "by mouse";
  EXPECT_EQ(CountOf(WM_COMMAND, CBN_SELCHANGE, combo->Handle()), 1u);
}

TEST_F(ListTest, AComboWhoseListNeverDroppedDownDoesNotCloseUpWhenHidden) {
  auto* combo = MakeList<TComboBox>(10, 10, 150, 24, {"one", "two"});
  int closes = 0;
  combo->OnCloseUp = [&closes](TObject*) { ++closes; };
  // Hiding the form and hiding the combo itself are separate paths, and neither may report the
  // closing of a list that was never open.
  form->Hide();
  form->Show();
  combo->Hide();
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(CountOf(WM_COMMAND, CBN_CLOSEUP, combo->Handle()), 0u);
}

// The drop-down list scrolls itself: the box beside it has no bar of the frame.
TEST_F(ListTest, AComboUsesItsWholeWidthForTheBox) {
  auto* combo = MakeList<TComboBox>(10, 10, 150, 24, {"one", "two"});
  EXPECT_EQ(combo->ClientWidth(), combo->Width());
}

TEST_F(ListTest, ComboAnswersItsProtocolFromTheWidget) {
  auto* combo = MakeList<TComboBox>(10, 10, 150, 24, {"pear", "apple"});
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETCURSEL, 0, 0), CB_ERR) << "a new list has no choice";
  char buffer[16] = {};
  // The answer is the length without the ending zero, 5 for "apple", though 6 bytes of the buffer
  // are written.
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 5);
  EXPECT_STREQ(buffer, "apple");
  // Answers the new item's index, counted from 0, so 2 goes with a count of 3. The item added by
  // message must also show up in Items().
  EXPECT_EQ(SendMessage(combo->Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("fig")), 2);
  EXPECT_EQ(combo->Items().Count(), 3);
  EXPECT_GT(SendMessage(combo->Handle(), CB_GETITEMHEIGHT, 0, 0), 0);
  // The items were added as pear, apple, fig before sorting was turned on, so those already there
  // must be put in order and none lost.
  combo->SetSorted(true);
  EXPECT_EQ(combo->Items().Strings(0), "apple") << "sorted when made again";
  EXPECT_EQ(combo->Items().Count(), 3);
  combo->SetFocus();
  Type(combo->Handle(), "x");
  EXPECT_EQ(combo->Text(), "x") << "typing in the edit of a drop-down combo";
  EXPECT_EQ(CountOf(WM_COMMAND, CBN_EDITCHANGE, combo->Handle()), 1u);
}

TEST_F(ListTest, ListBoxKeepsObjectsAndAnswersItsGeometry) {
  TObject tag;
  auto* list = MakeList<TListBox>(10, 10, 150, 100, {"a", "b", "c"});
  // The list stores the pointer only; the object lives on the stack and must not be freed by the
  // list.
  list->Items().AddObject("d", &tag);
  EXPECT_EQ(list->Items().Objects(3), &tag);
  EXPECT_EQ(list->Items().IndexOfObject(&tag), 3);
  EXPECT_EQ(SendMessage(list->Handle(), LB_GETCOUNT, 0, 0), 4);
  const TRect second = list->ItemRect(1);
  EXPECT_EQ(second.Height(), list->ItemHeight());
  EXPECT_EQ(list->ItemAtPos({second.Left + 3, second.Top + 1}, true), 1);
  // The box is 100 high, so y = 95 is still inside it but below the four rows, as long as these
  // take less than 95 pixels together.
  EXPECT_EQ(list->ItemAtPos({5, 95}, true), -1) << "past the last item";
  list->SetItemIndex(2);
  EXPECT_EQ(SendMessage(list->Handle(), LB_GETCURSEL, 0, 0), 2);
  list->Items().Delete(0);
  EXPECT_EQ(list->Items().Text(), "b\nc\nd\n");
  EXPECT_THROW(list->Items().Strings(7), EStringListError);
}

TEST_F(ListTest, ListBoxAnswersItsProtocolFromTheWidget) {
  auto* list = MakeList<TListBox>(10, 10, 150, 100, {"one", "three"});
  const HWND window = list->Handle();
  // Inserting at 1 puts "two" between "one" and "three", and adding appends "four". Both messages
  // answer the index the item got: 1 and 3.
  EXPECT_EQ(SendMessage(window, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("two")), 1);
  EXPECT_EQ(SendMessage(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("four")), 3);
  EXPECT_EQ(list->Items().Text(), "one\ntwo\nthree\nfour\n");
  char text[16] = {};
  EXPECT_EQ(SendMessage(window, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text)), 5);
  EXPECT_STREQ(text, "three");
  // Index 3 is the last of the four items; 9 is past the end and has to answer LB_ERR, not a
  // length of 0.
  EXPECT_EQ(SendMessage(window, LB_GETTEXTLEN, 3, 0), 4);
  EXPECT_EQ(SendMessage(window, LB_GETTEXTLEN, 9, 0), LB_ERR);
  EXPECT_EQ(SendMessage(window, LB_DELETESTRING, 0, 0), 3) << "answers the items left";
  EXPECT_EQ(SendMessage(window, LB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(SendMessage(window, LB_GETITEMHEIGHT, 0, 0), list->ItemHeight());
  TRect second;
  ASSERT_NE(SendMessage(window, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second)), LB_ERR);
  EXPECT_EQ(second, list->ItemRect(1));
  // The answer packs the item into the low word and a flag for "outside" into the high word. A
  // plain 1 therefore means item 1 with the point inside it, and the next check looks at the flag
  // alone.
  EXPECT_EQ(SendMessage(window, LB_ITEMFROMPOINT, 0, MAKELPARAM(second.Left + 3, second.Top + 1)), 1);
  EXPECT_EQ(HIWORD(SendMessage(window, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 95))), 1) << "outside the items";
  // With the three items left this makes 33. From index 12 on there are 21 rows, more than the box
  // can show, so 12 can really become the top one.
  for (int item = 0; item < 30; ++item) list->Items().Add("item " + std::to_string(item));
  ProcessEverything();
  SendMessage(window, LB_SETTOPINDEX, 12, 0);
  EXPECT_EQ(SendMessage(window, LB_GETTOPINDEX, 0, 0), 12);
  EXPECT_EQ(list->TopIndex(), 12);
  SendMessage(window, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(list->Items().Count(), 0);
}

TEST_F(ListTest, ListBoxClicksAndDoubleClicksReachTheControl) {
  auto* list = MakeList<TListBox>(10, 10, 150, 100, {"a", "b", "c"});
  int clicks = 0, doubles = 0;
  list->OnClick = [&clicks](TObject*) { ++clicks; };
  list->OnDblClick = [&doubles](TObject*) { ++doubles; };
  const TRect third = list->ItemRect(2);
  Click(list->Handle(), {third.Left + 5, third.Top + 3});
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(CountOf(WM_COMMAND, LBN_SELCHANGE, list->Handle()), 1u);
  // The double click must add no OnClick of its own: the 2 expected after the arrow key is the
  // first click plus the key.
  DoubleClick(list->Handle(), {third.Left + 5, third.Top + 3});
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(CountOf(WM_COMMAND, LBN_DBLCLK, list->Handle()), 1u);
  list->SetFocus();
  Press(list->Handle(), VK_UP);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(clicks, 2) << "arrow keys choose too";
}

TEST_F(ListTest, OwnerDrawnItemsShowExactlyWhatTheHandlerPaints) {
  auto* list = MakeList<TListBox>(10, 10, 150, 100, {"a", "b"});
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(20);
  std::vector<int> drawn;
  list->OnDrawItem = [&](TWinControl*, int index, TRect rect, TOwnerDrawState) {
    drawn.push_back(index);
    list->Canvas().Brush().SetColor(index == 0 ? clRed : clBlue);
    list->Canvas().FillRect(rect);
  };
  ProcessEverything();
  const auto grab = Grab(*list);
  const TRect first = list->ItemRect(0);
  const TRect second = list->ItemRect(1);
  // The handler fills its whole rectangle, so the count must equal the area: a row of 146 x 20
  // needs all 2920 pixels. A focus frame or selection colour drawn over it by the control would
  // make the count fall short.
  EXPECT_EQ(CountPixels(*grab->Handle(), first, clRed), first.Width() * first.Height());
  EXPECT_EQ(CountPixels(*grab->Handle(), second, clBlue), second.Width() * second.Height());
  // A row may be painted more than once, so the test looks for index 1 among the calls and does
  // not compare the whole list.
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), 1), drawn.end());
}

TEST_F(ListTest, AnOwnerDrawnComboShowsItsChosenItemAsTheHandlerPaintsIt) {
  auto* combo = MakeList<TComboBox>(10, 10, 150, 24, {"a", "b"});
  combo->SetStyle(csOwnerDrawFixed);
  ProcessEverything();
  // Keeps the state with the index, because one handler paints both the rows of the list and the
  // face of the combo; odComboBoxEdit marks the face.
  std::vector<std::pair<int, TOwnerDrawState>> drawn;
  combo->OnDrawItem = [&](TWinControl*, int index, TRect rect, TOwnerDrawState state) {
    drawn.emplace_back(index, state);
    combo->Canvas().Brush().SetColor(index == 0 ? clRed : clBlue);
    combo->Canvas().FillRect(rect);
  };
  EXPECT_EQ(combo->Items().Count(), 2) << "the items survive the new style";
  combo->SetItemIndex(1);
  const auto grab = Grab(*combo);
  const TRect face{0, 0, grab->Width(), grab->Height()};
  // A third of the face is enough, which leaves room for parts the combo draws itself, such as its
  // arrow. No red at all shows that item 0 was not painted there.
  EXPECT_GT(CountPixels(*grab->Handle(), face, clBlue), face.Width() * face.Height() / 3);
  EXPECT_EQ(CountPixels(*grab->Handle(), face, clRed), 0);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().first, 1);
  EXPECT_TRUE(drawn.back().second & odComboBoxEdit);
  combo->SetItemIndex(-1);
  // Emptied after the choice is removed, so that only calls made by the next grab would count.
  drawn.clear();
  Grab(*combo);
  EXPECT_TRUE(drawn.empty()) << "nothing chosen, nothing to draw";
}

TEST_F(ListTest, CheckListReportsTheUsersChecksOnly) {
  auto* list = MakeList<TCheckListBox>(10, 10, 150, 100, {"a", "b", "c"});
  int clickChecks = 0;
  list->OnClickCheck = [&clickChecks](TObject*) { ++clickChecks; };
  list->SetChecked(0, true);
  EXPECT_TRUE(list->Checked(0));
  EXPECT_EQ(clickChecks, 0) << "a check set by code";
  const TRect third = list->ItemRect(2);
  // The check box is at the item's left.
  Click(list->Handle(), {third.Left + 8, third.Top + third.Height() / 2});
  EXPECT_EQ(clickChecks, 1);
  EXPECT_TRUE(list->Checked(2));
  // The click changes the row it hits and leaves its neighbour alone.
  EXPECT_FALSE(list->Checked(1));
}

// Lists filled while their form is hidden make no window; the window made
// when the form shows holds their items and choice, and so does a window
// made again.
TEST(HiddenListTest, ItemsAndTheChoiceWaitForTheWindowAndSurviveItsRemaking) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 200);
  auto* combo = new TComboBox(&form);
  combo->SetParent(&form);
  combo->SetStyle(csDropDownList);
  auto* list = new TListBox(&form);
  list->SetParent(&form);
  list->SetTop(40);
  TObject tag;
  for (TStrings* items : {&combo->Items(), &list->Items()}) {
    items->Add("one");
    items->AddObject("two", &tag);
    items->Add("three");
  }
  combo->SetItemIndex(2);
  list->SetItemIndex(1);
  // Removing "one" moves the chosen "three" from index 2 to 1, and inserting "zero" at the front
  // moves it back to 2, so index and text must both still fit.
  combo->Items().Delete(0);
  combo->Items().Insert(0, "zero");
  // Removes "two", the chosen item: the choice becomes -1 and does not pass to a neighbour. The
  // list is then "one", "three", and index 1 chosen below is "three".
  list->Items().Delete(1);
  EXPECT_EQ(combo->ItemIndex(), 2) << "the choice follows the items";
  EXPECT_EQ(combo->Text(), "three");
  EXPECT_EQ(list->ItemIndex(), -1) << "the chosen item went";
  list->SetItemIndex(1);
  // Checked before Show, as all the changes above must have worked without a window.
  EXPECT_FALSE(form.HandleAllocated());
  EXPECT_FALSE(combo->HandleAllocated());

  form.Show();
  ProcessEverything();
  // These messages ask the new windows themselves, which shows that the items and the choice were
  // handed over to them.
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(combo->Handle(), CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(combo->Items().Objects(1), &tag);
  EXPECT_EQ(combo->Text(), "three");
  EXPECT_EQ(SendMessage(list->Handle(), LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(list->Handle(), LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(list->Items().Strings(1), "three");

  // Changing the style is what makes each window again here, so items and choice have to be
  // carried over a second time.
  combo->SetStyle(csDropDown);
  list->SetStyle(lbOwnerDrawFixed);
  EXPECT_EQ(combo->ItemIndex(), 2) << "kept while the window was made again";
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(combo->Items().Count(), 3);
}

// A sorted list sorts as its window does: adding makes the window.
TEST(HiddenListTest, ASortedListMakesItsWindowToSort) {
  TForm form(nullptr);
  auto* combo = new TComboBox(&form);
  // The form is never shown in this test, so the window found below cannot come from showing it.
  combo->SetParent(&form);
  combo->SetSorted(true);
  for (const char* item : {"pear", "apple", "fig"}) combo->Items().Add(item);
  EXPECT_TRUE(combo->HandleAllocated());
  EXPECT_EQ(combo->Items().Text(), "apple\nfig\npear\n");
}

}  // namespace
