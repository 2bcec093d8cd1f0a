// An MDI frame's menu bar shows its active child's menu merged with its
// own by group, and the merged items work as the frame's own do.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/gdi/Icon.h"
#include "toolkit/qt/SyntheticInput.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/MdiClient.h"
#include "toolkit/win/Menu.h"
#include "toolkit/win/MessageQueue.h"

namespace {

// A menu item's caption and group.
using TItemSpec = std::pair<std::string, int>;

class MdiMenuMerge : public ::testing::Test {
protected:
  MdiMenuMerge() {
    frame = new TForm(nullptr);
    frame->SetFormStyle(fsMDIForm);
    frame->SetMenu(MenuOf(*frame, {{"F0", 0}, {"F2", 2}, {"F4", 4}}));
    frame->SetBounds(50, 50, 600, 400);
    frame->Show();
    ProcessEverything();
  }
  ~MdiMenuMerge() override {
    Application().OnIdle = nullptr;
    for (auto it = children.rbegin(); it != children.rend(); ++it) delete *it;
    delete frame;
  }

  static TMainMenu* MenuOf(TForm& form, const std::vector<TItemSpec>& items) {
    auto* menu = new TMainMenu(&form);
    for (const auto& [caption, group] : items) {
      auto* item = new TMenuItem(menu);
      item->SetCaption(caption);
      item->SetGroupIndex(group);
      menu->Items().Add(item);
    }
    return menu;
  }

  // A child shown (and so activated) with a menu of the items, none when empty.
  TForm* AddChild(const std::vector<TItemSpec>& items) {
    auto* child = new TForm(nullptr);
    child->SetFormStyle(fsMDIChild);
    if (!items.empty()) child->SetMenu(MenuOf(*child, items));
    child->SetBounds(10, 10, 200, 150);
    child->Show();
    children.push_back(child);
    ProcessEverything();
    return child;
  }

  // The frame's bar as shown: each entry's text, "<icon>" for the child's icon.
  std::vector<std::string> BarCaptions() const {
    std::vector<std::string> captions;
    const HMENU bar = GetMenu(frame->Handle());
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
      MENUITEMINFO entry;
      GetMenuItemInfo(bar, UINT(i), true, entry);
      captions.push_back(entry.dwItemData ? entry.dwTypeData : "<icon>");
    }
    return captions;
  }

  // The screen point in the middle of an item of the frame's bar or of an open menu.
  TPoint ItemMiddle(HWND window, HMENU menu, int position) const {
    TRect rect;
    EXPECT_TRUE(GetMenuItemRect(window, menu, UINT(position), rect)) << "no such item shown";
    return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
  }
  static void ClickAtScreen(TPoint point) {
    SynthesizeMouseAtScreen(point, TSyntheticMouse::Press);
    SynthesizeMouseAtScreen(point, TSyntheticMouse::Release);
  }

  void Script(std::vector<std::function<void()>> steps) { ScriptMenuLoop(std::move(steps)); }

  TForm* frame;
  std::vector<TForm*> children;
};

TEST_F(MdiMenuMerge, TheActiveChildsGroupsMergeIntoTheFramesBar) {
  const struct {
    const char* Name;
    std::vector<TItemSpec> Child;
    std::vector<std::string> Bar;
  } cases[] = {
      {"equal groups replace, others go between in order",
       {{"C2", 2}, {"C3", 3}, {"C5", 5}},
       {"F0", "C2", "C3", "F4", "C5"}},
      {"a group before every frame group comes first", {{"C-1", -1}}, {"C-1", "F0", "F2", "F4"}},
      {"groups out of order still go by group", {{"C5", 5}, {"C1", 1}}, {"F0", "C1", "F2", "F4", "C5"}},
      {"several items of one group replace its item together",
       {{"C4a", 4}, {"C4b", 4}, {"C0", 0}},
       {"C0", "F2", "C4a", "C4b"}},
      {"a child without a menu leaves the frame's items", {}, {"F0", "F2", "F4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* child = AddChild(c.Child);
    EXPECT_EQ(BarCaptions(), c.Bar);
    delete child;
    children.pop_back();
    ProcessEverything();
    EXPECT_EQ(BarCaptions(), (std::vector<std::string>{"F0", "F2", "F4"})) << "closing the child brings them back";
  }
}

TEST_F(MdiMenuMerge, ActivatingAnotherChildShowsItsItemsAndChangesFollow) {
  TForm* first = AddChild({{"A2", 2}});
  TForm* second = AddChild({{"B3", 3}});
  AddChild({});
  EXPECT_EQ(BarCaptions(), (std::vector<std::string>{"F0", "F2", "F4"})) << "a child without a menu";
  SendMessage(frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(second->Handle()), 0);
  EXPECT_EQ(BarCaptions(), (std::vector<std::string>{"F0", "F2", "B3", "F4"}));
  SendMessage(frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(first->Handle()), 0);
  EXPECT_EQ(BarCaptions(), (std::vector<std::string>{"F0", "A2", "F4"}));

  // The merged items' own changes reach the frame's bar.
  first->Menu()->Items().Items(0)->SetCaption("A2'");
  auto* added = new TMenuItem(first->Menu());
  added->SetCaption("A9");
  added->SetGroupIndex(9);
  first->Menu()->Items().Add(added);
  EXPECT_EQ(BarCaptions(), (std::vector<std::string>{"F0", "A2'", "F4", "A9"}));
  first->Menu()->Items().Items(0)->SetGroupIndex(4);
  EXPECT_EQ(BarCaptions(), (std::vector<std::string>{"F0", "F2", "A2'", "A9"})) << "a new group, a new place";
  delete first->Menu();
  EXPECT_EQ(BarCaptions(), (std::vector<std::string>{"F0", "F2", "F4"})) << "the child's menu is gone";
}

// Hiding the active child activates the next visible one, whose items
// show; hiding the last leaves no child active and the frame's own items.
TEST_F(MdiMenuMerge, HidingTheActiveChildHandsTheBarToTheNextOrTheFrame) {
  TForm* first = AddChild({{"A2", 2}});
  TForm* second = AddChild({{"B3", 3}});
  ASSERT_EQ(BarCaptions(), (std::vector<std::string>{"F0", "F2", "B3", "F4"}));
  second->Hide();
  ProcessEverything();
  EXPECT_EQ(frame->ActiveMDIChild(), first);
  EXPECT_EQ(BarCaptions(), (std::vector<std::string>{"F0", "A2", "F4"}));
  first->Hide();
  ProcessEverything();
  EXPECT_EQ(frame->ActiveMDIChild(), nullptr);
  EXPECT_EQ(BarCaptions(), (std::vector<std::string>{"F0", "F2", "F4"}));
  second->Show();
  ProcessEverything();
  EXPECT_EQ(frame->ActiveMDIChild(), second) << "shown again, it is the active child";
  EXPECT_EQ(BarCaptions(), (std::vector<std::string>{"F0", "F2", "B3", "F4"}));
}

// On a frame drawn by the window core, a merged bar too wide for one row
// takes a second from the client area, and gives it back when the frame's
// own items return.
TEST_F(MdiMenuMerge, AMergedBarThatWrapsTakesAnotherRow) {
  SetOwnFrame(frame->Handle(), true);
  ProcessEverything();
  const int oneRow = frame->ClientHeight();
  const std::string wide = "A caption wide enough for a row of its own";
  TForm* child = AddChild({{wide + " 1", 1}, {wide + " 3", 3}, {wide + " 5", 5}});
  const HMENU bar = frame->Menu()->Handle();
  TRect first, last;
  ASSERT_TRUE(GetMenuItemRect(frame->Handle(), bar, 0, first));
  ASSERT_TRUE(GetMenuItemRect(frame->Handle(), bar, UINT(GetMenuItemCount(bar) - 1), last));
  ASSERT_GT(last.Top, first.Top) << "the merged bar wraps";
  EXPECT_EQ(frame->ClientHeight(), oneRow - (last.Top - first.Top)) << "the rows below the first";
  delete child;
  children.pop_back();
  ProcessEverything();
  EXPECT_EQ(frame->ClientHeight(), oneRow);
}

// A click on a merged item opens the child's submenu; a click on its item
// runs the child's handler; Alt and the item's mnemonic, then Enter, too.
TEST_F(MdiMenuMerge, MergedItemsOpenTheChildsSubmenusByMouseAndKeyboard) {
  TForm* child = AddChild({{"&Child", 2}});
  TMenuItem& merged = *child->Menu()->Items().Items(0);
  auto* run = new TMenuItem(child->Menu());
  run->SetCaption("&Run");
  std::vector<std::string> ran;
  run->OnClick = [&ran](TObject*) { ran.push_back("Run"); };
  merged.Add(run);
  const HMENU bar = frame->Menu()->Handle();
  ASSERT_EQ(BarCaptions()[1], "&Child");

  // ItemMiddle finds the item only in a menu open on the screen.
  Script({[&] { ClickAtScreen(ItemMiddle(nullptr, merged.Handle(), 0)); }});
  ClickAtScreen(ItemMiddle(frame->Handle(), bar, 1));
  EXPECT_EQ(ran, std::vector<std::string>{"Run"});

  Script({[&] { SynthesizeKeyStroke(frame->Handle(), VK_RETURN, ""); }});
  SynthesizeKeyStroke(frame->Handle(), 'C', "c", {false, false, true});
  EXPECT_EQ(ran, (std::vector<std::string>{"Run", "Run"})) << "Alt+C opened the merged item, Enter took Run";

  run->SetShortCut(ShortCut('R', ssCtrl));
  EXPECT_TRUE(frame->Menu()->IsShortCut('R', ssCtrl, *frame)) << "the frame's menu finds the merged item's shortcut";
  EXPECT_EQ(ran.size(), 3u);
}

// The maximized child's icon stays the bar's first entry when the frame's
// items change and the bar is made again.
TEST_F(MdiMenuMerge, TheChildsIconSurvivesChangesOfTheFramesItems) {
  TForm* child = AddChild({{"C3", 3}});
  child->Icon().SetHandle(LoadIcon(nullptr, IDI_APPLICATION));
  ShowWindow(child->Handle(), SW_SHOWMAXIMIZED);
  ProcessEverything();
  ASSERT_EQ(BarCaptions(), (std::vector<std::string>{"<icon>", "F0", "F2", "C3", "F4"}));
  frame->Menu()->Items().Items(0)->SetCaption("F0'");
  frame->Menu()->Items().Items(1)->SetVisible(false);
  EXPECT_EQ(BarCaptions(), (std::vector<std::string>{"<icon>", "F0'", "C3", "F4"}));
  EXPECT_EQ(frame->Menu()->ItemOfEntry(0), nullptr);
  EXPECT_EQ(frame->Menu()->ItemOfEntry(2), child->Menu()->Items().Items(0));
}

}  // namespace
