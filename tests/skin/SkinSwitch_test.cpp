// The skin manager at work: a skin set by name, announced to the windows,
// recoloured and taken away, as a skinned panel on a form of the
// application and the change events see it.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/Exceptions.h"
#include "runtime/StringList.h"
#include "skin/SkinPanel.h"
#include "skin/menus/SkProvider.h"
#include "skin/paint/PixelRoutines.h"
#include "skin/skins/PackedSkin.h"
#include "skin/skins/SkinManager.h"
#include "skin/skins/StoredSkins.h"
#include "tests/runtime/TempFolder.h"
#include "tests/skin/BitmapBytes.h"
#include "tests/skin/MessageSpy.h"
#include "tests/skin/TestSkinWriter.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/win/Hook.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/SysMetrics.h"

namespace {

// The pixels come row by row, so the one at (x, y) has the index y * Width + x: in a bitmap 48
// wide, (0, 5) is number 240. The result is a copy, which lets a test keep the colours from before
// a change and compare them afterwards.
std::vector<TColor> PixelsOf(TBitmap& bmp) {
  std::vector<TColor> pixels;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) pixels.push_back(bmp.Canvas().Pixel(x, y));
  return pixels;
}

// The test skin in "Skins", a shown form of the application holding a
// skinned panel whose skin commands are recorded, and the default manager,
// made after the platform was read (so it hooks the application window),
// pointed at "Skins" with no skin yet.
class SkinSwitchTest : public ::testing::Test {
protected:
  SkinSwitchTest() : skins((temp.Path() / "Skins").string()) {
    std::filesystem::create_directories(skins);
    skin = WriteTestSkin(skins);
    ReadOSVersion();
    form = new TForm(&Application());
    form->SetBorderStyle(bsNone);
    form->SetBounds(10, 10, 300, 200);
    panel = new TSkinPanel(form);
    panel->SetParent(form);
    panel->SetBounds(20, 20, 150, 80);
    // Recording begins before the form is shown, so the list also holds messages that have nothing
    // to do with the manager. Heard() picks out the ones that count.
    seen = Record(*panel);
    form->Show();
    ProcessEverything();
    manager = std::make_unique<TSkinManager>(nullptr);
    manager->SetSkinDirectory(skins);
    // The counters are attached after the folder is set and before any skin is named, so a test
    // starts with both at 0 and the first SetSkinName() brings them to 1.
    manager->OnBeforeChange = [this](TObject*) { ++before; };
    manager->OnAfterChange = [this](TObject*) { ++after; };
  }
  // The controls go before the manager they ask.
  ~SkinSwitchTest() override {
    delete form;
    manager.reset();
  }

  // Skin commands of the sub-command from this manager the panel heard.
  int Heard(WORD sub, const TSkinManager* from = nullptr) const {
    // A skin command carries its manager's address in LParam, which keeps two managers'
    // announcements apart. Without from, the fixture's own manager is meant, so such a call makes
    // sense only while manager holds one.
    const LPARAM sender = reinterpret_cast<LPARAM>(from ? from : manager.get());
    int count = 0;
    // The condition is added as 0 or 1, so a message counts when the command, the sub-command and
    // the sender all match.
    for (const TMessage& m : *seen) count += m.Msg == SM_SKINCMD && SubCommandOf(m.WParam) == sub && m.LParam == sender;
    return count;
  }
  const TSkinGeneralData& Section(const std::string& name) const {
    // The index goes on unchecked, so the section must exist in the loaded skin. The result refers
    // to the manager's own data; the tests ask again after a change instead of keeping it.
    return manager->Section(manager->SectionIndexOf(name));
  }
  // The test skin from its folder, whatever the manager held before.
  void LoadTestSkin() {
    // The case before may have left Active either way: a name that is not found switches it off, a
    // load that fails leaves it on. Going through false and back to true ends in the same state
    // from both.
    manager->SetActive(false);
    manager->SetSkinName("TestSkin");
    manager->SetActive(true);
  }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    // Truncating matters where a loop writes the same file again: a shorter content would
    // otherwise keep the tail of the longer one before it.
    std::ofstream(std::filesystem::path(skins) / name, std::ios::binary | std::ios::trunc) << bytes;
  }
  std::vector<std::string> Listed(int kinds, std::string& first) const {
    TStringList list;
    // The entry put in beforehand would turn up among the names if ListSkins() added to the list
    // instead of replacing what it holds.
    list.Add("stale");
    manager->ListSkins(list, kinds, first);
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list.Strings(i));
    return names;
  }
  void ExpectNoSkin(const char* when) const {
    // Both sides are looked at: the panel must have let go of its section, with -1 for none, and
    // the manager must have dropped the tables, the master bitmap and the version text that came
    // with the skin.
    EXPECT_EQ(panel->SkinData().SectionIndex, -1) << when;
    EXPECT_TRUE(manager->SectionData.empty()) << when;
    EXPECT_TRUE(manager->Masks.empty()) << when;
    EXPECT_TRUE(manager->Patterns.empty()) << when;
    EXPECT_EQ(manager->MasterBitmap(), nullptr) << when;
    EXPECT_EQ(manager->SkinInfo(), "N/A") << when;
  }

  // Members are initialised in the order they are declared, and skins is built from temp.Path(),
  // so temp has to stay above it. Being first, it is also destroyed last, after everything that
  // works with the folder.
  TempFolder temp;
  const std::string skins;
  std::string skin;
  // Made with the application as its owner, which outlives the test, so the destructor deletes it
  // by hand. The panel is made with the form as owner and parent and is not deleted separately.
  TForm* form;
  TSkinPanel* panel;
  TSeen seen;
  std::unique_ptr<TSkinManager> manager;
  int before = 0;
  int after = 0;
};

TEST_F(SkinSwitchTest, TheSameNameTwiceLoadsAndAnnouncesTwiceAndActiveFalseRemovesIt) {
  manager->SetSkinName("TestSkin");
  // Setting the name that is already set is not skipped: it reads the skin again, with both change
  // events and a further announcement. Other tests rely on this to reload a skin whose files they
  // have changed.
  manager->SetSkinName("TestSkin");
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, 2);
  EXPECT_EQ(Heard(scSkinApplied), 2);
  EXPECT_GE(Heard(scSkinChanged), 2) << "each announcement repaints";
  EXPECT_EQ(manager->SkinInfo(), "6.05");
  EXPECT_TRUE(manager->SkinActive());
  EXPECT_EQ(panel->SkinData().SectionIndex, manager->SectionIndexOf("PANEL"));
  // The comparison above would also hold if both sides were -1, so this line makes sure that the
  // section was really found.
  EXPECT_GE(panel->SkinData().SectionIndex, 0);

  manager->SetActive(false);
  EXPECT_EQ(Heard(scSkinRemoved), 1);
  ExpectNoSkin("after Active false");
  EXPECT_EQ(after, 2) << "no change event for Active";
}

TEST_F(SkinSwitchTest, ASkinReadWhileLoadingIsAnnouncedAtLoadedWithoutARepaint) {
  manager->BeginLoading();
  manager->SetSkinName("TestSkin");
  EXPECT_EQ(before, 1) << "loaded while the properties are read";
  // Reading and announcing come apart here: the skin is loaded at once, but the windows hear of it
  // only when Loaded() ends the reading of the properties.
  EXPECT_EQ(Heard(scSkinApplied), 0);
  manager->Loaded();
  EXPECT_EQ(Heard(scSkinApplied), 1);
  EXPECT_EQ(Heard(scSkinChanged), 0) << "no repaint pass";
  EXPECT_TRUE(manager->SkinActive());
}

TEST_F(SkinSwitchTest, CommonSectionsReloadAndTheSkinsFolderBecomesTheSkinPath) {
  manager->SetSkinName("TestSkin");
  TStringList common;
  // The section is written with a blank in its name and looked up without one. The value is in
  // Pascal's hexadecimal notation, so $00FF0000 is expected back as 0x00FF0000.
  common.SetText("[EXTRA SECTION]\nCOLOR = $00FF0000\n");
  manager->SetCommonSections(common);
  EXPECT_EQ(before, 2) << "assigning reloads";
  EXPECT_EQ(Heard(scSkinApplied), 2);
  EXPECT_EQ(Section("EXTRASECTION").Color, 0x00FF0000U) << "blanks removed";
  // This passes the folder of the skin itself, not the one that holds the skins. The path changes
  // at once while before stays at 2.
  manager->SetSkinDirectory(skin);
  EXPECT_EQ(manager->GlobalInfo.SkinPath, skin) << "the resolved folder; nothing reloads";
  EXPECT_EQ(before, 2);
}

TEST_F(SkinSwitchTest, SaturationBeyondAHundredChangesNothingAndMinusAHundredGreysEveryColour) {
  manager->SetSkinName("TestSkin");
  const std::vector<TColor> master = PixelsOf(*manager->MasterBitmap());
  const int button = manager->MaskIndexOfNames("BUTTON", "BORDERSMASK");
  ASSERT_GE(button, 0);
  const std::vector<TColor> own = PixelsOf(*manager->Masks[button].Image);
  // Taken before the shift, because loading the skin has already caused repaints and only the
  // growth after this point belongs to SetSaturation().
  const int changes = Heard(scSkinChanged);

  manager->SetSaturation(101);
  EXPECT_EQ(PixelsOf(*manager->MasterBitmap()), master);
  EXPECT_EQ(Section("PANEL").Color, TestSkin::PanelColor);
  EXPECT_GT(Heard(scSkinChanged), changes) << "the windows repaint";

  manager->SetSaturation(-100);
  const std::vector<TColor> grey = PixelsOf(*manager->MasterBitmap());
  // Pixels that were magenta or grey must come through unchanged, so they say nothing about the
  // shift. Counting the others, and asking for more than a thousand below, keeps the loop from
  // passing on a picture without colours.
  int coloured = 0;
  for (size_t i = 0; i < master.size(); ++i) {
    if (master[i] == TestSkin::Magenta || IsGrey(master[i])) {
      EXPECT_EQ(grey[i], master[i]) << "pixel " << i << " keeps magenta and grey";
    } else {
      ++coloured;
      EXPECT_TRUE(IsGrey(grey[i])) << "pixel " << i;
    }
  }
  EXPECT_GT(coloured, 1000);
  // The index is looked up again instead of using button, so the check does not depend on the mask
  // keeping its place when the colours are shifted.
  for (TColor c : PixelsOf(*manager->Masks[manager->MaskIndexOfNames("BUTTON", "BORDERSMASK")].Image))
    EXPECT_TRUE(IsGrey(c)) << "an own picture too";
  EXPECT_NE(own, PixelsOf(*manager->Masks[manager->MaskIndexOfNames("BUTTON", "BORDERSMASK")].Image));
  EXPECT_TRUE(IsGrey(Section("PANEL").Color));
  EXPECT_TRUE(IsGrey(Section("PANEL").GradientArray.front().Color2));
  // -1 marks an outline that is not drawn. Treated as a colour it would be greyed like the rest
  // and turn into a visible one, so the shift has to step over it.
  EXPECT_EQ(Section("PANEL").FontColor[2], TColor(-1)) << "an outline not drawn stays -1";
  EXPECT_TRUE(manager->SkinActive()) << "the shifted skin is still the active one";
}

TEST_F(SkinSwitchTest, AHueSetWithoutASkinAppliesAtTheNextLoadAndZeroBringsTheColoursBack) {
  // The offset is kept although there is nothing to shift yet, and the colours are already turned
  // when the skin is first loaded.
  manager->SetHueOffset(90);
  EXPECT_EQ(before, 0) << "nothing loads without a skin";
  manager->SetSkinName("TestSkin");
  const TColor ring = TestSkin::FrameColors[0];
  EXPECT_EQ(Section("PANEL").Color, RotateHue(90, TestSkin::PanelColor));
  EXPECT_EQ(manager->MasterBitmap()->Canvas().Pixel(0, 5), RotateHue(90, ring));
  // A grey has equal parts of red, green and blue and so no hue to turn: 0x404040 stays as it is
  // at 90 degrees.
  EXPECT_EQ(manager->GlobalInfo.Shadow1Color, 0x00404040U) << "grey";

  // The exact colours of the test skin are expected back, so the offset works from the skin's own
  // colours and not from those already turned.
  manager->SetHueOffset(0);
  EXPECT_EQ(Section("PANEL").Color, TestSkin::PanelColor);
  EXPECT_EQ(manager->MasterBitmap()->Canvas().Pixel(0, 5), ring);
  EXPECT_EQ(before, 1) << "a colour shift is no change of skin";
}

TEST_F(SkinSwitchTest, ASecondManagerMadeDefaultAnnouncesItsSkinAndFalseKeepsTheDefault) {
  manager->SetSkinName("TestSkin");
  TSkinManager second(nullptr);
  second.SetSkinDirectory(skins);
  second.SetSkinName("TestSkin");
  EXPECT_FALSE(second.IsDefault());
  manager->SetIsDefault(false);
  EXPECT_TRUE(manager->IsDefault()) << "the default stays";

  // The second manager may have announced its skin before, so only the growth is tested. Becoming
  // the default has to add exactly one announcement, without the skin being set again.
  const int heard = Heard(scSkinApplied, &second);
  second.SetIsDefault(true);
  EXPECT_EQ(DefaultManager(), &second);
  EXPECT_FALSE(manager->IsDefault());
  EXPECT_EQ(Heard(scSkinApplied, &second), heard + 1);
  // The panel was given no manager of its own, so it follows the default one, and its section
  // index must now come from the second manager's table.
  EXPECT_EQ(panel->SkinData().GetSkinManager(), &second);
  EXPECT_EQ(panel->SkinData().SectionIndex, second.SectionIndexOf("PANEL"));
}

TEST_F(SkinSwitchTest, DestroyingTheDefaultLeavesNoDefaultThoughAnotherExists) {
  // Made while the fixture's manager is the default, so it is not the default itself, and the loss
  // of the other one does not promote it.
  TSkinManager second(nullptr);
  manager.reset();
  EXPECT_EQ(DefaultManager(), nullptr);
}

TEST_F(SkinSwitchTest, AFailedLoadTakesTheOldSkinAwayAndNoSkinFoundSwitchesOff) {
  manager->SetSkinName("TestSkin");
  ASSERT_GE(panel->SkinData().SectionIndex, 0);
  std::string options = TestSkinOptions();
  // Only the first five characters of the match are replaced, which gives "^00x0,0000,0048,0016"
  // with a first number that cannot be converted. Should the text be absent from the options,
  // find() returns npos and replace() throws, so the test cannot pass on an undamaged file.
  options.replace(options.find("^0000,0000,0048,0016"), 5, "^00x0");
  std::ofstream(skin + "/Options.dat", std::ios::binary | std::ios::trunc) << options;
  // The same name reads the damaged file. The old skin is taken away and stays away when the load
  // throws, and since the exception comes before the second change event, after remains 1.
  EXPECT_THROW(manager->SetSkinName("TestSkin"), EConvertError);
  EXPECT_EQ(after, 1) << "no change event after a failed load";
  EXPECT_EQ(Heard(scSkinRemoved), 1);
  ExpectNoSkin("after a failed load");
  EXPECT_TRUE(manager->Active()) << "Active keeps its value";

  // A name that is not found is no error: nothing is thrown, the change event does come and Active
  // goes off. The removal is announced again, although no skin was left to remove.
  manager->SetSkinName("NoSuchSkin");
  EXPECT_FALSE(manager->Active());
  EXPECT_EQ(after, 2);
  EXPECT_EQ(Heard(scSkinRemoved), 2);
  ExpectNoSkin("without a skin of the name");
}

TEST_F(SkinSwitchTest, TheDialogHookComesWithTheDefaultManagersSkinOnly) {
  // The number of hooks is taken first and compared relatively, so hooks set by others do not
  // disturb the test.
  const int hooks = InstalledHookCount();
  manager->SetSkinName("TestSkin");
  EXPECT_TRUE(manager->HookInstalled());
  EXPECT_EQ(InstalledHookCount(), hooks + 1) << "announced by the default manager";
  EXPECT_EQ(CallCbtHooks(HCBT_SETFOCUS, 0, 0), 0) << "it only passes on";

  DialogProviders.push_back(new TSkProvider(nullptr));
  manager->SetActive(false);
  EXPECT_FALSE(manager->HookInstalled());
  EXPECT_EQ(InstalledHookCount(), hooks) << "removed";
  EXPECT_TRUE(DialogProviders.empty()) << "the dialog providers go with it";

  // The fixture's manager is still the default, with its skin switched off, so this one gets a
  // skin without being the default.
  TSkinManager second(nullptr);
  second.SetSkinDirectory(skins);
  second.SetSkinName("TestSkin");
  EXPECT_FALSE(second.HookInstalled());
  EXPECT_EQ(InstalledHookCount(), hooks) << "announced by a second manager";

  // The default has to go first, and the new manager is put into design mode before it gets a
  // skin, so that the announcement already finds the flag set.
  manager.reset();
  TSkinManager designed(nullptr);
  designed.SetDesigning(true);
  designed.SetSkinDirectory(skins);
  designed.SetSkinName("TestSkin");
  designed.SetIsDefault(true);
  EXPECT_TRUE(designed.IsDefault());
  EXPECT_FALSE(designed.HookInstalled());
  EXPECT_EQ(InstalledHookCount(), hooks) << "in design mode";
}

TEST_F(SkinSwitchTest, AManagerSwitchedToDesignModeKeepsItsHookUntilItIsFreed) {
  const int hooks = InstalledHookCount();
  manager->SetSkinName("TestSkin");
  DialogProviders.push_back(new TSkProvider(nullptr));
  manager->SetDesigning(true);
  manager->SetActive(false);
  EXPECT_TRUE(manager->HookInstalled()) << "removing the skin in design mode leaves the hook";
  manager->SetActive(true);

  // Leaving the hook in place is right only while the manager lives. Freeing it must remove the
  // hook even in design mode, or the hook would outlast the manager that installed it.
  manager.reset();
  EXPECT_EQ(InstalledHookCount(), hooks) << "the freed manager's hook went with it";
  EXPECT_TRUE(DialogProviders.empty()) << "and so did its dialog providers";

  // With the old default gone, a new manager takes that place by being made, and so gets a hook
  // with its first skin.
  manager = std::make_unique<TSkinManager>(nullptr);
  manager->SetSkinDirectory(skins);
  manager->SetSkinName("TestSkin");
  EXPECT_TRUE(manager->HookInstalled()) << "the next default manager installs its own";
  EXPECT_EQ(InstalledHookCount(), hooks + 1);
}

TEST_F(SkinSwitchTest, ThemeChangesToTheApplicationWindowAreSwallowedWhilePopupsAreSkinned) {
  int delivered = 0;
  // Returning false lets the message go on as if the spy were not there. The spy counts just the
  // theme changes that the manager's own hook has not swallowed before them.
  const int spy = Application().HookMainWindow([&](TMessage& message) {
    delivered += message.Msg == WM_THEMECHANGED;
    return false;
  });
  SendMessage(Application().Handle(), WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(delivered, 0) << "swallowed, skin or not";
  manager->SetSkinnedPopups(false);
  SendMessage(Application().Handle(), WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(delivered, 1) << "delivered with SkinnedPopups off";

  manager.reset();
  // The platform is read when a manager is made, so the flag has to change after the old manager
  // is gone and before the new one exists. It is a global; the fixture's constructor sets it again
  // through ReadOSVersion().
  IsNTPlatform = false;
  TSkinManager unhooked(nullptr);
  SendMessage(Application().Handle(), WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(delivered, 2) << "the default manager hooks nothing off the NT family";
  // The spy refers to a local variable, so it must be taken off before the test returns.
  Application().UnhookMainWindow(spy);
}

TEST(SkinManagerPlatform, TheSystemIsOfTheNtFamilyVersionSix) {
  OSVERSIONINFO info;
  ASSERT_TRUE(GetVersionEx(info));
  EXPECT_EQ(info.dwPlatformId, 2U);
  EXPECT_EQ(info.dwMajorVersion, 6U);
  // Five fields of four bytes and a text of 128 characters make 20 + 128 = 148.
  EXPECT_EQ(sizeof(OSVERSIONINFO), 148U);
  OSVERSIONINFO wrong;
  // 20 covers the numbers without the text. The call has to compare the size it is given and
  // refuse one that is not the structure's own.
  wrong.dwOSVersionInfoSize = 20;
  EXPECT_FALSE(GetVersionEx(wrong));
  // Set to the wrong value first, so the check below passes only if ReadOSVersion() really writes
  // the flag.
  IsNTPlatform = false;
  ReadOSVersion();
  EXPECT_TRUE(IsNTPlatform);
}

TEST(SkinManagerOptions, DefaultsAndThirdPartyNamesThatReachTheListsAtLoadedOnly) {
  TSkinManager manager(nullptr);
  EXPECT_TRUE(manager.SkinnedPopups());
  EXPECT_TRUE(manager.IsDefault());
  EXPECT_TRUE(manager.Active());
  EXPECT_EQ(manager.SkinDirectory(), "c:\\Skins");
  EXPECT_EQ(manager.SkinName(), "");
  EXPECT_EQ(manager.SkinInfo(), "N/A");
  EXPECT_EQ(manager.SkinningRules, srStdForms | srStdDialogs | srThirdParty);
  EXPECT_EQ(std::string(TSkinManager::Version), "6.05");
  const TSkAnimEffects& effects = manager.AnimEffects;
  EXPECT_EQ(effects.Manager, &manager);
  EXPECT_EQ(effects.Buttons.Manager, &manager);
  EXPECT_EQ(effects.Buttons.Events, beMouseEnter | beMouseLeave | beMouseDown | beMouseUp);
  // The three animations are of different types and are reached through their common base, so one
  // loop can check the defaults they share. SkinChanging differs in its time, 100 instead of 0,
  // and is checked by itself.
  for (const TSkFormAnimation* animation : {static_cast<const TSkFormAnimation*>(&effects.DialogShow),
                                            static_cast<const TSkFormAnimation*>(&effects.FormShow),
                                            static_cast<const TSkFormAnimation*>(&effects.PageChange)}) {
    EXPECT_TRUE(animation->Active);
    EXPECT_EQ(animation->Time, 0);
  }
  EXPECT_TRUE(effects.SkinChanging.Active);
  EXPECT_EQ(effects.SkinChanging.Time, 100);
  for (int kind = 0; kind < ThirdPartyList::KindCount; ++kind) {
    const TStringList& list = manager.ThirdLists(ThirdPartyList::TKind(kind));
    ASSERT_EQ(list.Count(), 1) << kind;
    EXPECT_EQ(list.Strings(0), " ") << "a single blank line";
  }

  // SetNames() only stores the text; Loaded() splits it into the lists, one class name to a line.
  // The two lines here therefore give a count of 2, and the later "TLater" leaves it there.
  manager.ThirdParty.SetNames(ThirdPartyList::ThirdGrids, "TMyGrid\nTOtherGrid");
  EXPECT_EQ(manager.ThirdLists(ThirdPartyList::ThirdGrids).Strings(0), " ") << "not before Loaded";
  manager.BeginLoading();
  manager.Loaded();
  const TStringList& grids = manager.ThirdLists(ThirdPartyList::ThirdGrids);
  ASSERT_EQ(grids.Count(), 2);
  EXPECT_EQ(grids.Strings(1), "TOtherGrid");
  EXPECT_EQ(manager.ThirdLists(ThirdPartyList::ThirdGridEh).Strings(0), " ") << "list 11 is GridEh";
  manager.ThirdParty.SetNames(ThirdPartyList::ThirdGrids, "TLater");
  EXPECT_EQ(manager.ThirdLists(ThirdPartyList::ThirdGrids).Count(), 2) << "later changes stay out";
}

TEST_F(SkinSwitchTest, ListSkinsNamesStoredSkinsSkinFoldersAndPackedFilesSorted) {
  const std::filesystem::path folder = skins;
  // The folder tells what is not a skin: "Empty" has no "Options.dat", ".hidden" has one but
  // begins with a dot, as does ".quiet.skz", and "B.SKZ" has its ending in capitals. None of them
  // may appear in the lists below.
  std::filesystem::create_directories(folder / "Empty");
  std::filesystem::create_directories(folder / ".hidden");
  std::ofstream(folder / ".hidden" / "Options.dat") << "[GLOBALINFO]\n";
  for (const char* file : {"a.skz", "B.SKZ", "my.skin.skz", ".quiet.skz"}) WriteFile(file, "x");
  manager->InternalSkins().Add().SetName("Zeta");
  manager->InternalSkins().Add().SetName("Beta");
  const struct {
    int Kinds;
    std::vector<std::string> Names;
  } cases[] = {
      {0, {"Beta", "TestSkin", "Zeta"}},
      {1, {"a", "Beta", "my.skin", "Zeta"}},
      {2, {"a", "Beta", "my.skin", "TestSkin", "Zeta"}},
  };
  // Stored skins are listed for every kind; 0 adds the folders, 1 the packed files and 2 both.
  // Sorting ignores case, so "my.skin" comes before "TestSkin". The first name is taken before
  // sorting: the stored skins are collected first, in the order they were added, which gives
  // "Zeta".
  for (const auto& c : cases) {
    std::string first = "stale";
    EXPECT_EQ(Listed(c.Kinds, first), c.Names) << c.Kinds;
    EXPECT_EQ(first, "Zeta") << "the first collected";
  }
  manager->InternalSkins().Clear();
  // A folder that does not exist gives an empty list without an error, and the old value of first
  // is cleared too.
  manager->SetSkinDirectory((folder / "Empty" / "none").string());
  std::string first = "stale";
  EXPECT_TRUE(Listed(2, first).empty());
  EXPECT_EQ(first, "");
}

TEST_F(SkinSwitchTest, APackedFileWinsOverTheFolderUnlessFoldersArePreferred) {
  // The fixture has already written the skin as a folder, so now both forms exist under one name.
  WritePackedTestSkin(skins);
  manager->SetSkinName("TestSkin");
  EXPECT_TRUE(manager->IsPacked());
  EXPECT_EQ(manager->GlobalInfo.SkinPath, skins + "/");
  EXPECT_EQ(manager->SectionData.size(), 44U);
  ASSERT_NE(manager->MasterBitmap(), nullptr);
  EXPECT_EQ(manager->MasterBitmap()->Width(), TestSkin::MasterWidth) << "\"master.bmp\" among the members";
  EXPECT_EQ(manager->Patterns.size(), 1U);
  EXPECT_EQ(panel->SkinData().SectionIndex, manager->SectionIndexOf("PANEL"));
  const std::vector<TColor> packed = PixelsOf(*manager->MasterBitmap());

  PreferSkinFolders = true;
  manager->SetSkinName("TestSkin");
  EXPECT_FALSE(manager->IsPacked());
  EXPECT_EQ(PixelsOf(*manager->MasterBitmap()), packed) << "the same skin";
  // The shift reads the skin anew and does not look at the preference, so the packed file wins
  // again although PreferSkinFolders is still true.
  manager->SetHueOffset(30);
  EXPECT_TRUE(manager->IsPacked()) << "a colour shift does not ask for folders";
  // The switch is global and would otherwise change where later tests load their skins from.
  PreferSkinFolders = false;
}

TEST_F(SkinSwitchTest, APackedNameWithDotsListsWithoutItsEndingAndLoads) {
  std::filesystem::rename(WritePackedTestSkin(skins), std::filesystem::path(skins) / "my.skin.skz");
  // Only the last ending is cut off the file name, so "my.skin.skz" is listed as "my.skin", and
  // the same name has to find the file again. Kind 1 leaves out the test skin's folder.
  std::string first;
  EXPECT_EQ(Listed(1, first), std::vector<std::string>{"my.skin"});
  manager->SetSkinName("my.skin");
  EXPECT_TRUE(manager->Active());
  EXPECT_TRUE(manager->IsPacked());
  EXPECT_EQ(manager->SkinInfo(), "6.05");
}

// Damaged packed files set by name after the test skin was loaded: each
// takes that skin away and leaves none, with the error that names it.
TEST_F(SkinSwitchTest, ADamagedPackedFileLeavesNoSkin) {
  TRecordingMessageBoxes boxes;
  const std::vector<TPackedMember> members = TestSkinMembers();
  const std::string whole = PackSkin(members);
  // Overwrites four bytes with the value, lowest byte first, as the file stores its numbers:
  // with(4, -5) puts FB FF FF FF over Count. The rest of the file and its length stay the same, so
  // a case differs from the whole file in one number.
  const auto with = [&](size_t at, std::int32_t value) {
    std::string bytes = whole;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
    return bytes;
  };
  // "ASzf", Count, NameLength, "Options.dat", UnpackedSize, the zlib stream.
  constexpr size_t name = 12, size = name + 11, stream = size + 4;
  // Magic, Count and NameLength take four bytes each, so the first name begins at 12, its unpacked
  // size at 12 + 11 = 23 and its stream at 27. NameLength itself is at name - 4 = 8.
  std::int32_t optionsSize = std::int32_t(members.front().Data.size());
  std::string flipped = whole;
  // One bit changes and the length does not, so the reading finds all its bytes and the failure
  // comes from unpacking them, with zlib's own message.
  flipped[stream + 1] ^= 0x40;
  const std::string readError = "Stream read error";
  const struct {
    const char* Name;
    std::string Bytes;
    std::string Error;  // empty: no skin found, no error
  } cases[] = {
      {"magic \"aSzf\"", "a" + whole.substr(1), ""},
      {"no \"Options.dat\"", PackSkin({members.begin() + 1, members.end()}), ""},
      {"cut after a name", whole.substr(0, size), readError},
      {"cut inside a stream", whole.substr(0, stream + 6), readError},
      {"NameLength -1", with(name - 4, -1), readError},
      {"NameLength 2^31 - 1", with(name - 4, INT32_MAX), readError},
      {"Count -5", with(4, -5), readError},
      {"Count 3 with two members", PackSkin({members[0], members[1]}).replace(4, 1, 1, '\3'), readError},
      {"UnpackedSize one above", with(size, optionsSize + 1), readError},
      {"UnpackedSize one below", with(size, optionsSize - 1), readError},
      {"a flipped deflate byte", flipped, "data error"},
  };
  for (const auto& c : cases) {
    // A case needs a skin to lose, and the one before it has left none.
    LoadTestSkin();
    ASSERT_GE(panel->SkinData().SectionIndex, 0) << c.Name;
    // The counts go on growing from case to case, so they are noted after the reload and compared
    // by their difference.
    const int removals = Heard(scSkinRemoved), changes = after;
    WriteFile("Broken.skz", c.Bytes);
    std::string raised;
    try {
      manager->SetSkinName("Broken");
    } catch (const EQuantrelError& error) {
      raised = error.what();
    }
    EXPECT_EQ(raised, c.Error) << c.Name;
    EXPECT_EQ(Heard(scSkinRemoved), removals + 1) << c.Name;
    EXPECT_EQ(after, changes + (c.Error.empty() ? 1 : 0)) << c.Name << ": a change event only without an error";
    EXPECT_EQ(manager->Active(), !c.Error.empty()) << c.Name << ": no skin found switches Active off";
    ExpectNoSkin(c.Name);
  }
  // Of all the cases only the wrong magic may show a box; a second one would mean that another
  // kind of damage warns as well as failing.
  EXPECT_EQ(boxes.Shown.size(), 1U) << "the wrong magic is warned about";
}

TEST_F(SkinSwitchTest, StoredSkinsLoadWhenNoFileHasTheName) {
  // The two stored skins differ in form: this one holds its section as properties, the other a
  // whole packed skin as bytes.
  TSkinStoredSkin& zeta = manager->InternalSkins().Add();
  zeta.SetName("Zeta");
  TSkinGeneral& panelSection = zeta.GeneralData().Add();
  panelSection.SectionName = "PANEL";
  panelSection.Color = 0x00123456;
  panelSection.FontColor = panelSection.HotFontColor = "0 -1 -1 -1 -1";
  TSkinStoredSkin& packed = manager->InternalSkins().Add();
  packed.SetName("Packed");
  const std::string bytes = PackSkin(TestSkinMembers());
  packed.PackedData().WriteBuffer(bytes.data(), std::int64_t(bytes.size()));

  // With stored skins present, an unknown name falls back to the first of them and SkinName() is
  // changed to match. Without any, the same call would switch the manager off.
  manager->SetSkinName("NoSuchSkin");
  EXPECT_EQ(manager->SkinName(), "Zeta") << "the first stored skin";
  EXPECT_TRUE(manager->Active());
  EXPECT_FALSE(manager->IsPacked());
  EXPECT_EQ(manager->GlobalInfo.SkinPath, "");
  EXPECT_EQ(Section("PANEL").Color, 0x00123456U);
  // The stored skin has a single section, so the panel's index can only be 0.
  EXPECT_EQ(panel->SkinData().SectionIndex, 0);

  manager->SetSkinName("Packed");
  EXPECT_TRUE(manager->IsPacked()) << "packed data wins";
  EXPECT_EQ(manager->SectionData.size(), 44U);
  EXPECT_EQ(manager->SkinInfo(), "6.05");
}

}  // namespace
