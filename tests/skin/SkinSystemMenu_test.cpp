// The system menu of a skinned form: its items, which of them the form's
// kind shows and enables, the commands they send, and the list of skins.

#include "skin/menus/SkinSystemMenu.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "skin/SkinCommonData.h"
#include "skin/forms/SkinProvider.h"
#include "skin/menus/SkDialogFrame.h"
#include "tests/skin/StandInProvider.h"
#include "tests/skin/TestSkinFixture.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/Messages.h"
#include "toolkit/win/Window.h"

namespace {

// A hidden form that keeps the system commands it is sent.
class TCommandForm : public TForm {
public:
  using TForm::TForm;
  // The commands are kept and not passed on, so the form does not close, move or change its state,
  // and one form can receive all six commands in turn.
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_SYSCOMMAND) {
      Commands.push_back(message.WParam);
      return;
    }
    TForm::WndProc(message);
  }
  std::vector<WPARAM> Commands;
};

// Shown and enabled, in menu order: Restore, Move, Size, Minimize, Maximize,
// Close; E shown and enabled, d shown and disabled, - hidden.
std::string States(std::initializer_list<TMenuItem*> items) {
  std::string states;
  // Hidden is tested first, so a hidden item gives '-' whether it is enabled or not.
  for (TMenuItem* item : items) states += !item->Visible() ? '-' : item->Enabled() ? 'E' : 'd';
  return states;
}

class SkinSystemMenuTest : public TestSkinFixture {
protected:
  SkinSystemMenuTest() : form(new TCommandForm(nullptr)), provider(new TStandInProvider(form.get(), &manager)) {
    // Set for all the tests here, since Close is shown only with it; the table of form kinds turns
    // it off for one case.
    provider->SysMenuStyleRemoved = true;
    menu = new TSkinSystemMenu(provider);
    menu->Form = form.get();
  }
  std::string Items() {
    menu->UpdateItems();
    return States({menu->ItemRestore, menu->ItemMove, menu->ItemSize, menu->ItemMinimize, menu->ItemMaximize,
                   menu->ItemClose});
  }
  // More skins beside the test skin: folders holding an "Options.dat".
  void AddSkinFolders(const std::vector<std::string>& names) const {
    // A folder counts as a skin because it holds an "Options.dat". These are good enough to be
    // listed, but not meant to be loaded.
    for (const std::string& name : names) {
      std::filesystem::create_directories(skins + "/" + name);
      std::ofstream(skins + "/" + name + "/Options.dat") << "[GLOBALINFO]\n";
    }
  }

  // Declared before the provider, which is built from form.get(), since members are initialised in
  // this order.
  std::unique_ptr<TCommandForm> form;
  TStandInProvider* provider;
  TSkinSystemMenu* menu;
};

TEST_F(SkinSystemMenuTest, SixItemsWithTheirCaptionsCommandsAndNames) {
  struct TItem {
    TMenuItem* Item;
    const char *Caption, *Name;
    WPARAM Command;
  };
  const TItem items[] = {{menu->ItemRestore, "Restore", "ItemRestore", SC_RESTORE},
                         {menu->ItemMove, "Move", "ItemMove", SC_MOVE},
                         {menu->ItemSize, "Size", "ItemSize", SC_SIZE},
                         {menu->ItemMinimize, "Minimize", "ItemMinimize", SC_MINIMIZE},
                         {menu->ItemMaximize, "Maximize", "ItemMaximize", SC_MAXIMIZE},
                         {menu->ItemClose, "Close", "ItemClose", SC_CLOSE}};
  EXPECT_EQ(menu->Name(), "SysMenu");
  // Six commands and a separator make seven, which puts Close at index 6.
  ASSERT_EQ(menu->Items().Count(), 7);
  EXPECT_TRUE(menu->Items().Items(5)->IsLine()) << "a separator after Maximize";
  EXPECT_EQ(menu->ItemClose->ShortCut(), scAlt | VK_F4);
  for (const TItem& item : items) {
    EXPECT_EQ(item.Item->Caption(), item.Caption);
    EXPECT_EQ(item.Item->Name(), item.Name);
    EXPECT_EQ(item.Item->Tag, static_cast<intptr_t>(item.Command)) << item.Caption;
    // Cleared before a click, so the comparison asks for exactly one command and not just for the
    // right one among several.
    form->Commands.clear();
    item.Item->Click();
    EXPECT_EQ(form->Commands, std::vector<WPARAM>{item.Command}) << item.Caption;
  }
}

struct TFormCase {
  const char* What;
  TFormBorderStyle Border;
  TFormStyle Style;
  TBorderIcons Icons;
  TWindowState State;
  bool SysMenuRemoved;
  const char* Items;  // Restore, Move, Size, Minimize, Maximize, Close: E shown, d disabled, - hidden
};

TEST_F(SkinSystemMenuTest, TheFormsKindDecidesWhatIsShownAndEnabled) {
  constexpr TBorderIcons all = biSystemMenu | biMinimize | biMaximize;
  // Read in pairs, the rows show one change at a time. Maximizing a sizeable form turns "dEEEEE"
  // into "EdEEdE": Restore becomes enabled, Move and Maximize disabled. An MDI child in the same
  // state keeps Maximize enabled. Border styles without these commands hide them instead of
  // disabling them.
  const TFormCase cases[] = {
      {"dialog", bsDialog, fsNormal, all, wsNormal, true, "-E---E"},
      {"sizeable", bsSizeable, fsNormal, all, wsNormal, true, "dEEEEE"},
      {"maximized sizeable", bsSizeable, fsNormal, all, wsMaximized, true, "EdEEdE"},
      {"maximized MDI child", bsSizeable, fsMDIChild, all, wsMaximized, true, "EdEEEE"},
      {"minimized single without icons", bsSingle, fsNormal, biSystemMenu, wsMinimized, true, "EEdddE"},
      {"sizeable tool window", bsSizeToolWin, fsNormal, all, wsNormal, true, "-EE--E"},
      {"system menu style kept", bsSizeable, fsNormal, all, wsNormal, false, "-EE---"},
  };
  // All five properties are set in each round, so nothing is carried over from the case before.
  for (const TFormCase& c : cases) {
    form->SetBorderStyle(c.Border);
    form->SetFormStyle(c.Style);
    form->SetBorderIcons(c.Icons);
    form->SetWindowState(c.State);
    provider->SysMenuStyleRemoved = c.SysMenuRemoved;
    EXPECT_EQ(Items(), c.Items) << c.What;
    EXPECT_EQ(menu->CloseShown(), c.SysMenuRemoved) << c.What;
  }
}

TEST_F(SkinSystemMenuTest, MinimizingTheMainFormMinimizesTheApplication) {
  // The first form made by CreateForm() becomes the application's main form, which is what the
  // menu compares its Form with.
  auto* main = Application().CreateForm<TCommandForm>();
  ASSERT_EQ(Application().MainForm(), main);
  menu->Form = main;
  menu->ItemMinimize->Click();
  EXPECT_TRUE(Application().Minimized());
  EXPECT_TRUE(main->Commands.empty()) << "no SC_MINIMIZE";
  // The application is shared with other tests, so it is brought back and the main form is
  // deleted.
  Application().Restore();
  delete main;
}

TEST_F(SkinSystemMenuTest, TheSkinListBreaksIntoColumnsOfTwentyBeforeTheItems) {
  std::vector<std::string> names;
  // The zero in front keeps the sorted order equal to the number: "Skin02" comes before "Skin10".
  // With the 44 names here and "TestSkin" the list has 45 entries, and "TestSkin" is the last, at
  // index 44.
  for (int i = 0; i < 44; ++i) names.push_back("Skin" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  AddSkinFolders(names);
  menu->AddSkinList();
  TMenuItem* list = menu->Items().Items(0);
  EXPECT_EQ(list->Name(), "SkinSelectItem");
  EXPECT_EQ(list->Caption(), "Available skins");
  EXPECT_TRUE(menu->Items().Items(1)->IsLine());
  EXPECT_EQ(menu->Items().Items(2), menu->ItemRestore);
  ASSERT_EQ(list->Count(), 45);
  for (int i = 0; i < list->Count(); ++i) {
    TMenuItem* skin = list->Items(i);
    EXPECT_EQ(skin->Name(), "SkinSelectItem" + std::to_string(i));
    EXPECT_TRUE(skin->RadioItem());
    // A break stands on the first entry of a new column, so the 45 entries fall into columns of
    // 20, 20 and 5.
    EXPECT_EQ(skin->Break(), i == 20 || i == 40 ? mbBreak : mbNone) << i;
    EXPECT_EQ(skin->Checked(), skin->Caption() == "TestSkin") << skin->Caption();
  }
}

TEST_F(SkinSystemMenuTest, ChoosingASkinWithAnAmpersandSetsItsRealName) {
  // A full copy of the test skin, because choosing it loads it. "Rock&Roll" sorts before
  // "TestSkin" and so is entry 0.
  std::filesystem::copy(skin, skins + "/Rock&Roll", std::filesystem::copy_options::recursive);
  menu->AddSkinList();
  TMenuItem* list = menu->Items().Items(0);
  ASSERT_EQ(list->Count(), 2);
  TMenuItem* rock = list->Items(0);
  EXPECT_EQ(rock->Caption(), "Rock&&Roll") << "the \"&\" shown, not underlining";
  rock->Click();
  // The caption has its "&" doubled, so the name set has to be the real one; taken from the
  // caption as it stands it would name a folder that does not exist.
  EXPECT_EQ(manager.SkinName(), "Rock&Roll");
}

TEST(SkinSystemMenuAlone, NoListWithoutAManagerAndNoItemsChangedWithoutAForm) {
  // Earlier tests may have left a default manager, which the menu would fall back on for its list.
  ResetSkinLayerGlobals();
  ASSERT_EQ(DefaultManager(), nullptr);
  TCommandForm form(nullptr);
  auto* menu = new TSkinSystemMenu(new TStandInProvider(&form, nullptr));
  menu->AddSkinList();
  EXPECT_EQ(menu->Items().Count(), 7);
  // Size is hidden by hand, so an update that went ahead without a form would be seen if it showed
  // the item again.
  menu->ItemSize->SetVisible(false);
  menu->UpdateItems();
  EXPECT_FALSE(menu->ItemSize->Visible()) << "no Form";
}

// A raw dialog window keeping the system commands it is sent (and acting
// on them), with the menu of its adapter.
std::vector<WPARAM> DialogCommands;

// Unlike TCommandForm, this passes the command on, so Maximize and Restore really change the
// window. The procedure is a plain function without an object, which is why the commands are kept
// in a global.
LRESULT CommandDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSCOMMAND) DialogCommands.push_back(wParam);
  return DefWindowProc(window, message, wParam, lParam);
}

class SkSystemMenuTest : public ::testing::Test {
protected:
  SkSystemMenuTest() {
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = &CommandDialogProc;
    windowClass.lpszClassName = "CommandDialog";
    RegisterClass(windowClass);
    dialog.Handle = CreateWindowEx(0, "CommandDialog", "", WS_POPUP | WS_CAPTION, 10, 10, 300, 200, nullptr,
                                   nullptr, nullptr);
    menu.DialogAdapter = &dialog;
    // The list outlives a single test, so it is emptied once the window exists.
    DialogCommands.clear();
  }
  ~SkSystemMenuTest() override { DestroyWindow(dialog.Handle); }

  std::string Items() {
    menu.UpdateItems();
    return States({menu.miRestore, menu.miMove, menu.miSize, menu.miMinimize, menu.miMaximize, menu.miClose});
  }

  // The menu keeps a pointer to the dialog. Declared after it, the menu is destroyed first and the
  // pointer stays good for as long as the menu lives.
  TSkDialogFrame dialog;
  TSkSystemMenu menu;
};

TEST_F(SkSystemMenuTest, SixItemsWithTheirCaptionsNamesAndCommands) {
  struct TItem {
    TMenuItem* Item;
    const char *Caption, *Name;
    WPARAM Command;
  };
  const TItem items[] = {{menu.miRestore, "Restore", "miRestore", SC_RESTORE},
                         {menu.miMove, "Move", "miMove", SC_MOVE},
                         {menu.miSize, "Size", "miSize", SC_SIZE},
                         {menu.miMinimize, "Minimize", "miMinimize", SC_MINIMIZE},
                         {menu.miMaximize, "Maximize", "miMaximize", SC_MAXIMIZE},
                         {menu.miClose, "Close", "miClose", SC_CLOSE}};
  EXPECT_EQ(menu.Owner(), nullptr);
  ASSERT_EQ(menu.Items().Count(), 7);
  EXPECT_TRUE(menu.Items().Items(5)->IsLine()) << "a separator after Maximize";
  EXPECT_EQ(menu.miClose->ShortCut(), scAlt | VK_F4);
  for (const TItem& item : items) {
    EXPECT_EQ(item.Item->Caption(), item.Caption);
    EXPECT_EQ(item.Item->Name(), item.Name);
    EXPECT_EQ(item.Item->Tag, 0) << "no glyph commands on a dialog's menu";
    DialogCommands.clear();
    item.Item->OnClick(item.Item);  // Restore's refresh disables some items
    EXPECT_EQ(DialogCommands, std::vector<WPARAM>{item.Command}) << item.Caption;
  }
}

TEST_F(SkSystemMenuTest, TheFrameKindAndSavedStylesDecideWhatIsShownAndEnabled) {
  struct TCase {
    const char* What;
    int Kind;
    DWORD Style;
    int Show;  // SW_SHOWNORMAL, SW_SHOWMAXIMIZED or SW_MINIMIZE
    const char* Items;
  };
  constexpr DWORD boxes = WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  // The same frame normal and zoomed goes from "dEdEEE" to "EddEdE": Restore is enabled, Move and
  // Maximize are disabled. Without either box style Minimize and Maximize are hidden, and without
  // WS_SYSMENU Close is hidden too.
  const TCase cases[] = {
      {"modal frame", FrameKindModal, WS_SYSMENU | DS_MODALFRAME | boxes, SW_SHOWNORMAL, "-E-EdE"},
      {"fixed frame", FrameKindFixed, WS_SYSMENU | boxes, SW_SHOWNORMAL, "dEdEEE"},
      {"fixed frame zoomed", FrameKindFixed, WS_SYSMENU | boxes, SW_SHOWMAXIMIZED, "EddEdE"},
      {"sizing frame without boxes", FrameKindSizing, WS_SYSMENU | WS_THICKFRAME, SW_SHOWNORMAL, "dEE--E"},
      {"sizing frame iconic", FrameKindSizing, WS_SYSMENU | WS_THICKFRAME | boxes, SW_MINIMIZE, "EEddEE"},
      {"sizing tool window", FrameKindSizingTool, WS_SYSMENU, SW_SHOWNORMAL, "-EE--E"},
      {"popup without caption", FrameKindNone, WS_MAXIMIZEBOX, SW_SHOWNORMAL, "-E--d-"},
  };
  for (const TCase& c : cases) {
    // Undoes the zoomed or iconic state of the case before, so the state asked for next starts
    // from a normal window.
    ShowWindow(dialog.Handle, SW_RESTORE);
    ShowWindow(dialog.Handle, c.Show);
    dialog.FrameKind = c.Kind;
    // The menu goes by the style saved in the adapter, not by that of the window, which was
    // created once with a fixed style and is not changed here.
    dialog.Style = c.Style;
    EXPECT_EQ(Items(), c.Items) << c.What;
  }
}

TEST_F(SkSystemMenuTest, MaximizeAndRestoreRefreshTheItems) {
  dialog.Style = WS_SYSMENU | WS_MAXIMIZEBOX;
  ShowWindow(dialog.Handle, SW_SHOWNORMAL);
  EXPECT_EQ(Items(), "dEd-EE");
  menu.miMaximize->Click();
  EXPECT_TRUE(IsZoomed(dialog.Handle));
  // States() is called without Items(), which would refresh the menu itself, so the new letters
  // can only come from the click.
  EXPECT_EQ(States({menu.miRestore, menu.miMove, menu.miMaximize}), "Edd") << "refreshed by the click";
  menu.miRestore->Click();
  EXPECT_FALSE(IsZoomed(dialog.Handle));
  EXPECT_EQ(States({menu.miRestore, menu.miMove, menu.miMaximize}), "dEE");
}

TEST(SkSystemMenuAlone, WithoutADialogNothingIsSentOrChanged) {
  // No DialogAdapter is set. Size is hidden first so that a change by UpdateItems() would show,
  // and the click at the end has to return without a window to send its command to.
  TSkSystemMenu menu;
  menu.miSize->SetVisible(false);
  menu.UpdateItems();
  EXPECT_FALSE(menu.miSize->Visible());
  menu.miClose->Click();
}

}  // namespace
