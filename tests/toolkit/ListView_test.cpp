/*
 * The tests drive a real list view window through synthesized clicks, keys and window messages,
 * then compare what its events, its properties and the list view message protocol report. The
 * fixture fills the view with three rows and two columns, and later steps find rows by asking the
 * window for their rectangles, so points follow the items when sorting moves them. Handlers
 * installed on the view append to local vectors, which turns the order and number of reports into
 * something to compare. Painting is checked by counting pixels of one colour in a grabbed image.
 * The last test builds its own form, because it needs a view that has no window yet.
 */
#include "toolkit/controls/ListView.h"

#include "tests/toolkit/NativeControlFixture.h"
#include "toolkit/gdi/ImageList.h"

namespace {

// Rows keep the order they were added in: gamma is 0, alpha 1, beta 2. That order is deliberately
// unsorted, so sorting has a visible effect.
class ListViewTest : public NativeControlTest {
protected:
  ListViewTest() {
    view = Make<TListView>(10, 10, 300, 200);
    for (const char* caption : {"Name", "Size"}) {
      TListColumn* column = view->Columns().Add();
      column->SetCaption(caption);
      column->SetWidth(120);
    }
    for (const char* name : {"gamma", "alpha", "beta"}) {
      TListItem* item = view->Items().Add();
      item->SetCaption(name);
      // The second column's text is the caption's first letter plus "size", so gamma gets "gsize".
      item->SubItems().Add(std::string(name).substr(0, 1) + "size");
    }
    ProcessEverything();
  }
  // Asks the window itself, in client coordinates, so the result reflects the current order and
  // layout of rows.
  TRect RowRect(int index) {
    TRect rect;
    SendMessage(view->Handle(), LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  // Ten pixels from the row's left edge lies inside the 120 pixel wide caption column. SizePoint's
  // 130 is the same ten pixels into the second column.
  TPoint RowPoint(int index) { return {RowRect(index).Left + 10, (RowRect(index).Top + RowRect(index).Bottom) / 2}; }
  // A point in the second column of the row.
  TPoint SizePoint(int index) { return {RowRect(index).Left + 130, RowPoint(index).Y}; }

  TListView* view;
};

TEST_F(ListViewTest, ClicksSelectRowsAndADoubleClickFindsItsRowSelected) {
  std::vector<std::pair<std::string, bool>> selections;
  view->OnSelectItem = [&](TObject*, TListItem* item, bool selected) { selections.push_back({item->Caption(), selected}); };
  // Starts at -2 because -1 already means "nothing selected"; a handler that never ran can't be
  // mistaken for one that saw no selection.
  int selectedAtDoubleClick = -2;
  view->OnDblClick = [&](TObject*) { selectedAtDoubleClick = view->ItemIndex(); };
  Click(view->Handle(), RowPoint(1));
  EXPECT_EQ(view->ItemIndex(), 1);
  EXPECT_EQ(view->Selected(), view->Items().Item(1));
  DoubleClick(view->Handle(), RowPoint(2));
  EXPECT_EQ(selectedAtDoubleClick, 2);
  EXPECT_EQ(CountOf(WM_NOTIFY, NM_DBLCLK, view->Handle()), 1u);
  // Moving from alpha to beta reports the loss before the gain. The double click adds no second
  // report for beta, so three changes make three notifications.
  EXPECT_EQ(selections, (std::vector<std::pair<std::string, bool>>{{"alpha", true}, {"alpha", false}, {"beta", true}}));
  EXPECT_EQ(CountOf(WM_NOTIFY, LVN_ITEMCHANGED, view->Handle()), 3u);
  view->SetItemIndex(0);
  EXPECT_EQ(selections.back(), (std::pair<std::string, bool>{"gamma", true})) << "selection by code reports as well";
}

// The view holds one selection at a time, so choosing row 2 must first take it from row 1, and an
// index of -1 clears it without choosing another row.
TEST_F(ListViewTest, SelectingByCodeReplacesTheSelection) {
  std::vector<std::pair<std::string, bool>> selections;
  view->OnSelectItem = [&](TObject*, TListItem* item, bool selected) { selections.push_back({item->Caption(), selected}); };
  view->SetItemIndex(1);
  view->SetItemIndex(2);
  EXPECT_EQ(view->ItemIndex(), 2);
  EXPECT_FALSE(view->Items().Item(1)->Selected());
  EXPECT_EQ(selections, (std::vector<std::pair<std::string, bool>>{{"alpha", true}, {"alpha", false}, {"beta", true}}));
  view->SetItemIndex(-1);
  EXPECT_EQ(view->ItemIndex(), -1);
  EXPECT_FALSE(view->Items().Item(2)->Selected());
}

TEST_F(ListViewTest, TheProtocolAnswersFromTheWidget) {
  EXPECT_EQ(SendMessage(view->Handle(), LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(view->Handle(), LVM_GETVIEW, 0, 0), LV_VIEW_DETAILS);
  // Starting from -1 searches from before the first row. With nothing selected the answer is -1
  // again; with row 2 selected it is 2, while LVNI_ALL accepts the very first row, 0.
  EXPECT_EQ(SendMessage(view->Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
  view->Items().Item(2)->SetSelected(true);
  EXPECT_EQ(SendMessage(view->Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
  EXPECT_EQ(SendMessage(view->Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_ALL), 0);
  EXPECT_EQ(SendMessage(view->Handle(), LVM_GETBKCOLOR, 0, 0), static_cast<LRESULT>(clWhite));
  EXPECT_EQ(SendMessage(view->Handle(), LVM_GETTEXTCOLOR, 0, 0), static_cast<LRESULT>(clBlack));
  EXPECT_EQ(SendMessage(view->Handle(), LVM_GETCOLUMNWIDTH, 1, 0), 120);
  EXPECT_EQ(view->GetItemAt(RowPoint(1).X, RowPoint(1).Y), view->Items().Item(1));
}

TEST_F(ListViewTest, SortingByTextKeepsItemsOrderedAndTheSelection) {
  // Selects gamma while it is row 0. Sorting moves it to row 2, and the selection has to travel
  // with the item instead of staying at the index.
  view->Items().Item(0)->SetSelected(true);
  view->SetSortType(stText);
  EXPECT_EQ(view->Items().Item(0)->Caption(), "alpha");
  EXPECT_EQ(view->Items().Item(2)->Caption(), "gamma");
  EXPECT_EQ(view->Selected()->Caption(), "gamma");
  // The item is added before it has its caption, so it is setting the caption that must bring it
  // to the front of the sorted list.
  view->Items().Add()->SetCaption("aardvark");
  EXPECT_EQ(view->Items().Item(0)->Caption(), "aardvark");
  // Looks the item up by position as well, which shows that the window's rows moved along with the
  // item list.
  EXPECT_EQ(view->GetItemAt(RowPoint(0).X, RowPoint(0).Y)->Caption(), "aardvark");
  view->Items().Delete(0);
  EXPECT_EQ(SendMessage(view->Handle(), LVM_GETITEMCOUNT, 0, 0), 3);
}

TEST_F(ListViewTest, AnOwnerDrawnItemShowsExactlyTheHandlersPixels) {
  std::vector<std::string> drawn;
  // Fills the background in yellow before any item is drawn. Other stages are skipped, since a
  // later fill would cover the rows.
  view->OnAdvancedCustomDraw = [&](TObject*, const TRect& rect, TCustomDrawStage stage, bool&) {
    if (stage != cdPrePaint) return;
    view->Canvas().Brush().SetColor(clYellow);
    view->Canvas().FillRect(rect);
  };
  view->OnCustomDrawItem = [&](TObject*, TListItem* item, TCustomDrawState, bool& defaultDraw) {
    // Records the caption before the early return, so the list shows every row asked for, not just
    // the one painted red.
    drawn.push_back(item->Caption());
    if (item->Index() != 1) return;
    view->Canvas().Brush().SetColor(clRed);
    // The rectangle is far larger than the row on purpose: row 0 must still contain no red, so the
    // drawing has to be clipped to the item's own row.
    view->Canvas().FillRect(Rect(0, 0, 1000, 1000));
    // Without this the view would draw its own text over the red, and the count would fall short
    // of the row's full area.
    defaultDraw = false;
  };
  const auto grab = Grab(*view);
  const TRect row = RowRect(1);
  EXPECT_EQ(CountPixels(*grab->Handle(), row, clRed), row.Width() * row.Height());
  EXPECT_EQ(CountPixels(*grab->Handle(), RowRect(0), clRed), 0);
  // One grab asks for each row once, from top to bottom.
  EXPECT_EQ(drawn, (std::vector<std::string>{"gamma", "alpha", "beta"}));
  const TRect client = view->ClientRect();
  EXPECT_GT(CountPixels(*grab->Handle(), {0, client.Bottom - 20, client.Right, client.Bottom}, clYellow), 0)
      << "below the last row";
  // Three notifications would cover the rows alone; more than three means the view as a whole was
  // announced too.
  EXPECT_GT(CountOf(WM_NOTIFY, NM_CUSTOMDRAW, view->Handle()), 3u);
}

TEST_F(ListViewTest, WithoutRowSelectOnlyTheCaptionShowsTheSelectionAndTakesClicks) {
  TColor highlight = clWhite;
  // Counts highlight pixels in one half of the row, split at the 120 pixel column edge. It
  // captures highlight by reference, so it uses the colour sampled later in the test.
  const auto highlighted = [&](int index, bool caption) {
    TRect part = RowRect(index);
    if (caption) part.Right = part.Left + 120; else part.Left += 120;
    return CountPixels(*Grab(*view)->Handle(), part, highlight);
  };
  // Keeps the selection painted even when the view lacks the focus, so the grabs can find it.
  view->SetHideSelection(false);
  EXPECT_FALSE(view->RowSelect());
  Click(view->Handle(), SizePoint(1));
  EXPECT_EQ(view->ItemIndex(), -1) << "a click beside the caption selects nothing";
  EXPECT_EQ(view->GetItemAt(SizePoint(1).X, SizePoint(1).Y), nullptr);
  Click(view->Handle(), RowPoint(1));
  EXPECT_EQ(view->ItemIndex(), 1);
  // The selection's colour, beside the caption's text.
  highlight = Grab(*view)->Handle()->Pixel(RowRect(1).Left + 100, RowPoint(1).Y);
  // If the sample were the white background, the pixel counts below would prove nothing.
  EXPECT_NE(highlight, clWhite);
  EXPECT_GT(highlighted(1, true), 100);
  EXPECT_EQ(highlighted(1, false), 0);

  view->SetRowSelect(true);
  Click(view->Handle(), SizePoint(2));
  EXPECT_EQ(view->ItemIndex(), 2);
  EXPECT_EQ(view->GetItemAt(SizePoint(2).X, SizePoint(2).Y), view->Items().Item(2));
  EXPECT_GT(highlighted(2, false), 100) << "the whole row";
}

TEST_F(ListViewTest, AStateImageShowsBeforeTheCaption) {
  // The list is local and is destroyed before the fixture's view, so the view has to let go of it
  // before the test ends.
  TImageList states(12, 12);
  for (TColor color : {clRed, clBlue, clLime}) {
    TBitmap image(12, 12, pf24bit);
    image.Canvas().Brush().SetColor(color);
    image.Canvas().FillRect(Rect(0, 0, 12, 12));
    states.Add(image, nullptr);
  }
  view->SetStateImages(&states);
  // Index 2 counts from zero and picks the third image, lime. Its full 12 by 12 square, 144
  // pixels, must show in row 1 and none of it in row 0.
  view->Items().Item(1)->SetStateIndex(2);
  EXPECT_EQ(CountPixels(*Grab(*view)->Handle(), RowRect(1), clLime), 12 * 12);
  EXPECT_EQ(CountPixels(*Grab(*view)->Handle(), RowRect(0), clLime), 0);
  // The protocol keeps the state image index in bits 12 to 15 of the item state, so index 2 reads
  // back as 2 << 12, or 8192.
  EXPECT_EQ(SendMessage(view->Handle(), LVM_GETITEMSTATE, 1, LVIS_STATEIMAGEMASK), 2 << 12);
  view->SetStateImages(nullptr);
  EXPECT_EQ(CountPixels(*Grab(*view)->Handle(), RowRect(1), clLime), 0);
}

TEST_F(ListViewTest, ReadOnlyDecidesWhetherTheUserEditsACaption) {
  // F2 opens the caption editor, End moves behind the existing text so that typing appends instead
  // of replacing, and Enter commits. When read-only, the same keys must leave the caption alone.
  const auto editFirst = [&](const std::string& typed) {
    view->SetFocus();
    view->SetItemIndex(0);
    Press(view->Handle(), VK_F2);
    Press(view->Handle(), VK_END);
    Type(view->Handle(), typed);
    Press(view->Handle(), VK_RETURN);
  };
  view->SetReadOnly(true);
  editFirst("x");
  EXPECT_EQ(view->Items().Item(0)->Caption(), "gamma");
  view->SetReadOnly(false);
  editFirst("s");
  EXPECT_EQ(view->Items().Item(0)->Caption(), "gammas");
  EXPECT_EQ(view->Items().Item(0)->SubItems().Strings(0), "gsize");
  // Just the second round opened an editor, so one end of editing is reported, not two.
  EXPECT_EQ(CountOf(WM_NOTIFY, LVN_ENDLABELEDIT, view->Handle()), 1u);
}

// Chosen while its form is hidden, the view makes no window and reports as
// the window would; the window made later shows the choice, reporting nothing.
TEST(HiddenListViewTest, TheChoiceWaitsForTheWindow) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 200);
  // The form owns the view and deletes it, so the test doesn't.
  auto* view = new TListView(&form);
  view->SetParent(&form);
  view->Columns().Add()->SetCaption("Name");
  for (const char* name : {"gamma", "alpha", "beta"}) view->Items().Add()->SetCaption(name);
  std::vector<std::pair<std::string, bool>> selections;
  view->OnSelectItem = [&](TObject*, TListItem* item, bool selected) { selections.push_back({item->Caption(), selected}); };
  view->SetItemIndex(0);
  // Selecting through the item replaces the earlier choice just as the index does, with gamma's
  // loss reported before beta's gain.
  view->Items().Item(2)->SetSelected(true);
  EXPECT_EQ(selections, (std::vector<std::pair<std::string, bool>>{{"gamma", true}, {"gamma", false}, {"beta", true}}));
  EXPECT_EQ(view->ItemIndex(), 2);
  EXPECT_TRUE(view->Items().Item(2)->Selected());
  EXPECT_FALSE(view->Items().Item(0)->Selected());
  // Confirms that the calls above worked without a window. Asking the view for its handle earlier
  // would defeat the test.
  EXPECT_FALSE(form.HandleAllocated());

  // Empties the log, so that anything found in it afterwards came from making the window.
  selections.clear();
  form.Show();
  ProcessEverything();
  EXPECT_EQ(SendMessage(view->Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
  EXPECT_TRUE(selections.empty()) << "the window took the choice silently";
  view->SetReadOnly(false);
  EXPECT_EQ(view->ItemIndex(), 2) << "kept while the window was made again";

  form.Hide();
  // Takes the window away again, so the deletion below has to correct the stored choice without a
  // window's help. Index 2 is then past the end, and no neighbour is chosen in its place.
  form.DestroyHandle();
  view->Items().Delete(2);
  EXPECT_EQ(view->ItemIndex(), -1) << "the chosen item went";
}

}  // namespace
