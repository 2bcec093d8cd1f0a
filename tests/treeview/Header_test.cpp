// The header and its columns: widths, positions, the main, sort and
// auto-size column, spring columns and splitters, on the workspace's
// three-column configuration.

#include <memory>
#include <random>

#include <gtest/gtest.h>

#include "runtime/PublishedProperties.h"
#include "tests/toolkit/Pixels.h"
#include "tests/treeview/TreeTestSupport.h"
#include "toolkit/controls/Form.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "treeview/DTColors.h"
#include "toolkit/controls/Screen.h"
#include "toolkit/gdi/ImageList.h"
#include "toolkit/win/Cursor.h"
#include "toolkit/win/Input.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/Messages.h"
#include "toolkit/win/Paint.h"
#include "toolkit/win/Window.h"
#include "treeview/DTDragImage.h"
#include "treeview/DTHeader.h"
#include "treeview/DataTreeError.h"
#include "treeview/TreeImages.h"

namespace {

// A fixture with a real window: a form, a tree 500 wide on it, and columns of 96, 192 and 96
// pixels, so they span 0..96, 96..288 and 288..384. The literal x values in the tests rest on
// these spans. The mouse and paint fixtures below build on it, adding recorders for header events
// and a bitmap to paint into; most changes end in CheckTree, which looks over the tree as a whole.
class HeaderTest : public testing::Test {
protected:
  HeaderTest() : form(nullptr) {
    tree.SetParent(&form);
    tree.SetBounds(0, 0, 500, 200);
    // The window has to exist before the tests ask for client sizes, send messages or read pixels.
    tree.HandleNeeded();
    // The workspace's variable list.
    for (const char* text : {" Name ", " Value ", " Type "}) {
      TDataTreeColumn& column = columns.AddColumn();
      column.SetText(text);
      // The minimum goes in before the widths below, which all lie above 64 and so are kept as
      // given.
      column.SetMinWidth(64);
    }
    columns.ColumnAt(0).SetWidth(96);
    columns.ColumnAt(1).SetWidth(192);
    columns.ColumnAt(2).SetWidth(96);
    header.SetHeight(20);
    // SetOptions replaces the whole set. Auto-resize, auto-spring, images, owner drawing,
    // double-click resizing and restricted dragging therefore stay off until a test adds them to
    // header.Options().
    header.SetOptions({hoColumnResize, hoDrag, hoHotTrack, hoShowSortGlyphs, hoVisible});
    // Hooked up after the widths are set, so the resizes of the setup itself are not recorded.
    tree.OnColumnResize = [this](TDTHeader*, TColumnIndex column) { resized.push_back(column); };
  }
  // Takes the tree off the form while both are still whole. The members then go in reverse order
  // of declaration, the tree before the form.
  ~HeaderTest() override { tree.SetParent(nullptr); }

  // Joins the given options to those the column has; SetOptions alone would drop the others, such
  // as visibility or resizability.
  void AddOptions(TColumnIndex column, TDTColumnOptions options) {
    columns.ColumnAt(column).SetOptions(columns.ColumnAt(column).Options() + options);
  }

  TForm form;
  TTestTree tree;
  // Both references are bound through the tree, so they must stay declared after it.
  TDTHeader& header = tree.Header();
  TDataTreeColumns& columns = tree.Header().Columns();
  // The columns named by OnColumnResize, in order of arrival. A test that changes widths
  // beforehand clears it before it looks.
  std::vector<TColumnIndex> resized;
};

TEST_F(HeaderTest, WorkspaceColumnsClampAndHitTest) {
  EXPECT_EQ(header.MainColumn(), 0);
  EXPECT_EQ(columns.TotalColumnsWidth(), 384);
  // 30 is raised to the minimum of 64, while the width before the change, 192, is kept as the last
  // width. Column 2 then starts at 96 + 64 = 160 and the total falls to 256.
  columns.ColumnAt(1).SetWidth(30);
  EXPECT_EQ(columns.ColumnAt(1).Width(), 64) << "MinWidth 64 holds";
  EXPECT_EQ(columns.ColumnAt(1).LastWidth(), 192);
  EXPECT_EQ(columns.ColumnAt(2).Left(), 160);
  EXPECT_EQ(resized, std::vector<TColumnIndex>{1});
  // Two different answers: a point left or right of the columns gives ColumnNotFound, a position
  // past the last one gives ColumnNone.
  EXPECT_EQ(columns.ColumnAtPoint(columns.TotalColumnsWidth() + 1, true), ColumnNotFound);
  EXPECT_EQ(columns.ColumnAtPoint(-1, true), ColumnNotFound);
  EXPECT_EQ(columns.ColumnAtPoint(100, true), 1);
  EXPECT_EQ(columns.ColumnAtPosition(columns.Count()), ColumnNone);
  // Starting from -1 shows that both bounds are really written. For ColumnNone they span the whole
  // client width instead of one column.
  int left = -1;
  int right = -1;
  columns.ColumnHorzExtent(ColumnNone, left, right);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, tree.ClientWidth());
  columns.ColumnAt(0).SetMargin(-3);
  EXPECT_EQ(columns.ColumnAt(0).Margin(), 4) << "a negative margin is the default";
  CheckTree(tree);
}

TEST_F(HeaderTest, AutoResizeColumnTakesTheRestAndOnlyRecordsItsWidth) {
  // The column is named before the option is turned on, so turning it on already fits column 1 to
  // the space the two others leave.
  header.SetAutoSizeIndex(1);
  header.SetOptions(header.Options() + TDTHeaderOptions{hoAutoResize});
  const int rest = tree.ClientWidth() - 96 - 96;
  EXPECT_EQ(columns.ColumnAt(1).Width(), rest);
  // A width set by hand on the auto-size column gives way to the rule at once, and the 100 does
  // not appear as the last width either.
  columns.ColumnAt(1).SetWidth(100);
  EXPECT_EQ(columns.ColumnAt(1).Width(), rest) << "the auto-size rule keeps its width";
  EXPECT_EQ(columns.ColumnAt(1).LastWidth(), rest);
  // Column 0 grows from 96 to 120, and the 24 pixels come off column 1 so that the columns still
  // fill the client area.
  columns.ColumnAt(0).SetWidth(120);
  EXPECT_EQ(columns.ColumnAt(1).Width(), rest - 24) << "a neighbour's growth is taken from it";
  CheckTree(tree);
}

TEST_F(HeaderTest, SpringColumnsShareWideningsAndKeepTheRest) {
  header.SetOptions(header.Options() + TDTHeaderOptions{hoAutoSpring});
  AddOptions(0, {coAutoSpring});
  AddOptions(2, {coAutoSpring});
  // The window grows by 10 and two spring columns share it: 5 each, 96 + 5 = 101. Column 1 lacks
  // coAutoSpring and takes no part.
  tree.SetBounds(0, 0, 510, 200);
  EXPECT_EQ(columns.ColumnAt(0).Width(), 101) << "resizing the window spreads the change";
  EXPECT_EQ(columns.ColumnAt(2).Width(), 101);
  // 3 more pixels are 1.5 for each spring column. The whole pixel goes into the width, 101 + 1 =
  // 102, and the half is kept in SpringRest for the next change, so that small steps are not lost.
  tree.SetBounds(0, 0, 513, 200);
  EXPECT_EQ(columns.ColumnAt(0).Width(), 102);
  EXPECT_EQ(columns.ColumnAt(2).Width(), 102);
  EXPECT_FLOAT_EQ(columns.ColumnAt(0).SpringRest(), 0.5f);
  EXPECT_FLOAT_EQ(columns.ColumnAt(2).SpringRest(), 0.5f);
  tree.SetBounds(0, 0, 508, 200);
  EXPECT_EQ(columns.ColumnAt(0).Width(), 99) << "2.5 + 0.5 shrinks by 3";
  EXPECT_EQ(columns.ColumnAt(1).Width(), 192) << "not a spring column";
  CheckTree(tree);
}

TEST(HeaderSpringTest, TheFirstWidthIsOnlyRecorded) {
  TTestTree tree;
  tree.SetBounds(0, 0, 300, 100);
  TDTHeader& header = tree.Header();
  header.SetOptions({hoAutoSpring});
  TDataTreeColumn& column = header.Columns().AddColumn();
  column.SetOptions(column.Options() + TDTColumnOptions{coAutoSpring});
  // No earlier width is known at the first call, so there is no difference to spread and the
  // column stays at 50. The call records 300 as the width to compare with.
  header.SpreadSpringDelta();
  EXPECT_EQ(column.Width(), 50);
  // 310 - 300 = 10, and the single spring column takes it whole: 50 + 10 = 60.
  tree.SetBounds(0, 0, 310, 100);
  header.SpreadSpringDelta();
  EXPECT_EQ(column.Width(), 60);
}

TEST_F(HeaderTest, MovedColumnsTakeTheirNeighboursFixedState) {
  AddOptions(0, {coFixed});
  // The arguments are a column index and a position. Column 2 lands in front of fixed column 0 and
  // becomes fixed too, which keeps the fixed columns together at the front.
  columns.SetColumnPosition(2, 0);
  EXPECT_TRUE(columns.ColumnAt(2).Options().Contains(coFixed)) << "dropped before a fixed column";
  // PositionToIndex lists column indices by position: column 2 comes first, then 0, then 1. The
  // indices themselves do not change when a column moves.
  EXPECT_EQ(columns.PositionToIndex(), (std::vector<TColumnIndex>{2, 0, 1}));
  // The order becomes 2, 1, 0. Column 0 now stands behind column 1, which scrolls, and loses its
  // fixed state for the same reason.
  columns.SetColumnPosition(0, 2);
  EXPECT_FALSE(columns.ColumnAt(0).Options().Contains(coFixed)) << "dropped behind a scrolled column";
  columns.SetColumnPosition(1, 99);
  EXPECT_EQ(columns.ColumnAt(1).Position(), 2) << "clamped to the last position";
  CheckTree(tree);
}

TEST_F(HeaderTest, AnimatedResizeToTheSameWidthDoesNothing) {
  // The first call asks for the width the column has. The second asks for 10, is held at the
  // minimum of 64 and leaves 192 as the last width.
  columns.ResizeAnimated(1, 192);
  columns.ResizeAnimated(1, 10);
  EXPECT_EQ(columns.ColumnAt(1).Width(), 64);
  EXPECT_EQ(columns.ColumnAt(1).LastWidth(), 192);
  resized.clear();
  // Had the setter run here, 64 would have replaced 192 as the last width, and
  // RestorePreviousWidth below would have nothing to go back to.
  columns.ResizeAnimated(1, 64);
  EXPECT_TRUE(resized.empty());
  EXPECT_EQ(columns.ColumnAt(1).LastWidth(), 192) << "the width setter was not called";
  columns.ColumnAt(1).RestorePreviousWidth();
  EXPECT_EQ(columns.ColumnAt(1).Width(), 192);
}

// The animation slides what lies right of the column in 32 steps of the
// width change div 32, on the window's own surface, then sets the width.
TEST_F(HeaderTest, AnimatedResizeSlidesTheRestInThirtyTwoSteps) {
  // Paints the whole frame, header included, so the window's surface holds a finished header
  // before its pixels are read.
  tree.Perform(WM_NCPAINT, 1, 0);
  const TRect strip = header.HeaderRect();
  // The left edge of column 2 on the window's surface: what lies from here on is what has to
  // slide.
  const int edge = strip.Left + 96 + 192;
  // The header lies in the frame, outside the client area, so the pixels are read through the DC
  // of the whole window.
  const HDC dc = GetWindowDC(tree.Handle());
  std::vector<TColor> before;
  for (int x = edge; x < edge + 40; ++x) before.push_back(GetPixel(dc, x, strip.Top + 8));
  // The 40 sampled pixels must not be of one colour, or the comparison after the slide would hold
  // even if nothing had moved.
  ASSERT_NE(std::count(before.begin(), before.end(), before.front()), 40) << "the cell's edge and caption";
  int waits = 0;
  // Takes the pause after each step, so the steps can be counted. A pause is asked for as one
  // millisecond.
  tree.AnimationWait = [&](unsigned milliseconds) {
    EXPECT_EQ(milliseconds, 1u);
    ++waits;
  };
  resized.clear();
  // 64 pixels wider gives 64 / 32 = 2 pixels a step, and 32 steps cover exactly 64. A change that
  // 32 does not divide would leave a remainder for the final width setting.
  columns.ResizeAnimated(1, 192 + 64);
  EXPECT_EQ(waits, 32);
  EXPECT_EQ(resized, std::vector<TColumnIndex>{1}) << "the width setter ends it";
  std::vector<TColor> after;
  // The same 40 pixels are looked for 64 further right, at the same height.
  for (int x = edge + 64; x < edge + 104; ++x) after.push_back(GetPixel(dc, x, strip.Top + 8));
  EXPECT_EQ(after, before) << "the Type cell moved 64 pixels right";
  ReleaseDC(tree.Handle(), dc);
}

TEST_F(HeaderTest, SortColumnIsClampedAndSortsOnlyUnderAutoSort) {
  // Past the end is clamped to the last column, 5 to 2, while a negative index means no sort
  // column at all.
  header.SetSortColumn(5);
  EXPECT_EQ(header.SortColumn(), 2);
  header.SetSortColumn(-7);
  EXPECT_EQ(header.SortColumn(), ColumnNone);
  // Nodes are needed for the compare handler to be called at all: its call count stands for
  // whether a sort took place.
  tree.SetRootNodeCount(5);
  int compared = 0;
  tree.OnCompareNodes = [&](TBaseDataTree*, PDataNode node1, PDataNode node2, TColumnIndex, int& result) {
    ++compared;
    result = static_cast<int>(node1->Index) - static_cast<int>(node2->Index);
  };
  // Without toAutoSort the column and the direction are merely stored, and the compare count stays
  // at 0.
  header.SetSortColumn(0);
  header.SetSortDirection(sdDescending);
  EXPECT_EQ(compared, 0);
  Include(tree, toAutoSort);
  header.SetSortDirection(sdAscending);
  EXPECT_GT(compared, 0);
  compared = 0;
  // The count starts again from 0, so what is seen here comes from the change of column and not
  // from the change of direction before it.
  header.SetSortColumn(1);
  EXPECT_GT(compared, 0);
  CheckTree(tree);
}

TEST_F(HeaderTest, DeletingColumnsRenumbersTheNamedColumns) {
  // Main, sort, auto-size and hover index are set on both sides of the column to be deleted, so
  // that one run covers the index that vanishes and the index that shifts down.
  header.SetMainColumn(1);
  header.SetSortColumn(2);
  header.SetAutoSizeIndex(1);
  columns.HoverIndex = 2;
  // The order is now 1, 2, 0. Without column 1 it is 2, 0, and as indices above 1 drop by one, 1,
  // 0.
  columns.SetColumnPosition(0, 2);
  columns.DeleteColumn(1);
  // The replacement goes by index and not by position: column 0 stands last here and still becomes
  // the main column.
  EXPECT_EQ(header.MainColumn(), 0) << "the first other column, renumbered";
  EXPECT_EQ(header.SortColumn(), 1);
  // The auto-size column gets no replacement, unlike the main column, since no other column was
  // chosen to take up the rest.
  EXPECT_EQ(header.AutoSizeIndex(), ColumnNone);
  EXPECT_EQ(columns.HoverIndex, 1);
  EXPECT_EQ(columns.ColumnAt(1).Text(), " Type ");
  EXPECT_EQ(columns.PositionToIndex(), (std::vector<TColumnIndex>{1, 0}));
  CheckTree(tree);
  // With the last column gone, the main and sort columns fall back to ColumnNone instead of
  // pointing at index 0.
  columns.DeleteColumn(1);
  columns.DeleteColumn(0);
  EXPECT_EQ(header.MainColumn(), ColumnNone);
  EXPECT_EQ(header.SortColumn(), ColumnNone);
  CheckTree(tree);
}

TEST_F(HeaderTest, MainColumnIsClampedAndCarriesTheFocus) {
  // 7 is clamped to the last column, 2, and below a negative index is clamped to 0. With columns
  // present there is always a main column, unlike the sort column, where a negative index clears
  // it.
  header.SetMainColumn(7);
  EXPECT_EQ(header.MainColumn(), 2);
  EXPECT_EQ(tree.FocusedColumn(), 2) << "without toExtendedFocus the focus follows";
  // With toExtendedFocus the focused column is the user's own choice, so a new main column leaves
  // it at 2.
  Include(tree, toExtendedFocus);
  header.SetMainColumn(-3);
  EXPECT_EQ(header.MainColumn(), 0);
  EXPECT_EQ(tree.FocusedColumn(), 2);
}

TEST_F(HeaderTest, ReadingDirectionOrdersAndLoadedPositionsApply) {
  // true orders the columns for right-to-left reading, last index first; false restores the order
  // of the indices.
  columns.ResetPositions(true);
  EXPECT_EQ(columns.PositionToIndex(), (std::vector<TColumnIndex>{2, 1, 0}));
  CheckTree(tree);
  columns.ResetPositions(false);
  EXPECT_EQ(columns.PositionToIndex(), (std::vector<TColumnIndex>{0, 1, 2}));
  // Between BeginLoading and Loaded the values arrive one by one, as from a stored form, and may
  // not fit together yet. Loaded brings them in order, here to 2, 1, 0, and clamps the main column
  // 9 to 2.
  tree.BeginLoading();
  columns.ColumnAt(0).SetPosition(2);
  columns.ColumnAt(2).SetPosition(0);
  header.SetMainColumn(9);
  tree.Loaded();
  EXPECT_EQ(columns.PositionToIndex(), (std::vector<TColumnIndex>{2, 1, 0}));
  EXPECT_EQ(header.MainColumn(), 2) << "clamped after loading";
  CheckTree(tree);
}

TEST_F(HeaderTest, CopiesAreAlike) {
  // Declared before the second tree and so destroyed after it; the tree is also taken off the form
  // at the end, as in the fixture.
  TForm otherForm(nullptr);
  TTestTree other;
  other.SetParent(&otherForm);
  // The source gets an order, a colour and texts that differ from a fresh header's, so that
  // equality cannot come from default values.
  columns.SetColumnPosition(2, 0);
  columns.ColumnAt(1).SetColor(clRed);
  other.Header().Assign(header);
  EXPECT_TRUE(other.Header().Columns().SameAs(columns));
  EXPECT_EQ(other.Header().Height(), 20);
  EXPECT_EQ(other.Header().Options(), header.Options());
  // A change to the copy must not reach the source: if both shared their columns, they would still
  // be alike here.
  other.Header().Columns().ColumnAt(0).SetText("x");
  EXPECT_FALSE(other.Header().Columns().SameAs(columns));
  CheckTree(other);
  other.SetParent(nullptr);
}

TEST_F(HeaderTest, SplitterZonesRunFromTwoInsideToFourBeyondTheEdge) {
  const int edge = 96;
  // Column 0 ends at 96, so the zone is 94..100. The loop runs two pixels past it on either side,
  // to catch a zone that is too wide as well as one too narrow.
  for (int x = edge - 4; x <= edge + 6; ++x) {
    const bool inZone = x >= edge - 2 && x <= edge + 4;
    EXPECT_EQ(header.SplitterAtPoint(x), inZone) << "at " << x;
    if (inZone) {
      // SplitterAtPoint does more than answer: on a hit it records the column in TrackIndex and
      // that column's fixed edge in TrackPos, which the resizing by mouse works from.
      EXPECT_EQ(columns.TrackIndex, 0);
      EXPECT_EQ(header.TrackPos(), 0);
    }
  }
  // The minimum has to go first, or a width of 3 would be held at 64.
  columns.ColumnAt(1).SetMinWidth(0);
  columns.ColumnAt(1).SetWidth(3);
  // Column 1 now spans 96..99, so its zone is 97..103 and overlaps column 0's 94..100. The point
  // 97 lies in both.
  EXPECT_TRUE(header.SplitterAtPoint(edge + 1));
  EXPECT_EQ(columns.TrackIndex, 1) << "overlapping zones: the right column wins";
  columns.ColumnAt(1).SetOptions(columns.ColumnAt(1).Options() - TDTColumnOptions{coResizable});
  // The right column still decides when it may not be resized: the search does not fall back to
  // column 0, though 97 is in its zone, and TrackIndex is cleared.
  EXPECT_FALSE(header.SplitterAtPoint(edge + 1));
  EXPECT_EQ(columns.TrackIndex, ColumnNone);
}

// Right to left the columns end at the client's right edge and each
// column's splitter is its left edge, reachable from four outside to two inside.
TEST_F(HeaderTest, SplitterZonesMirrorRightToLeft) {
  tree.SetBiDiMode(bdRightToLeft);
  // The left edge of column 0, which is its splitter here. Its right edge, edge + 96, is the
  // splitter of column 1.
  const int edge = tree.ClientWidth() - columns.TotalColumnsWidth();
  for (int x = edge - 6; x <= edge + 4; ++x) {
    const bool inZone = x >= edge - 4 && x <= edge + 2;
    EXPECT_EQ(header.SplitterAtPoint(x), inZone) << "at " << x;
    if (inZone) {
      EXPECT_EQ(columns.TrackIndex, 0);
      EXPECT_EQ(header.TrackPos(), edge + 96) << "the fixed edge is the right one";
    }
  }
  EXPECT_TRUE(header.SplitterAtPoint(edge + 96));
  EXPECT_EQ(columns.TrackIndex, 1);
}

TEST_F(HeaderTest, AutoBidiOrderingFollowsTheReadingDirection) {
  tree.SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(columns.PositionToIndex(), (std::vector<TColumnIndex>{0, 1, 2})) << "only with toAutoBidiColumnOrdering";
  tree.SetBiDiMode(bdLeftToRight);
  // Turned on while the direction is left to right, so the next switch is a real change and brings
  // the new order.
  Include(tree, toAutoBidiColumnOrdering);
  tree.SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(columns.PositionToIndex(), (std::vector<TColumnIndex>{2, 1, 0}));
  tree.SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(columns.PositionToIndex(), (std::vector<TColumnIndex>{0, 1, 2}));
  CheckTree(tree);
}

TEST_F(HeaderTest, TheHeaderFontFollowsTheTreeOnlyWithParentFont) {
  header.Font().SetSize(8);
  // The header has its own size and parent font is off, so the tree's 12 does not reach it.
  tree.Font().SetSize(12);
  EXPECT_EQ(header.Font().Size(), 8);
  // Taking the parent's font works at once, and later changes of the tree's font follow by
  // themselves.
  header.SetParentFont(true);
  EXPECT_EQ(header.Font().Size(), 12);
  tree.Font().SetName("DejaVu Sans");
  EXPECT_EQ(header.Font().Name(), "DejaVu Sans") << "a change of the tree's font reaches the header";
  TFont own;
  own.SetSize(9);
  // A font given directly ends the link to the tree's font, so the 14 set below leaves the header
  // at 9.
  header.SetFont(own);
  EXPECT_FALSE(header.ParentFont());
  tree.Font().SetSize(14);
  EXPECT_EQ(header.Font().Size(), 9);
  Include(tree, toAutoChangeScale);
  tree.ChangeScale(120, 96);
  EXPECT_EQ(header.Font().Size(), 11) << "9 x 120 / 96 = 11.25";
  EXPECT_EQ(tree.DefaultNodeHeight(), 23u);
  TTestTree other;
  // Assign carries the scaled font over to another tree as well.
  other.Header().Assign(header);
  EXPECT_EQ(other.Header().Font().Size(), 11);
}

// The header's mouse work, driven by messages as the window system sends them.
class HeaderMouseTest : public HeaderTest {
protected:
  // The handlers only record, so a test can compare what was reported and in which order. The
  // double-click handler also checks that ssDouble is in the shift state.
  HeaderMouseTest() {
    tree.OnHeaderClick = [this](TDTHeader*, TColumnIndex column, TMouseButton, TShiftState, int, int) {
      clicks.push_back(column);
    };
    tree.OnHeaderDblClick = [this](TDTHeader*, TColumnIndex column, TMouseButton, TShiftState shift, int, int) {
      doubleClicks.push_back(column);
      EXPECT_TRUE((shift & ssDouble) != 0);
    };
    tree.OnHeaderDragged = [this](TDTHeader*, TColumnIndex column, int oldPosition) {
      dragged.push_back({column, oldPosition});
    };
    tree.OnHeaderDraggedOut = [this](TDTHeader*, TColumnIndex column, TPoint) { draggedOut.push_back(column); };
  }

  // A header point (y from the header's top) as the screen point of a non-client message.
  LPARAM Screen(int x, int headerY = 5) {
    // The header lies above the client area, so its points have negative client y: 5 from the top
    // of a 20 pixel header is -15. Turned into screen coordinates, that is what a non-client
    // message carries.
    TPoint p = Point(x, headerY - header.Height());
    ClientToScreen(tree.Handle(), p);
    return MAKELPARAM(p.X, p.Y);
  }
  // The same point in client coordinates, for the messages of a captured mouse.
  static LPARAM Client(int x, int headerY = 5) { return MAKELPARAM(x, headerY - 20); }

  // A press arrives as a non-client message with HTBORDER, the hit code the tree gives for its
  // header. Perform runs the handler before it returns, so the state can be checked right after.
  void Press(int x) { tree.Perform(WM_NCLBUTTONDOWN, HTBORDER, Screen(x)); }
  // A release that comes as a non-client message, as after a plain click.
  void ReleaseOutside(int x) { tree.Perform(WM_NCLBUTTONUP, HTBORDER, Screen(x)); }
  // Once a press is followed by a drag, moves and the release come as ordinary client messages,
  // with y still negative over the header.
  void DragTo(int x) { tree.Perform(WM_MOUSEMOVE, 0, Client(x)); }
  void Release(int x) { tree.Perform(WM_LBUTTONUP, 0, Client(x)); }
  std::vector<TColumnIndex> Order() const { return columns.PositionToIndex(); }

  // One report of OnHeaderDragged. The defaulted comparison lets whole vectors of reports be
  // compared.
  struct TDragged {
    TColumnIndex Column;
    int OldPosition;
    bool operator==(const TDragged&) const = default;
  };
  std::vector<TColumnIndex> clicks;
  std::vector<TColumnIndex> doubleClicks;
  std::vector<TDragged> dragged;
  std::vector<TColumnIndex> draggedOut;
};

TEST_F(HeaderMouseTest, TheHeaderLiesAboveTheClientArea) {
  TRect window;
  GetWindowRect(tree.Handle(), window);
  TPoint origin = Point(0, 0);
  ClientToScreen(tree.Handle(), origin);
  // The frame's thickness is taken at the left side, where there is no header; at the top the
  // header's 20 pixels come on top of it.
  const int border = origin.X - window.Left;
  EXPECT_EQ(origin.Y - window.Top, border + 20) << "the client area starts 20 px below the header top";
  EXPECT_EQ(tree.Perform(WM_NCHITTEST, 0, Screen(150)), HTBORDER);
  // Client row -1 is the last row of the header, row 0 the first of the client area.
  EXPECT_TRUE(header.PointInHeader(Point(150, -1)));
  EXPECT_FALSE(header.PointInHeader(Point(150, 0)));
  header.SetOptions(header.Options() - TDTHeaderOptions{hoVisible});
  // ClientToScreen overwrites its point, so the origin starts again from 0, 0. Without hoVisible
  // the frame is laid out anew, without the 20 pixels.
  ClientToScreen(tree.Handle(), origin = Point(0, 0));
  EXPECT_EQ(origin.Y - window.Top, border) << "a hidden header gives its rows back";
}

TEST_F(HeaderMouseTest, AClickNeedsPressAndReleaseOnOneColumn) {
  Press(150);
  // 150 and 160 both lie in column 1, 300 lies in column 2. The second release reports no click
  // but still clears the header's state.
  ReleaseOutside(160);
  EXPECT_EQ(clicks, std::vector<TColumnIndex>{1});
  Press(150);
  ReleaseOutside(300);
  EXPECT_EQ(clicks, std::vector<TColumnIndex>{1}) << "released over another column";
  EXPECT_TRUE(header.States().Empty());
}

TEST_F(HeaderMouseTest, DropPositionsFollowTheTable) {
  struct TCase {
    TColumnIndex Column;
    int From;
    int DropX;
    std::vector<TColumnIndex> Order;
  };
  // Column 1 spans 96..288 (middle 192), column 2 288..384 (middle 336).
  for (const TCase& drop : {TCase{0, 20, 300, {1, 0, 2}},   // D < T, left of T: T - 1
                            TCase{0, 20, 350, {1, 2, 0}},   // D < T, right of T: T
                            TCase{0, 20, 100, {0, 1, 2}},   // left half of the next column: unchanged
                            TCase{2, 350, 20, {2, 0, 1}},   // D > T, left of T: T
                            TCase{2, 350, 90, {0, 2, 1}}}) {  // D > T, right of T: T + 1
    // Each case starts from the order 0, 1, 2, whatever the one before left behind. In the table D
    // is the position of the dragged column and T that of the column it is dropped on.
    columns.ResetPositions(false);
    dragged.clear();
    Press(drop.From);
    // Three pixels are not yet a drag, so a slightly unsteady click stays a click.
    DragTo(drop.From + 3);
    EXPECT_FALSE(header.States().Contains(hdDragging)) << "within the drag threshold";
    // This move crosses the threshold and starts the drag; the same move once more then makes the
    // header look for its drop target.
    DragTo(drop.DropX);
    EXPECT_TRUE(header.States().Contains(hdDragging));
    DragTo(drop.DropX);
    EXPECT_NE(columns.DropTarget, ColumnNone);
    EXPECT_EQ(columns.DownIndex, ColumnNone);
    // Column 0 dropped at 300: the target is column 2 at position 2, and 300 is left of its middle
    // 336, so the position is 2 - 1 = 1 and the order 1, 0, 2. At 350 it is position 2 and the
    // order 1, 2, 0.
    Release(drop.DropX);
    EXPECT_EQ(Order(), drop.Order) << "column " << drop.Column << " dropped at " << drop.DropX;
    // The event carries the old position and comes even when the order stays as it was, as in the
    // case dropped at 100.
    EXPECT_EQ(dragged, (std::vector<TDragged>{{drop.Column, drop.From == 20 ? 0 : 2}}));
    EXPECT_TRUE(header.States().Empty());
    CheckTree(tree);
  }
  EXPECT_TRUE(clicks.empty()) << "a drag is no click";
}

TEST_F(HeaderMouseTest, DragsCanBeRefusedCancelledOrDroppedOutside) {
  bool allowed = false;
  // The handler answers with the current value of allowed, so one handler serves the refusal and
  // the drags after it.
  tree.OnHeaderDragging = [&](TDTHeader*, TColumnIndex, bool& allow) { allow = allowed; };
  Press(20);
  DragTo(300);
  EXPECT_FALSE(header.States().Contains(hdDragging)) << "refused";
  Release(300);
  allowed = true;
  // Escape and the loss of the focus both end a drag without a drop: the state and the drop target
  // are cleared, and neither of the two drag events comes.
  for (UINT message : {WM_KEYDOWN, WM_KILLFOCUS}) {
    Press(20);
    DragTo(300);
    ASSERT_TRUE(header.States().Contains(hdDragging));
    tree.Perform(message, message == WM_KEYDOWN ? VK_ESCAPE : 0, 0);
    EXPECT_TRUE(header.States().Empty());
    EXPECT_EQ(columns.DropTarget, ColumnNone);
  }
  EXPECT_EQ(Order(), (std::vector<TColumnIndex>{0, 1, 2}));
  EXPECT_TRUE(draggedOut.empty());
  Press(20);
  DragTo(300);
  DragTo(300);
  // Far beyond a window 500 wide: the drop is reported through OnHeaderDraggedOut instead of
  // OnHeaderDragged, and the order is kept.
  Release(5000);
  EXPECT_EQ(draggedOut, std::vector<TColumnIndex>{0});
  EXPECT_EQ(Order(), (std::vector<TColumnIndex>{0, 1, 2}));
  EXPECT_TRUE(dragged.empty());
}

TEST_F(HeaderMouseTest, AHeaderAtWorkKeepsTheCursor) {
  Press(150);
  ASSERT_FALSE(header.States().Empty());
  // The result 1 says the message is dealt with, so the default handling does not change the
  // cursor while the header waits for the release.
  EXPECT_EQ(tree.Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(tree.Handle()), HTBORDER), 1);
  ReleaseOutside(150);
}

TEST_F(HeaderMouseTest, SplittersResizeAndKeepTheWidthOnEscape) {
  // 98 lies in column 0's splitter zone, 94..100, so the press prepares a resize and not a click
  // or a drag.
  Press(98);
  EXPECT_TRUE(header.States().Contains(hdTrackPending));
  DragTo(150);
  EXPECT_EQ(columns.ColumnAt(0).Width(), 96) << "the first move only starts tracking";
  // The width is the distance from the column's fixed edge to the mouse: column 0 starts at 0, so
  // x = 150 makes it 150 wide.
  DragTo(150);
  EXPECT_EQ(columns.ColumnAt(0).Width(), 150);
  DragTo(20);
  EXPECT_EQ(columns.ColumnAt(0).Width(), 64) << "MinWidth holds";
  // Widths apply as the mouse moves, so Escape merely ends the tracking and the 130 reached by
  // then stays.
  DragTo(130);
  tree.Perform(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(columns.ColumnAt(0).Width(), 130);
  EXPECT_TRUE(header.States().Empty());
  EXPECT_TRUE(clicks.empty());
  CheckTree(tree);
}

TEST_F(HeaderMouseTest, RightToLeftSplittersResizeToTheLeft) {
  tree.SetBiDiMode(bdRightToLeft);
  // The left edge of column 1, right after column 0's 96 pixels. The right edge stays put, so a
  // move of 50 to the left adds 50.
  const int splitter = tree.ClientWidth() - columns.TotalColumnsWidth() + 96;
  Press(splitter);
  ASSERT_TRUE(header.States().Contains(hdTrackPending));
  DragTo(splitter - 50);
  DragTo(splitter - 50);
  EXPECT_EQ(columns.ColumnAt(1).Width(), 192 + 50) << "moving the left edge left widens the column";
  Release(splitter - 50);
  CheckTree(tree);
}

TEST_F(HeaderMouseTest, DoubleClicksResizeOnSplittersOnlyWithDblClickResize) {
  // Looks up the splitter first, as a move of the mouse would, so that TrackIndex is set. Without
  // hoDblClickResize it makes no difference, and 96 counts as a point in column 1.
  header.SplitterAtPoint(96);
  tree.Perform(WM_NCLBUTTONDBLCLK, HTBORDER, Screen(96));
  EXPECT_EQ(clicks, std::vector<TColumnIndex>{1}) << "a forced click on the column under the point";
  EXPECT_EQ(doubleClicks, std::vector<TColumnIndex>{1});
  header.SetOptions(header.Options() + TDTHeaderOptions{hoDblClickResize});
  // Column 0 is widened first so that the fitting has something to undo; its splitter is now at
  // 150 and has to be looked up again.
  columns.ColumnAt(0).SetWidth(150);
  header.SplitterAtPoint(150);
  tree.Perform(WM_NCLBUTTONDBLCLK, HTBORDER, Screen(150));
  EXPECT_EQ(columns.ColumnAt(0).Width(), 64) << "fitted to the (empty) content, at least MinWidth";
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(HeaderMouseTest, HoverIsForgottenAfterTheMouseLeft) {
  // Time moves only when the test moves it, so the limit can be met to the millisecond without
  // waiting.
  TFakeClockScope clock;
  tree.Perform(WM_NCMOUSEMOVE, HTBORDER, Screen(100));
  EXPECT_EQ(columns.HoverIndex, 1);
  // The message tells the header of a mouse at 100, but the cursor itself has not moved. It must
  // lie outside the header, since the hover ends because the mouse is found to be gone.
  TPoint cursor;
  GetCursorPos(cursor);
  ScreenToClient(tree.Handle(), cursor);
  ASSERT_FALSE(header.PointInHeader(cursor)) << "the test needs the cursor away from the header";
  // 49 ms are too few, and one more makes 50, at which the check runs and clears the hover index.
  clock.AdvanceAndDispatch(49);
  EXPECT_EQ(columns.HoverIndex, 1);
  clock.AdvanceAndDispatch(1);
  EXPECT_EQ(columns.HoverIndex, ColumnNone);
}

TEST_F(HeaderMouseTest, TheWorkspaceSortsByAClickOnACaption) {
  tree.SetRootNodeCount(4);
  std::map<PDataNode, std::string> names;
  // names.size() is read before the new entry is made, so the first name goes to node 0, the
  // second to node 1, and so on in tree order.
  for (const char* name : {"alpha", "delta", "beta", "gamma"}) names[AllNodes(tree)[names.size()]] = name;
  tree.OnCompareNodes = [&](TBaseDataTree*, PDataNode node1, PDataNode node2, TColumnIndex, int& result) {
    result = names[node1].compare(names[node2]);
  };
  // The workspace's handler: a new column sorts ascending, the sort column toggles.
  tree.OnHeaderClick = [this](TDTHeader* sender, TColumnIndex column, TMouseButton button, TShiftState, int, int) {
    // Stands in for the recording handler, so clicks stays empty here. Other buttons, or a header
    // without a sort column, change nothing.
    if (button != mbLeft || sender->SortColumn() < 0) return;
    if (column == sender->SortColumn())
      sender->SetSortDirection(sender->SortDirection() == sdAscending ? sdDescending : sdAscending);
    else {
      sender->SetSortColumn(column);
      sender->SetSortDirection(sdAscending);
    }
    // toAutoSort is off, so the new column and direction are merely stored until the tree is
    // sorted by this call.
    tree.SortWholeTree(sender->SortColumn(), sender->SortDirection());
  };
  header.SetSortColumn(0);
  tree.SortWholeTree(0, sdAscending);
  auto texts = [&] {
    std::string text;
    for (PDataNode node : AllNodes(tree)) text += names[node] + " ";
    return text;
  };
  EXPECT_EQ(texts(), "alpha beta delta gamma ");
  // 20 lies in column 0, already the sort column, so the click takes the toggling branch and turns
  // the order round.
  Press(20);
  ReleaseOutside(20);
  EXPECT_EQ(header.SortDirection(), sdDescending);
  EXPECT_EQ(texts(), "gamma delta beta alpha ");
}

// The header painted into a bitmap of the window's size, at its place in the frame.
class HeaderPaintTest : public HeaderTest {
protected:
  // A sort column is set so that column 0 shows a sort glyph beside its caption.
  HeaderPaintTest() { header.SetSortColumn(0); }

  // Sizes the bitmap to the whole window, since HeaderRect is in window coordinates, and paints
  // the cells without a horizontal offset. Call it again after a change: the bitmap keeps the old
  // picture until then.
  TCanvas& Paint() {
    target.SetSize(tree.Width(), tree.Height());
    columns.PaintHeaderCells(target.Canvas().Handle(), header.HeaderRect(), 0);
    return target.Canvas();
  }
  // The inside of a header cell, two pixels in from each side, clear of the cell's drawn edge.
  TRect Inset(TColumnIndex column) {
    TRect cell = columns.ColumnAt(column).HeaderCellRect();
    InflateRect(cell, -2, -2);
    return cell;
  }
  // The bounds of the caption's ink (any colour but the face) within an area.
  TRect InkOf(const TRect& area) {
    // Starts inside out, left at the right end and top at the bottom, so the first ink pixel sets
    // all four bounds. An area without ink leaves it that way.
    TRect ink{area.Right, area.Bottom, area.Left, area.Top};
    for (int y = area.Top + 2; y < area.Bottom - 2; ++y)
      for (int x = area.Left + 2; x < area.Right - 2; ++x)
        if (target.Canvas().Pixel(x, y) != ColorToRGB(clBtnFace)) {
          ink.Left = std::min(ink.Left, x);
          ink.Top = std::min(ink.Top, y);
          // Right and bottom are exclusive, as in any TRect, hence the + 1.
          ink.Right = std::max(ink.Right, x + 1);
          ink.Bottom = std::max(ink.Bottom, y + 1);
        }
    return ink;
  }
  // System colours such as clBtnFace are resolved first, because the bitmap holds plain RGB
  // values.
  int CountColor(const TRect& area, TColor color) {
    int count = 0;
    for (int y = area.Top; y < area.Bottom; ++y)
      for (int x = area.Left; x < area.Right; ++x) count += target.Canvas().Pixel(x, y) == ColorToRGB(color);
    return count;
  }

  TBitmap target{1, 1, pf32bit};
};

TEST_F(HeaderPaintTest, TheWorkspaceCaptionAndSortGlyphAreLaidOutByTheMargins) {
  TCanvas& canvas = Paint();
  const TDataTreeColumn& name = columns.ColumnAt(0);
  const TRect inset = Inset(0);
  TPoint image;
  TPoint glyph;
  TRect text;
  name.CalcCellLayout(canvas, inset, false, true, image, glyph, text);
  // From the left: the margin of 4, the caption with 2 extra pixels, a gap of 4, then the glyph,
  // 16 pixels high and centred in the cell.
  EXPECT_EQ(text.Left, inset.Left + 4);
  EXPECT_EQ(glyph.X, text.Left + canvas.TextWidth(" Name ") + 2 + 4);
  EXPECT_EQ(glyph.Y, inset.Top + (inset.Height() - 16) / 2);

  TDataTreeColumn& narrow = columns.ColumnAt(1);
  narrow.SetText("A caption far too long for its column");
  narrow.SetWidth(64);
  const TRect narrowInset = Inset(1);
  narrow.CalcCellLayout(canvas, narrowInset, false, true, image, glyph, text);
  // Counted back from the right end: 4 of margin and 16 of glyph, then a gap of 4, so a caption
  // too long ends 24 pixels before the cell does.
  EXPECT_EQ(glyph.X, narrowInset.Right - 4 - 16) << "pushed back to the right margin";
  EXPECT_EQ(text.Right, glyph.X - 4) << "the caption is cut before the glyph";
}

// A header image beside, above or below the caption, by alignment.
TEST_F(HeaderPaintTest, HeaderImagesTakeTheirPlaceByLayout) {
  TImageList images(16, 16);
  TBitmap red(16, 16, pf32bit);
  red.Canvas().Brush().SetColor(clRed);
  red.Canvas().FillRect(Rect(0, 0, 16, 16));
  // No pixel of the red square has the key colour, so the image is opaque throughout.
  images.AddMasked(red, clFuchsia);
  header.SetImages(&images);
  TDataTreeColumn& name = columns.ColumnAt(0);
  name.SetText("Ab");
  // A cell of fixed size keeps the expected numbers simple: 120 wide with margins of 4 leaves
  // 4..116, and a 16 pixel image centres at x = 52 and y = 12.
  const TRect cell = Rect(0, 0, 120, 40);
  TCanvas& canvas = Paint();
  const int textWidth = canvas.TextWidth("Ab") + 2;
  const int textHeight = canvas.TextHeight("Ab");
  // Image, gap and caption are centred as one block: 16 + 4 + the text height, with what is left
  // of 40 halved above it.
  const int stackTop = (40 - 16 - textHeight - 4) / 2;
  struct TCase {
    TAlignment Alignment;
    TDTHeaderColumnLayout Layout;
    TPoint Image;
    int TextLeft;
    int TextTop;
  };
  const TCase cases[] = {
      {taLeftJustify, blGlyphLeft, Point(4, 12), 4 + 16 + 4, (40 - textHeight) / 2},
      {taLeftJustify, blGlyphRight, Point(4 + textWidth + 4, 12), 4, (40 - textHeight) / 2},
      {taRightJustify, blGlyphLeft, Point(116 - textWidth - 4 - 16, 12), 116 - textWidth, (40 - textHeight) / 2},
      {taCenter, blGlyphTop, Point(52, stackTop), 60 - textWidth / 2, stackTop + 16 + 4},
      {taCenter, blGlyphBottom, Point(52, stackTop + textHeight + 4), 60 - textWidth / 2, stackTop},
  };
  for (const TCase& c : cases) {
    name.SetAlignment(c.Alignment);
    name.SetLayout(c.Layout);
    TPoint image;
    TPoint glyph;
    TRect text;
    // With image and without sort glyph; the layout is computed without painting anything.
    name.CalcCellLayout(canvas, cell, true, false, image, glyph, text);
    EXPECT_EQ(image, c.Image) << "alignment " << c.Alignment << ", layout " << c.Layout;
    EXPECT_EQ(text.Left, c.TextLeft) << "alignment " << c.Alignment << ", layout " << c.Layout;
    EXPECT_EQ(text.Top, c.TextTop) << "alignment " << c.Alignment << ", layout " << c.Layout;
  }
  name.SetAlignment(taLeftJustify);
  name.SetLayout(blGlyphLeft);
  name.SetImageIndex(0);
  Paint();
  EXPECT_EQ(CountColor(Inset(0), clRed), 0) << "only under hoShowImages";
  header.SetOptions(header.Options() + TDTHeaderOptions{hoShowImages});
  Paint();
  // 256 red pixels: the image is drawn whole, neither cut nor covered.
  EXPECT_EQ(CountColor(Inset(0), clRed), 16 * 16);
  columns.DownIndex = 0;
  Paint();
  // The image's first pixel place shows the face again, as the image now begins one pixel further
  // right and down.
  EXPECT_EQ(target.Canvas().Pixel(Inset(0).Left + 4, Inset(0).Top + (Inset(0).Height() - 16) / 2), ColorToRGB(clBtnFace))
      << "pressed, the image moves one pixel right and down";
  columns.DownIndex = ColumnNone;
  // The minimum goes first, or the width would stay at 64. In 30 pixels the 16 of the image and
  // the 16 of the glyph cannot stand side by side.
  name.SetMinWidth(0);
  name.SetWidth(30);
  Paint();
  EXPECT_EQ(CountColor(Inset(0), clRed), 0) << "no room beside the sort glyph: the image gives way";
  // The list is a local that dies before the fixture's tree, so the header lets go of it here.
  header.SetImages(nullptr);
}

TEST_F(HeaderPaintTest, SortGlyphsPointByDirectionAndTheRestShowsTheBackground) {
  const TRect inset = Inset(0);
  TPoint image;
  TPoint glyph;
  TRect text;
  columns.ColumnAt(0).CalcCellLayout(target.Canvas(), inset, false, true, image, glyph, text);
  const TColor shadow = ColorToRGB(clBtnShadow);
  Paint();
  // Five pixels in from the glyph's left, row 9 is inked and row 6 is not when the wide side is
  // below. Turned over, it is the other way round, so two pixels tell the directions apart.
  EXPECT_EQ(target.Canvas().Pixel(glyph.X + 5, glyph.Y + 9), shadow) << "ascending: the wide side below";
  EXPECT_NE(target.Canvas().Pixel(glyph.X + 5, glyph.Y + 6), shadow);
  header.SetSortDirection(sdDescending);
  Paint();
  EXPECT_EQ(target.Canvas().Pixel(glyph.X + 5, glyph.Y + 6), shadow) << "descending: the wide side above";
  EXPECT_NE(target.Canvas().Pixel(glyph.X + 5, glyph.Y + 9), shadow);
  // Hides the fixture's header from here on, which is why it is fetched through the tree.
  const TRect header = tree.Header().HeaderRect();
  const TRect beyond = Rect(header.Left + columns.TotalColumnsWidth() + 1, header.Top, header.Right, header.Bottom);
  EXPECT_EQ(CountColor(beyond, clBtnFace), beyond.Width() * beyond.Height()) << "the background right of the columns";
}

TEST_F(HeaderPaintTest, CaptionsUseTheHeaderFontNotTheTrees) {
  header.Font().SetColor(clRed);
  tree.Font().SetColor(clBlue);
  Paint();
  EXPECT_GT(CountColor(Inset(1), clRed), 0);
  EXPECT_EQ(CountColor(Inset(1), clBlue), 0);
}

TEST_F(HeaderPaintTest, DisabledCaptionsAreEmbossedAndNeverHot) {
  tree.Colors().SetColor(HeaderHotColor, clRed);
  // Stands for the mouse over column 1, without any message.
  columns.HoverIndex = 1;
  Paint();
  EXPECT_GT(CountColor(Inset(1), clRed), 0) << "the hot caption";
  TDataTreeColumn& value = columns.ColumnAt(1);
  // The hover index still names the column, so the missing red shows that the disabled state comes
  // before the hot one.
  value.SetOptions(value.Options() - TDTColumnOptions{coEnabled});
  Paint();
  EXPECT_EQ(CountColor(Inset(1), clRed), 0);
  EXPECT_GT(CountColor(Inset(1), clBtnHighlight), 0) << "embossed";
}

TEST_F(HeaderPaintTest, TheWindowShowsItsHeaderInTheFrame) {
  // Unlike the tests that paint into a bitmap of their own, here the window draws itself, frame
  // included.
  form.SetBounds(0, 0, 600, 300);
  form.Show();
  const CountedPtr<TGdiBitmap> picture = RenderWindow(tree.Handle());
  const TRect strip = header.HeaderRect();
  const TRect beyond = Rect(strip.Left + columns.TotalColumnsWidth() + 1, strip.Top, strip.Right, strip.Bottom);
  EXPECT_EQ(CountPixels(*picture, beyond, ColorToRGB(clBtnFace)), beyond.Width() * beyond.Height());
  EXPECT_GT(CountPixels(*picture, Inset(0), ColorToRGB(clWindowText)), 0) << "the Name caption";
}

// Right to left, the columns end where the header ends: header, rows and hits move together.
TEST_F(HeaderPaintTest, RightToLeftColumnsEndAtTheHeadersRightEnd) {
  tree.SetBiDiMode(bdRightToLeft);
  columns.ColumnAt(0).SetColor(clRed);
  form.SetBounds(0, 0, 600, 300);
  form.Show();
  SetFocus(nullptr);  // the colours alone: a tree with the keys frames its first row
  // The columns take 384 pixels of the strip and what is left lies before them: each column moves
  // right by that much.
  const int offset = header.HeaderRect().Width() - columns.TotalColumnsWidth();
  ASSERT_GT(offset, 0);
  EXPECT_EQ(tree.RightToLeftOffset(), offset);
  int left = 0;
  int right = 0;
  columns.ColumnHorzExtent(0, left, right);
  EXPECT_EQ(left, offset);
  columns.ColumnHorzExtent(2, left, right);
  EXPECT_EQ(right, tree.ClientWidth());
  EXPECT_EQ(columns.ColumnAtPoint(offset - 1, true), ColumnNotFound);
  EXPECT_EQ(columns.ColumnAtPoint(offset, true), 0);

  const CountedPtr<TGdiBitmap> picture = RenderWindow(tree.Handle());
  const TRect strip = header.HeaderRect();
  const TRect before = Rect(strip.Left, strip.Top, strip.Left + offset - 1, strip.Bottom);
  EXPECT_EQ(CountPixels(*picture, before, ColorToRGB(clBtnFace)), before.Width() * before.Height())
      << "only the background left of the columns";
  TRect caption = Inset(0);
  // HeaderCellRect counts from the left end of the strip even right to left, so the caption has to
  // be looked for further right by the offset.
  OffsetRect(caption, offset, 0);
  EXPECT_GT(CountPixels(*picture, caption, ColorToRGB(clWindowText)), 0) << "the Name caption, moved";
  const int clientTop = strip.Bottom;
  // 90 of the column's 96 pixels and two rows below the top, to stay clear of the lines at its
  // edges.
  const TRect nameColumn = Rect(strip.Left + offset, clientTop + 2, strip.Left + offset + 90, clientTop + 40);
  EXPECT_EQ(CountPixels(*picture, nameColumn, ColorToRGB(clRed)), nameColumn.Width() * nameColumn.Height());
  const TRect leftOfColumns = Rect(strip.Left, clientTop + 2, strip.Left + offset - 1, clientTop + 40);
  EXPECT_EQ(CountPixels(*picture, leftOfColumns, ColorToRGB(clRed)), 0);
  // Enough rows for a vertical scroll bar, which narrows the client area; the last column must end
  // at the new width.
  tree.SetRootNodeCount(50);
  columns.ColumnHorzExtent(2, left, right);
  EXPECT_EQ(right, tree.ClientWidth()) << "beside the vertical scroll bar too";
}

TEST_F(HeaderTest, AResizedColumnRepaintsWhatMoves) {
  auto resizeAndTakeUpdate = [&](int width) {
    // Drops what still waits to be painted, so the update rectangle comes from the change of width
    // alone.
    ValidateRect(tree.Handle(), nullptr);
    columns.ColumnAt(1).SetWidth(width);
    TRect update;
    GetUpdateRect(tree.Handle(), &update, false);
    return update;
  };
  TRect update = resizeAndTakeUpdate(150);
  EXPECT_EQ(update.Left, 96) << "from the column's left edge";
  EXPECT_EQ(update.Right, tree.ClientWidth());
  // The right edge is the fixed one now: column 0 moves along with column 1's left edge, so the
  // area reaches from 0 to column 1's right edge.
  tree.SetBiDiMode(bdRightToLeft);
  update = resizeAndTakeUpdate(170);
  int left = 0;
  int right = 0;
  columns.ColumnHorzExtent(1, left, right);
  EXPECT_EQ(update.Left, 0) << "right to left, the columns before it move";
  EXPECT_EQ(update.Right, right);
}

TEST_F(HeaderPaintTest, FixedColumnsStayWhileTheRestScrolls) {
  AddOptions(0, {coFixed});
  columns.ColumnAt(0).SetColor(clRed);
  columns.ColumnAt(1).SetColor(clBlue);
  // Wider than the window, so there is something to scroll.
  columns.ColumnAt(1).SetWidth(700);
  form.SetBounds(0, 0, 600, 300);
  form.Show();
  SetFocus(nullptr);  // the colours alone: a tree with the keys frames its first row
  // Scrolled by 100, column 1 begins at 96 - 100 = -4 and reaches under column 0. The red area
  // must stay whole, so the fixed column wins over the scrolled one.
  tree.SetHorzOffset(-100);
  ASSERT_EQ(tree.EffectiveOffsetX(), 100);
  const CountedPtr<TGdiBitmap> picture = RenderWindow(tree.Handle());
  const TRect strip = header.HeaderRect();
  const TRect fixed = Rect(strip.Left, strip.Bottom + 2, strip.Left + 90, strip.Bottom + 40);
  EXPECT_EQ(CountPixels(*picture, fixed, ColorToRGB(clRed)), fixed.Width() * fixed.Height());
  const TRect scrolled = Rect(strip.Left + 100, strip.Bottom + 2, strip.Left + 300, strip.Bottom + 40);
  EXPECT_EQ(CountPixels(*picture, scrolled, ColorToRGB(clBlue)), scrolled.Width() * scrolled.Height());
}

TEST(TreeImagesTest, TheUtilityStripHoldsTheHeaderGlyphs) {
  TImageList images;
  LoadImageStrip(images, "DTREE_UTILITIES", true);
  ASSERT_EQ(images.Count(), UtilityImageCount);
  ASSERT_EQ(images.Width(), 16);
  TBitmap target(16, 16, pf32bit);
  TCanvas& canvas = target.Canvas();
  // Each image is drawn on fresh white, so a pixel that is still white was left alone by the
  // image.
  auto draw = [&](int image) {
    canvas.Brush().SetColor(clWhite);
    canvas.FillRect(Rect(0, 0, 16, 16));
    images.Draw(canvas, 0, 0, image);
  };
  const TColor shadow = ColorToRGB(clBtnShadow);
  draw(UtilitySortAscending);
  EXPECT_EQ(canvas.Pixel(8, 9), shadow) << "grey drawn in the button shadow";
  EXPECT_EQ(canvas.Pixel(1, 1), clWhite) << "the key is transparent";
  draw(UtilityDropLeft);
  EXPECT_EQ(canvas.Pixel(4, 8), clNavy);
  EXPECT_EQ(canvas.Pixel(13, 8), clWhite) << "the left mark leans left";
  draw(UtilityDropRight);
  EXPECT_EQ(canvas.Pixel(13, 8), clNavy);
  // A name without a resource throws instead of leaving an empty list to be drawn from later.
  EXPECT_THROW(LoadImageStrip(images, "DTREE_NOTHING", true), EDataTreeError);
}

TEST_F(HeaderMouseTest, TheSplitCursorIsOurOwnPicture) {
  // The qualifier is needed: the fixture's own Screen, which makes screen points, hides the global
  // one.
  const HCURSOR split = ::Screen().Cursors(crHeaderSplit);
  const TCursorPicture* picture = CursorPicture(split);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->HotSpot, Point(16, 16));
  // The picture is 32 pixels wide, stored row by row: this is row 16, column 14, two pixels left
  // of the hot spot.
  EXPECT_EQ(picture->Pixels[16 * 32 + 14], 0xFF000000u) << "black bars";
  EXPECT_EQ(picture->Pixels[0], 0u) << "transparent around them";
  const LPARAM point = Screen(97);
  // WM_SETCURSOR carries no position, so the cursor itself has to stand over the splitter first;
  // 97 lies in the zone 94..100.
  InjectMouseMove(Point(GET_X_LPARAM(point), GET_Y_LPARAM(point)), {});
  tree.Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(tree.Handle()), HTBORDER);
  EXPECT_EQ(GetCursor(), split) << "over the Name column's splitter";
}

TEST_F(HeaderPaintTest, XPCellsFillAndLineByState) {
  TCanvas& canvas = target.Canvas();
  // The cells are drawn on their own, so the bitmap is sized by hand and Paint is not used. The
  // three 60 by 20 cells follow one another in the same place, each covering the last.
  target.SetSize(60, 20);
  const TRect cell = Rect(0, 0, 60, 20);
  columns.DrawXPCell(canvas, cell, false, false, true);
  EXPECT_EQ(canvas.Pixel(10, 5), RGB(235, 234, 219));
  EXPECT_EQ(canvas.Pixel(58, 3), RGB(199, 197, 178)) << "splitter";
  EXPECT_EQ(canvas.Pixel(59, 14), RGB(255, 255, 255));
  EXPECT_EQ(canvas.Pixel(58, 15), RGB(235, 234, 219)) << "the splitter ends 5 above the bottom";
  // The three lowest rows, 17 to 19, darken step by step.
  EXPECT_EQ(canvas.Pixel(10, 17), RGB(224, 222, 207));
  EXPECT_EQ(canvas.Pixel(10, 18), RGB(213, 210, 195));
  EXPECT_EQ(canvas.Pixel(10, 19), RGB(203, 199, 184));
  columns.DrawXPCell(canvas, cell, true, false, true);
  EXPECT_EQ(canvas.Pixel(10, 5), RGB(250, 248, 243));
  EXPECT_EQ(canvas.Pixel(58, 5), RGB(250, 248, 243)) << "no splitter on a hot cell";
  EXPECT_EQ(canvas.Pixel(10, 18), RGB(248, 179, 48)) << "the hot bar's middle row";
  EXPECT_EQ(canvas.Pixel(40, 17), RGB(255, 199, 60)) << "the bar runs along the whole cell";
  EXPECT_EQ(canvas.Pixel(58, 19), RGB(229, 151, 0));
  EXPECT_EQ(canvas.Pixel(59, 19), RGB(250, 248, 243)) << "its ends are rounded off";
  EXPECT_EQ(canvas.Pixel(10, 16), RGB(250, 248, 243)) << "three rows high";
  columns.DrawXPCell(canvas, Rect(0, 0, 20, 20), true, false, true);
  EXPECT_EQ(canvas.Pixel(1, 18), RGB(248, 179, 48)) << "a narrow cell has the bar too";
  EXPECT_EQ(canvas.Pixel(19, 18), RGB(248, 179, 48));
  // In this state the shading runs inward from the left and the top, with one shade for column 1
  // and row 0 and a lighter one for column 2 and row 1.
  columns.DrawXPCell(canvas, cell, false, true, true);
  EXPECT_EQ(canvas.Pixel(10, 5), RGB(222, 223, 216));
  EXPECT_EQ(canvas.Pixel(0, 5), RGB(165, 165, 151));
  EXPECT_EQ(canvas.Pixel(10, 19), RGB(165, 165, 151));
  EXPECT_EQ(canvas.Pixel(1, 5), RGB(193, 194, 184));
  EXPECT_EQ(canvas.Pixel(10, 0), RGB(193, 194, 184));
  EXPECT_EQ(canvas.Pixel(2, 5), RGB(208, 209, 201));
  EXPECT_EQ(canvas.Pixel(10, 1), RGB(208, 209, 201));
}

TEST_F(HeaderPaintTest, OwnerDrawnColumnsAreLeftToTheApplication) {
  std::vector<TColumnIndex> drawn;
  tree.OnHeaderDraw = [&](TDTHeader*, TCanvas&, TColumnIndex column, const TRect& r, bool, bool pressed,
                          TDTDropMarkMode) {
    drawn.push_back(column);
    EXPECT_EQ(r, columns.ColumnAt(column).HeaderCellRect());
    EXPECT_TRUE(pressed);
  };
  // It takes both the column's style and the header's option: the first Paint has the style alone
  // and calls nothing.
  columns.ColumnAt(1).SetStyle(vsOwnerDraw);
  columns.DownIndex = 1;
  Paint();
  EXPECT_TRUE(drawn.empty()) << "only under hoOwnerDraw";
  header.SetOptions(header.Options() + TDTHeaderOptions{hoOwnerDraw});
  Paint();
  EXPECT_EQ(drawn, std::vector<TColumnIndex>{1});
  EXPECT_EQ(CountColor(Inset(1), clWindowText), 0) << "no caption of ours";
}

TEST_F(HeaderPaintTest, AdvancedOwnerDrawPaintsTheClaimedElementsLast) {
  header.SetOptions(header.Options() + TDTHeaderOptions{hoOwnerDraw});
  std::vector<std::pair<TDataTreeColumn*, THeaderPaintElements>> painted;
  // Asked once with no column, for the background, and once for each cell. What is put into
  // elements is left to the application; a cell whose set stays empty is drawn as usual and does
  // not reach the handler below.
  tree.OnHeaderDrawQueryElements = [](TDTHeader*, THeaderPaintInfo& info, THeaderPaintElements& elements) {
    if (!info.Column) elements = {hpeBackground};
    else if (ColumnOf(info)->Index() == 0) elements = {hpeText, hpeSortGlyph};
  };
  tree.OnAdvancedHeaderDraw = [&](TDTHeader*, THeaderPaintInfo& info, THeaderPaintElements elements) {
    painted.push_back({ColumnOf(info), elements});
    if (info.Column) {
      EXPECT_TRUE(info.ShowSortGlyph);
      EXPECT_EQ(info.TextRect.Left, Inset(0).Left + 4);
      info.Canvas->Pen().SetColor(clRed);  // must not leak into the next cell
    }
  };
  Paint();
  // Two calls: the background and column 0. Columns 1 and 2 claimed nothing.
  ASSERT_EQ(painted.size(), 2u);
  EXPECT_EQ(painted[0].first, nullptr);
  EXPECT_EQ(painted[0].second, (THeaderPaintElements{hpeBackground}));
  EXPECT_EQ(painted[1].first, &columns.ColumnAt(0));
  EXPECT_EQ(painted[1].second, (THeaderPaintElements{hpeText, hpeSortGlyph}));
  EXPECT_EQ(CountColor(Inset(0), clWindowText), 0) << "the claimed caption is not drawn by us";
  EXPECT_EQ(CountColor(Inset(0), clBtnShadow), 0) << "nor the claimed sort glyph";
  EXPECT_GT(CountColor(columns.ColumnAt(0).HeaderCellRect(), clBtnShadow), 0) << "the cell's edge still is";
  EXPECT_GT(CountColor(Inset(1), clWindowText), 0);
}

// What the skin layer does by name: it paints the header only where the
// application does not, and takes back exactly its own handlers.
struct TSkinProbe : TObject {
  // The handlers are static and get their object as the first argument, in the way a TMethod's
  // data pointer is handed to its code.
  static void Draw(TObject* self, TDTHeader*, THeaderPaintInfo& info, THeaderPaintElements) {
    static_cast<TSkinProbe*>(self)->Painted.push_back(ColumnOf(info));
  }
  static void Query(TObject*, TDTHeader*, THeaderPaintInfo&, THeaderPaintElements& elements) {
    elements = THeaderPaintElements::FromBits(0x1B);
  }
  std::vector<TDataTreeColumn*> Painted;
};

TEST_F(HeaderPaintTest, TheHeaderIsPublishedByName) {
  header.SetSortDirection(sdDescending);
  TObject* published = GetObjectProp(tree, "Header");
  ASSERT_EQ(published, &header);
  EXPECT_NE(GetSetProp(*published, "Options").find("hoVisible"), std::string::npos);
  EXPECT_EQ(GetOrdProp(*published, "SortDirection"), sdDescending);
  EXPECT_EQ(GetOrdProp(*published, "Height"), 20);
  EXPECT_EQ(GetStrProp(columns.ColumnAt(1), "Text"), " Value ");
  // The set travels as text, so an option is added by appending its name to what was read.
  SetSetProp(*published, "Options", GetSetProp(*published, "Options") + ",hoOwnerDraw");
  EXPECT_TRUE(header.Options().Contains(hoOwnerDraw));
  EXPECT_EQ(GetOrdProp(tree, "Color"), tree.Color()) << "as for every control";

  TSkinProbe skin;
  // A TMethod pairs the code with the object it is called on. Both have to match for two handlers
  // to be equal, which is how the skin knows its own again.
  const TMethod draw{reinterpret_cast<const void*>(&TSkinProbe::Draw), &skin};
  const TMethod query{reinterpret_cast<const void*>(&TSkinProbe::Query), &skin};
  EXPECT_EQ(GetMethodProp(tree, "OnAdvancedHeaderDraw"), TMethod{}) << "unassigned";
  SetMethodProp(tree, "OnAdvancedHeaderDraw", draw);
  SetMethodProp(tree, "OnHeaderDrawQueryElements", query);
  EXPECT_EQ(GetMethodProp(tree, "OnAdvancedHeaderDraw"), draw);
  Paint();
  // The null entry is the header's background, painted without a column.
  for (TDataTreeColumn* column : {static_cast<TDataTreeColumn*>(nullptr), &columns.ColumnAt(0), &columns.ColumnAt(1),
                                  &columns.ColumnAt(2)})
    EXPECT_NE(std::find(skin.Painted.begin(), skin.Painted.end(), column), skin.Painted.end())
        << "the skin paints the area and every cell";
  // Writing an empty TMethod takes the handler away, and the event then tests as unassigned.
  SetMethodProp(tree, "OnAdvancedHeaderDraw", TMethod{});
  EXPECT_FALSE(tree.OnAdvancedHeaderDraw);

  tree.OnAdvancedHeaderDraw = [](TDTHeader*, THeaderPaintInfo&, THeaderPaintElements) {};
  const TMethod own = GetMethodProp(tree, "OnAdvancedHeaderDraw");
  EXPECT_NE(own, TMethod{}) << "an application's handler counts as assigned";
  EXPECT_NE(own, draw);
  const TDTAdvancedHeaderPaintEvent copy = tree.OnAdvancedHeaderDraw;
  EXPECT_EQ(copy.Method(), own) << "a copy is the same handler";
  // What was read can be put back later, so a handler may be set aside and restored by name.
  SetMethodProp(tree, "OnAdvancedHeaderDraw", own);
  EXPECT_EQ(GetMethodProp(tree, "OnAdvancedHeaderDraw"), own) << "writing it back keeps it";
}

TEST_F(HeaderPaintTest, PrintingTheFrameIncludesTheHeader) {
  target.SetSize(tree.Width(), tree.Height());
  // Taken while the header is visible, to look at the same place after it has been hidden.
  const TRect caption = Inset(0);
  tree.Perform(WM_PRINT, reinterpret_cast<WPARAM>(target.Canvas().Handle()), PRF_NONCLIENT);
  EXPECT_GT(CountColor(caption, clWindowText), 0) << "the Name caption";
  // Wipes out the first print, or its caption would still be counted in the second.
  target.Canvas().Brush().SetColor(clWhite);
  target.Canvas().FillRect(Rect(0, 0, tree.Width(), tree.Height()));
  header.SetOptions(header.Options() - TDTHeaderOptions{hoVisible});
  tree.Perform(WM_PRINT, reinterpret_cast<WPARAM>(target.Canvas().Handle()), PRF_NONCLIENT);
  EXPECT_EQ(CountColor(caption, clWindowText), 0) << "a hidden header is not printed";
}

TEST_F(HeaderPaintTest, APressedCellMovesItsContentByOnePixel) {
  Paint();
  // Column 1 has no sort glyph, so the ink found is the caption's alone.
  const TRect ink = InkOf(Inset(1));
  columns.DownIndex = 1;
  Paint();
  TRect moved = InkOf(Inset(1));
  EXPECT_EQ(moved.Left, ink.Left + 1);
  EXPECT_EQ(moved.Top, ink.Top + 1);
}

// Random steps on a bare header, each checked against a small model kept beside it. The seeds are
// fixed and named in the messages, so a failing run can be repeated.
TEST(HeaderRandomTest, AddsMovesAndDeletesKeepTheInvariants) {
  for (unsigned seed = 1; seed <= 5; ++seed) {
    std::mt19937 random(seed);
    TTestTree tree;
    TDTHeader& header = tree.Header();
    TDataTreeColumns& columns = header.Columns();
    // Each column's Tag names it for life, whatever index it has.
    int nextTag = 0;
    // The model: the tag of the column that should be the sort column, -1 for none.
    int sortTag = -1;
    for (int step = 0; step < 300; ++step) {
      const int count = columns.Count();
      const unsigned action = random() % 6;
      // An empty header can only grow. This also keeps count above zero for the remainders taken
      // in the other branches.
      if (count == 0 || action < 2) {
        columns.AddColumn().Tag = nextTag++;
        columns.ColumnAt(columns.Count() - 1).SetWidth(20 + static_cast<int>(random() % 50));
      } else if (action == 2) {
        columns.SetColumnPosition(static_cast<int>(random() % count), static_cast<int>(random() % count));
      } else if (action == 3) {
        const TColumnIndex column = static_cast<int>(random() % count);
        header.SetSortColumn(column);
        sortTag = columns.ColumnAt(column).Tag;
      } else if (action == 4) {
        const TColumnIndex column = static_cast<int>(random() % count);
        // The tag has to be read before the column is gone. Deleting the sort column leaves none;
        // deleting another must not change which column it is.
        if (columns.ColumnAt(column).Tag == sortTag) sortTag = -1;
        columns.DeleteColumn(column);
      } else {
        TDataTreeColumn& column = columns.ColumnAt(static_cast<int>(random() % count));
        const TDTColumnOptions visible{coVisible};
        // Turns visibility round, so hidden columns take part in the later moves and deletions.
        column.SetOptions(column.Visible() ? column.Options() - visible : column.Options() + visible);
      }
      const std::string fault = tree_check::ColumnFaults(columns);
      ASSERT_EQ(fault, "") << "seed " << seed << " step " << step;
      const TColumnIndex sort = header.SortColumn();
      // Compared by tag, because moves keep the index but deletions shift it: the index may change
      // while the column must not.
      ASSERT_EQ(sort == ColumnNone ? -1 : columns.ColumnAt(sort).Tag, sortTag) << "seed " << seed << " step " << step;
      ASSERT_EQ(header.MainColumn() >= 0, columns.Count() > 0);
    }
  }
}

}  // namespace

namespace {

TEST_F(HeaderMouseTest, ADraggedColumnShowsItsPictureFollowingTheMouse) {
  // Ties the picture to the header's own row; without moves up or down just its left edge changes
  // below.
  header.SetOptions(header.Options() + TDTHeaderOptions{hoRestrictDrag});
  TDTDragImage& image = header.DragImage();
  Press(20);
  DragTo(23);
  EXPECT_FALSE(image.IsShown());
  // Starts the drag and shows the picture over its column, not yet shifted by the 40 pixels the
  // mouse has come.
  DragTo(60);
  ASSERT_TRUE(image.IsShown());
  TPoint headerTop = Point(0, -20);
  ClientToScreen(tree.Handle(), headerTop);
  EXPECT_EQ(image.ScreenRect(), Bounds(headerTop.X, headerTop.Y, 96, 20)) << "the drag starts over the column";
  // Now the picture follows: from the press at 20 to 60 is 40 to the right.
  DragTo(60);
  EXPECT_EQ(image.ScreenRect(), Bounds(headerTop.X + 40, headerTop.Y, 96, 20)) << "column 0 moved by the mouse";
  const CountedPtr<TGdiBitmap> shown = WindowSurface(image.Window()->Handle());
  // The pixel near the top middle stands for the cell's plain face. Some pixels but not all have
  // its colour, so something is drawn on it.
  EXPECT_GT(CountPixels(*shown, Rect(0, 0, 96, 20), shown->Pixel(48, 1)), 0);
  EXPECT_LT(CountPixels(*shown, Rect(0, 0, 96, 20), shown->Pixel(48, 1)), 96 * 20) << "the caption shows";
  // Ten pixels right and ten down: the left edge goes to 70 - 20 = 50, the top stays.
  tree.Perform(WM_MOUSEMOVE, 0, Client(70, 15));
  EXPECT_EQ(image.ScreenRect().Top, headerTop.Y) << "hoRestrictDrag keeps the picture in the header";
  EXPECT_EQ(image.ScreenRect().Left, headerTop.X + 50);
  Release(70);
  // The release also gives up the picture and the saved background, not just the display.
  EXPECT_FALSE(image.Prepared());
  EXPECT_EQ(image.BackImage(), nullptr);
}

TEST_F(HeaderPaintTest, AFreedImageListIsForgotten) {
  auto images = std::make_unique<TImageList>(16, 16);
  header.SetImages(images.get());
  columns.ColumnAt(0).SetImageIndex(0);
  // The list dies while the header still refers to it. The header must drop its pointer by itself,
  // and painting a column that still has an image index must then do without.
  images.reset();
  EXPECT_EQ(header.Images(), nullptr);
  Paint();
}

}  // namespace
