#include "toolkit/controls/PageControl.h"

#include <cstdint>
#include <vector>

#include <QWidget>
#include <QWindow>

#include "tests/toolkit/NativeControlFixture.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Edit.h"
#include "toolkit/qt/Screenshot.h"
#include "toolkit/win/Paint.h"

namespace {

class PageControlTest : public NativeControlTest {
protected:
  PageControlTest() {
    pages = Make<TPageControl>(10, 10, 300, 200);
    for (const char* caption : {"First", "Second", "Third"}) AddPage(caption);
    ProcessEverything();
  }
  TTabSheet* AddPage(const std::string& caption) {
    auto* sheet = new TTabSheet(form);
    sheet->SetCaption(caption);
    sheet->SetPageControl(pages);
    return sheet;
  }
  TRect TabRect(int tab) {
    TRect rect;
    SendMessage(pages->Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  TPoint TabCentre(int tab) {
    const TRect rect = TabRect(tab);
    return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
  }
  TEdit* EditOn(int page, int top = 10) {
    auto* edit = new TEdit(pages->Pages(page));
    edit->SetParent(pages->Pages(page));
    edit->SetBounds(10, top, 100, 24);
    return edit;
  }

  TPageControl* pages;
};

TEST_F(PageControlTest, ClickingATabAsksThenChangesAndAVetoKeepsThePage) {
  std::vector<std::string> events;
  bool allow = false;
  pages->OnChanging = [&](TObject*, bool& allowChange) {
    events.push_back("changing " + std::to_string(pages->ActivePageIndex()));
    allowChange = allow;
  };
  pages->OnChange = [&](TObject*) { events.push_back("change " + std::to_string(pages->ActivePageIndex())); };
  Click(pages->Handle(), TabCentre(1));
  EXPECT_EQ(events, std::vector<std::string>{"changing 0"});
  EXPECT_EQ(pages->ActivePageIndex(), 0) << "vetoed";
  EXPECT_EQ(SendMessage(pages->Handle(), TCM_GETCURSEL, 0, 0), 0) << "the tab bar stays on the first tab";
  allow = true;
  Click(pages->Handle(), TabCentre(1));
  EXPECT_EQ(events, (std::vector<std::string>{"changing 0", "changing 0", "change 1"}));
  EXPECT_TRUE(pages->Pages(1)->Visible());
  EXPECT_FALSE(pages->Pages(0)->Visible());
  EXPECT_EQ(CountOf(WM_NOTIFY, TCN_SELCHANGE, pages->Handle()), 1u);
  pages->SetActivePage(pages->Pages(2));
  EXPECT_EQ(events.size(), 3u) << "ActivePage set by code";
  EXPECT_EQ(SendMessage(pages->Handle(), TCM_GETCURSEL, 0, 0), 2);
}

TEST_F(PageControlTest, PagesFillTheDisplayAreaAndAnswerTheTabProtocol) {
  const TRect display = pages->DisplayRect();
  EXPECT_GT(display.Top, 0);
  EXPECT_EQ(pages->Pages(0)->BoundsRect(), display);
  EXPECT_EQ(SendMessage(pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
  char text[32] = {};
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessage(pages->Handle(), TCM_GETITEM, 1, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(text, "Second");
  const TPoint third = TabCentre(2);
  EXPECT_EQ(pages->IndexOfTabAt(third.X, third.Y), 2);
  EXPECT_EQ(pages->IndexOfTabAt(display.Left + 5, display.Top + 5), -1);
  TRect adjusted = pages->ClientRect();
  SendMessage(pages->Handle(), TCM_ADJUSTRECT, false, reinterpret_cast<LPARAM>(&adjusted));
  EXPECT_EQ(adjusted, display);
  EXPECT_EQ(SendMessage(pages->Handle(), TCM_GETIMAGELIST, 0, 0), 0) << "the tabs show no images";
  EXPECT_EQ(SendMessage(pages->Handle(), TCM_SETCURSEL, 2, 0), 0) << "answers the tab chosen before";
  EXPECT_EQ(SendMessage(pages->Handle(), TCM_GETCURSEL, 0, 0), 2);
}

TEST_F(PageControlTest, PagesComeAndGoAtRunTime) {
  pages->SetActivePageIndex(2);
  TTabSheet* fourth = AddPage("Fourth");
  fourth->SetPageIndex(0);
  EXPECT_EQ(pages->PageCount(), 4);
  EXPECT_EQ(pages->ActivePageIndex(), 3) << "the active page stays active as pages move";
  EXPECT_EQ(SendMessage(pages->Handle(), TCM_GETCURSEL, 0, 0), 3);
  pages->Pages(1)->SetTabVisible(false);
  EXPECT_EQ(SendMessage(pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
  delete pages->Pages(3);
  EXPECT_EQ(pages->PageCount(), 3);
  EXPECT_NE(pages->ActivePage(), nullptr);
  EXPECT_TRUE(pages->ActivePage()->Visible());
  fourth->SetCaption("Renamed");
  char text[32] = {};
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessage(pages->Handle(), TCM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(text, "Renamed");
}

// The focus a removed page held goes to the page shown instead, and once
// no page is left to the window's next control: the page control without
// tabs shows nothing that could show the keys. A page removed without the
// focus leaves it where it is.
TEST_F(PageControlTest, ThePageShownInsteadOfOneWithTheFocusTakesIt) {
  std::vector<TEdit*> edits;
  for (int page = 0; page < pages->PageCount(); ++page) edits.push_back(EditOn(page));
  auto* beside = Make<TEdit>(10, 220, 100, 24);
  pages->SetActivePageIndex(2);
  edits[2]->SetFocus();
  delete pages->Pages(0);
  EXPECT_EQ(GetFocus(), edits[2]->Handle()) << "a page without the focus";
  delete pages->Pages(1);
  ProcessEverything();
  EXPECT_EQ(GetFocus(), edits[1]->Handle());
  delete pages->Pages(0);
  EXPECT_EQ(GetFocus(), beside->Handle());
  EXPECT_FALSE(pages->CanFocus()) << "without tabs";
  form->SelectNext(beside, true, true);
  EXPECT_EQ(GetFocus(), beside->Handle()) << "Tab passes the page control without tabs";
}

// A press on the tabs hands the keys to the page it shows: to its first
// tab stop, unless a control of the page has them already; a page with no
// control to take them leaves them where they were.
TEST_F(PageControlTest, APressOnTheTabsHandsTheKeysToThePageShown) {
  const std::vector<TEdit*> edits{EditOn(0), EditOn(0, 40), EditOn(1), EditOn(1, 40)};
  auto* outside = Make<TEdit>(10, 240, 100, 24);
  outside->SetFocus();
  Click(pages->Handle(), TabCentre(1));
  ASSERT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_EQ(GetFocus(), edits[2]->Handle()) << "the first control of the page chosen";
  Type(GetFocus(), "typed");
  EXPECT_EQ(edits[2]->Text(), "typed");

  edits[3]->SetFocus();
  Click(pages->Handle(), TabCentre(1));
  EXPECT_EQ(GetFocus(), edits[3]->Handle()) << "the tab of the page that has the keys";
  outside->SetFocus();
  const TRect lastTab = TabRect(2);
  Click(pages->Handle(), {lastTab.Right + 20, (lastTab.Top + lastTab.Bottom) / 2});
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_EQ(GetFocus(), edits[2]->Handle()) << "the bar beside the tabs";

  outside->SetFocus();
  Click(pages->Handle(), TabCentre(2));
  ASSERT_EQ(pages->ActivePageIndex(), 2);
  EXPECT_EQ(GetFocus(), outside->Handle()) << "a page with no control";
}

// Ctrl+Tab and Ctrl+Shift+Tab, with the keys inside the page control,
// choose the next and the previous tab round the ends as a click on that
// tab does: asked first, the keys to the page's first control (or to the
// page control when the page has none). With the keys beside the page
// control they do the same.
TEST_F(PageControlTest, CtrlTabChoosesTheNextOrThePreviousPageAsAClickOnItsTab) {
  const std::vector<TEdit*> edits{EditOn(0), EditOn(1)};
  std::vector<std::string> events;
  bool allow = true;
  pages->OnChanging = [&](TObject*, bool& allowChange) {
    events.push_back("changing " + std::to_string(pages->ActivePageIndex()));
    allowChange = allow;
  };
  pages->OnChange = [&](TObject*) { events.push_back("change " + std::to_string(pages->ActivePageIndex())); };
  constexpr TInputModifiers ctrl{false, true, false};
  constexpr TInputModifiers ctrlShift{true, true, false};
  const struct {
    TInputModifiers Keys;
    int Page;
    HWND Focus;
  } steps[] = {
      {ctrl, 1, edits[1]->Handle()},
      {ctrlShift, 0, edits[0]->Handle()},
      {ctrlShift, 2, pages->Handle()},  // round the start, to a page with no control
      {ctrl, 0, edits[0]->Handle()},    // round the end
  };
  edits[0]->SetFocus();
  for (const auto& step : steps) {
    const int from = pages->ActivePageIndex();
    events.clear();
    Press(GetFocus(), VK_TAB, step.Keys);
    EXPECT_EQ(pages->ActivePageIndex(), step.Page) << "from " << from;
    EXPECT_EQ(events,
              (std::vector<std::string>{"changing " + std::to_string(from), "change " + std::to_string(step.Page)}));
    EXPECT_EQ(SendMessage(pages->Handle(), TCM_GETCURSEL, 0, 0), step.Page) << "from " << from;
    EXPECT_EQ(GetFocus(), step.Focus) << "from " << from;
  }

  allow = false;
  Press(GetFocus(), VK_TAB, ctrl);
  EXPECT_EQ(pages->ActivePageIndex(), 0) << "vetoed";
  allow = true;
  auto* beside = Make<TEdit>(10, 240, 100, 24);
  beside->SetFocus();
  Press(beside->Handle(), VK_TAB, ctrl);
  EXPECT_EQ(pages->ActivePageIndex(), 1) << "the keys beside the pages";
  EXPECT_EQ(GetFocus(), edits[1]->Handle());
}

// Of two page controls, one on the other's page, the inner one holding
// the keys takes Ctrl+Tab; with one tab it has no page to switch to, and
// the outer one takes it.
TEST_F(PageControlTest, CtrlTabChoosesThePageOfTheInnerPageControl) {
  auto* inner = new TPageControl(form);
  inner->SetParent(pages->Pages(0));
  inner->SetBounds(0, 0, 250, 120);
  for (const char* caption : {"Inner one", "Inner two"}) {
    auto* sheet = new TTabSheet(form);
    sheet->SetCaption(caption);
    sheet->SetPageControl(inner);
  }
  auto* edit = new TEdit(form);
  edit->SetParent(inner->Pages(1));
  ProcessEverything();
  inner->SetFocus();
  Press(inner->Handle(), VK_TAB, {false, true, false});
  EXPECT_EQ(inner->ActivePageIndex(), 1);
  EXPECT_EQ(pages->ActivePageIndex(), 0);
  EXPECT_EQ(GetFocus(), edit->Handle());

  inner->Pages(0)->SetTabVisible(false);
  ProcessEverything();
  Press(edit->Handle(), VK_TAB, {false, true, false});
  EXPECT_EQ(inner->ActivePageIndex(), 1) << "the inner page control with one tab";
  EXPECT_EQ(pages->ActivePageIndex(), 1);
}

// The keys never stay on a page going out of sight: the page shown in its
// place takes them, or the page control when that page has no control.
TEST_F(PageControlTest, APageHiddenWithTheKeysHandsThemToThePageShown) {
  TEdit* first = EditOn(0);
  TEdit* second = EditOn(1);
  first->SetFocus();
  pages->SetActivePageIndex(1);
  EXPECT_EQ(GetFocus(), second->Handle()) << "a change by code";
  Click(pages->Handle(), TabCentre(2));
  ASSERT_EQ(pages->ActivePageIndex(), 2);
  EXPECT_EQ(GetFocus(), pages->Handle()) << "chosen by the user, a page with no control";
}

// A page freed while its form is inactive takes the control the form
// would focus again with it: the form's activation finds no freed control.
TEST_F(PageControlTest, APageFreedWhileItsFormIsInactiveLeavesNoControlToFocus) {
  TEdit* edit = EditOn(0);
  edit->SetFocus();
  ASSERT_EQ(form->ActiveControl(), edit);
  TForm other(nullptr);
  other.SetBounds(500, 100, 200, 100);
  other.Show();
  SetActiveWindow(other.Handle());
  ProcessEverything();
  delete pages->Pages(0);
  EXPECT_EQ(form->ActiveControl(), nullptr);
  SetActiveWindow(form->Handle());
  ProcessEverything();
  EXPECT_EQ(GetActiveWindow(), form->Handle());
}

}  // namespace

namespace {

// A picture of the form as a grid of 0x00RRGGBB pixels.
struct TPicture {
  int Width;
  std::vector<uint32_t> Pixels;
  uint32_t At(int x, int y) const { return Pixels[static_cast<size_t>(y * Width + x)]; }
};

TPicture Rendered(HWND window) {
  const auto image = RenderWindow(window);
  TPicture picture{image->Width(), {}};
  for (int y = 0; y < image->Height(); ++y)
    for (int x = 0; x < image->Width(); ++x) {
      const TColor color = image->Pixel(x, y);
      picture.Pixels.push_back(static_cast<uint32_t>(GetRValue(color) << 16 | GetGValue(color) << 8 | GetBValue(color)));
    }
  return picture;
}

TPicture Grabbed(HWND window) {
  TWindowPicture grab = GrabWindow(window);
  return {grab.Width, std::move(grab.Pixels)};
}

bool IsDark(uint32_t pixel) { return (pixel >> 16 & 255) < 110 && (pixel >> 8 & 255) < 110 && (pixel & 255) < 110; }

int DarkPixels(const TPicture& picture, const TRect& area) {
  int count = 0;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      if (IsDark(picture.At(x, y))) ++count;
  return count;
}

int PixelsUnlike(const TPicture& picture, const TRect& area, uint32_t background) {
  int count = 0;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      if (picture.At(x, y) != background) ++count;
  return count;
}

// The controls are made before the form shows, as a form's designer makes them.
class PageControlPixelsTest : public NativeControlTest {
protected:
  PageControlPixelsTest() {
    form->Hide();
    form->SetColor(clWhite);
    pages = Make<TPageControl>(10, 10, 300, 200);
    for (const char* caption : {"One", "Two"}) {
      auto* sheet = new TTabSheet(form);
      sheet->SetCaption(caption);
      sheet->SetPageControl(pages);
    }
    auto* hiddenContent = new TButton(form);
    hiddenContent->SetParent(pages->Pages(1));
    hiddenContent->SetCaption("WWWWWWWW");
    hiddenContent->SetBounds(0, 0, pages->Pages(1)->ClientWidth(), pages->Pages(1)->ClientHeight());
    form->Show();
    ProcessEverything();
  }
  // A rectangle of the page control's client area in the form's pixels.
  TRect InForm(const TRect& rect) {
    const TPoint origin = form->ScreenToClient(pages->ClientToScreen({0, 0}));
    return {origin.X + rect.Left, origin.Y + rect.Top, origin.X + rect.Right, origin.Y + rect.Bottom};
  }
  TRect TabRect(int tab) {
    TRect rect;
    SendMessage(pages->Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&rect));
    return rect;
  }

  TPageControl* pages;
};

TEST_F(PageControlPixelsTest, TabsShowTheirCaptionsAndOnlyTheActivePageShows) {
  const TRect display = pages->DisplayRect();
  ASSERT_GE(display.Top, 16) << "room for the captions";
  // Inside the page's edges: the page's own area without its frame lines.
  const TRect page = InForm({display.Left + 4, display.Top + 4, display.Right - 4, display.Bottom - 4});
  for (const auto& [name, picture] : {std::pair{"rendered", Rendered(form->Handle())},
                                      std::pair{"on the desktop", Grabbed(form->Handle())}}) {
    for (int tab : {0, 1}) {
      const TRect tabRect = TabRect(tab);
      EXPECT_LE(tabRect.Bottom, display.Top) << name;
      EXPECT_GT(DarkPixels(picture, InForm(tabRect)), 10) << name << ": the caption of tab " << tab;
    }
    const TColor face = ColorToRGB(clBtnFace);
    const auto faceRgb = static_cast<uint32_t>(GetRValue(face) << 16 | GetGValue(face) << 8 | GetBValue(face));
    EXPECT_EQ(PixelsUnlike(picture, page, faceRgb), 0) << name << ": the page shows the button face alone";
  }
}

// The desktop shows the tab bar over the window's own pixels, where an
// earlier paint left the tabs as they were then.
TEST_F(PageControlPixelsTest, ARemovedTabLeavesNothingBehindOnTheDesktop) {
  ASSERT_GT(DarkPixels(Grabbed(form->Handle()), InForm(TabRect(1))), 10) << "shown with both tabs first";
  const TRect second = InForm(TabRect(1));
  delete pages->Pages(1);
  ProcessEverything();
  EXPECT_EQ(DarkPixels(Grabbed(form->Handle()), second), 0) << "the removed tab's caption";
  const TRect first = InForm(TabRect(0));
  delete pages->Pages(0);
  ProcessEverything();
  EXPECT_EQ(DarkPixels(Grabbed(form->Handle()), first), 0) << "the last tab's caption";
}

// The tab bar with the keys frames its current tab, as long as it has them.
TEST_F(PageControlPixelsTest, TheTabBarShowsThatItHasTheKeys) {
  const TRect current = InForm(TabRect(0));
  SetFocus(nullptr);
  ProcessEverything();
  const TPicture before = Grabbed(form->Handle());
  pages->SetFocus();
  ProcessEverything();
  ASSERT_EQ(GetFocus(), pages->Handle());
  const TPicture focused = Grabbed(form->Handle());
  int changed = 0;
  for (int y = current.Top; y < current.Bottom; ++y)
    for (int x = current.Left; x < current.Right; ++x)
      if (focused.At(x, y) != before.At(x, y)) ++changed;
  EXPECT_GT(changed, 20) << "the current tab's frame";
  SetFocus(nullptr);
  ProcessEverything();
  EXPECT_EQ(Grabbed(form->Handle()).Pixels, before.Pixels) << "the frame goes with the keys";
}

// The first control of a page shown by Ctrl+Tab takes the keys before the
// page is first painted, and shows them; its cue goes with the keys, to
// another control or with the activation to another program, and comes
// back with them.
TEST_F(PageControlTest, TheControlAPageShownHandsTheKeysShowsThemOnlyWhileItHasThem) {
  TEdit* first = EditOn(0);
  auto* check = new TCheckBox(pages->Pages(1));
  check->SetParent(pages->Pages(1));
  check->SetBounds(10, 10, 120, 24);
  check->SetCaption("Stay on top");
  TEdit* beside = EditOn(1, 40);
  pages->SetActivePageIndex(1);
  beside->SetFocus();
  ProcessEverything();
  const auto shown = [check] {
    ProcessEverything();
    return GrabWindow(check->Handle()).Pixels;
  };
  const std::vector<std::uint32_t> plain = shown();
  pages->SetActivePageIndex(0);
  first->SetFocus();
  ProcessEverything();
  SynthesizeKeyStroke(GetFocus(), VK_TAB, "", {false, true, false});
  ASSERT_EQ(GetFocus(), check->Handle());
  const std::vector<std::uint32_t> cued = shown();
  EXPECT_NE(cued, plain) << "the check box with the keys";
  QWidget elsewhere;
  elsewhere.setGeometry(460, 40, 300, 200);
  elsewhere.show();
  elsewhere.activateWindow();
  EXPECT_EQ(shown(), plain) << "the check box while another program is active";
  elsewhere.hide();
  InputQtWindow(form->Handle())->requestActivate();
  EXPECT_EQ(shown(), cued) << "the check box active again";
  beside->SetFocus();
  EXPECT_EQ(shown(), plain) << "the check box once the keys left";
}

// The tab chosen stands taller than the others: chosen again after a paint
// with another one chosen, the tabs look as they did, with nothing left of
// the other's top.
TEST_F(PageControlTest, TheTabsLookTheSameWhenTheirTabIsChosenAgain) {
  const auto shown = [this] {
    ProcessEverything();
    return GrabWindow(pages->Handle()).Pixels;
  };
  const std::vector<std::uint32_t> first = shown();
  pages->SetActivePageIndex(1);
  InvalidateRect(pages->Handle(), nullptr, true);
  ProcessEverything();
  pages->SetActivePageIndex(0);
  EXPECT_EQ(shown(), first);
}

}  // namespace

