/*
 * Tests how menus are taken over for skinned drawing: attaching and releasing the draw and measure
 * handlers, measuring items, and painting them into bitmaps. Most tests add items to the fixture's
 * popup, run them through its Measured or PaintAlone helper, and check the size or the pixels that
 * result. Measuring and painting also leave results in globals such as CurrentItemType and
 * MenuImages, which tests read right after the call that set them. The frame colours of the test
 * skin show which state was drawn: frame 0 is the normal look, frame 1 the selected or hot one.
 */
#include "skin/menus/SkinableMenus.h"

#include <cmath>
#include <memory>

#include "skin/SkinCommonData.h"
#include "skin/ControlRoutines.h"
#include "skin/SkinToolBar.h"
#include "skin/forms/SkinProvider.h"
#include "tests/skin/BitmapBytes.h"
#include "tests/skin/MenuTestSupport.h"
#include "toolkit/controls/Application.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/SysMetrics.h"

namespace {

using SkinableMenusTest = MenuFixture;

// Plays the application's own draw handler. It draws nothing, because the tests only compare
// whether it is still the one assigned.
void AppDraw(TObject*, TCanvas&, TRect, TOwnerDrawState) {}

TEST_F(SkinableMenusTest, PopupHookingKeepsOtherHandlersAndReleasesOnlyItsOwn) {
  TMenuItem* own = Add(popup.Items(), "Own");
  own->OnAdvancedDrawItem = &AppDraw;
  // Remembered before hooking, because checking only that some handler is assigned would not
  // notice a replacement.
  const TMethod appDraw = own->OnAdvancedDrawItem.Method();
  TMenuItem* parent = Add(popup.Items(), "Parent");
  TMenuItem* nested = Add(*parent, "Nested");
  popup.MenuAnimation = maTopToBottom;

  Menus().HookPopupMenu(&popup, true);
  EXPECT_TRUE(popup.OwnerDraw());
  // maNone is added as a flag beside the existing animation, so releasing can take out that one
  // bit and get the former value back without storing it.
  EXPECT_EQ(popup.MenuAnimation, maTopToBottom | maNone);
  EXPECT_EQ(own->OnAdvancedDrawItem.Method(), appDraw) << "the application's handler stays";
  EXPECT_TRUE(own->OnMeasureItem) << "the unassigned event is taken";
  EXPECT_TRUE(nested->OnAdvancedDrawItem && nested->OnMeasureItem) << "sub-items at every depth";

  // The item now holds handlers from two sources: the application's for drawing and the menus
  // object's for measuring. Release has to tell them apart and clear only the second.
  Menus().HookPopupMenu(&popup, false);
  EXPECT_FALSE(popup.OwnerDraw());
  EXPECT_EQ(popup.MenuAnimation, maTopToBottom) << "maNone removed, the rest kept";
  EXPECT_EQ(own->OnAdvancedDrawItem.Method(), appDraw) << "kept on release";
  EXPECT_FALSE(own->OnMeasureItem);
  EXPECT_FALSE(nested->OnAdvancedDrawItem || nested->OnMeasureItem || parent->OnMeasureItem);
}

TEST_F(SkinableMenusTest, MenuLineItemsGetTheTopLineHandlersOnlyWithSkinnedPopups) {
  TMainMenu menu(nullptr);
  TMenuItem* file = Add(menu.Items(), "&File");
  TMenuItem* open = Add(*file, "Open");
  TMenuItem* edit = Add(menu.Items(), "Edit");
  // On the menu line an application's handler does not survive, unlike in a popup: hooking
  // replaces it, and the release at the end leaves the event empty instead of giving AppDraw back.
  edit->OnAdvancedDrawItem = &AppDraw;

  manager.SetSkinnedPopups(false);
  Menus().HookMainMenu(&menu, true);
  EXPECT_FALSE(menu.OwnerDraw()) << "left unchanged";
  EXPECT_FALSE(file->OnAdvancedDrawItem || file->OnMeasureItem);

  manager.SetSkinnedPopups(true);
  Menus().HookMainMenu(&menu, true);
  EXPECT_TRUE(menu.OwnerDraw());
  EXPECT_NE(edit->OnAdvancedDrawItem.Method(), TMethod{}) << "replaced";
  EXPECT_NE(edit->OnAdvancedDrawItem.Method(), TAdvancedMenuDrawItemEvent(&AppDraw).Method());
  int width = 0, height = 0;
  // Calling the event directly shows which handler was attached, since the height is that of the
  // menu line and not of a popup item. The width counts "File" without the ampersand, which only
  // marks the access key.
  file->OnMeasureItem(file, MeasuringCanvas(), width, height);
  EXPECT_EQ(height, GetSystemMetrics(SM_CYMENU) - 1) << "measured as an item of the menu line";
  EXPECT_EQ(width, MeasuringCanvas().TextWidth("File"));
  EXPECT_FALSE(open->OnMeasureItem) << "only the first level";

  // The items below File are hooked by this separate call, as HookMainMenu stops at the first
  // level.
  Menus().HookItems(file, true);
  EXPECT_TRUE(open->OnMeasureItem);
  Menus().HookMainMenu(&menu, false);
  EXPECT_FALSE(menu.OwnerDraw());
  EXPECT_FALSE(file->OnAdvancedDrawItem || edit->OnAdvancedDrawItem);
}

TEST_F(SkinableMenusTest, TheApplicationsMenusAreReleasedWhenTheirManagerGoes) {
  auto* other = new TSkinManager(nullptr);
  // Owned by the application and not by a form, which is how HookAll comes across it without being
  // handed the menu.
  auto* menu = new TPopupMenu(&Application());
  TMenuItem* item = Add(menu->Items(), "Item");
  other->SkinableMenus().HookAll(true);
  EXPECT_TRUE(other->SkinableMenus().Active());
  EXPECT_TRUE(item->OnAdvancedDrawItem && menu->OwnerDraw());
  // The handlers point into the menus object that belongs to this manager. If they stayed, the
  // next drawing of the menu would call into freed memory, so the destructor must release them
  // while the popup lives on.
  delete other;
  EXPECT_FALSE(item->OnAdvancedDrawItem || item->OnMeasureItem) << "no handler into the freed menus object";
  EXPECT_FALSE(menu->OwnerDraw());
  delete menu;
}

TEST_F(SkinableMenusTest, ASkinnedToolBarHooksDropDownMenusGivenToIt) {
  TForm form(nullptr);
  auto* bar = new TSkinToolBar(&form);
  bar->SetParent(&form);
  // The bar has no manager until this command brings one; its last parameter is the manager to
  // use.
  SendSkinCommand(bar->Handle(), scSkinApplied, reinterpret_cast<LPARAM>(&manager));
  ASSERT_TRUE(bar->SkinData().Skinned(false));
  auto* menu = new TPopupMenu(nullptr);
  Add(menu->Items(), "Item");
  // The menu starts without an owner and already has its item, so hooking happens on insertion
  // alone. The bar belongs to the same form and learns of the new component that way.
  form.InsertComponent(menu);
  EXPECT_TRUE(menu->OwnerDraw());
  EXPECT_TRUE(menu->Items().Items(0)->OnAdvancedDrawItem);
  // Removal releases the handlers and also ends the form's ownership, which is why the test
  // deletes the menu itself.
  form.RemoveComponent(menu);
  EXPECT_FALSE(menu->OwnerDraw());
  EXPECT_FALSE(menu->Items().Items(0)->OnAdvancedDrawItem);
  delete menu;
}

TEST_F(SkinableMenusTest, ItemsAreMeasuredFromTheirKindCaptionAndShortcut) {
  struct TCase {
    const char* Caption;
    TShortCut Shortcut;
    const char* MeasuredText;
    TSkinMenuItemType Kind;
  };
  // MeasuredText is what the width is based on, not what is shown. A caption item counts one dash
  // more at each end than its text has, and a shortcut is simply appended to the caption.
  const TCase cases[] = {
      {"-", scNone, "", smDivider},
      {"-Tools-", scNone, "--Tools--", smCaption},
      {"Open", TShortCut(scCtrl | 'O'), "OpenCtrl+O", smNormal},
  };
  for (const TCase& c : cases) {
    TMenuItem* item = Add(popup.Items(), c.Caption);
    item->SetShortCut(c.Shortcut);
    int height = 0;
    const int width = Measured(item, height);
    const int textWidth = *c.MeasuredText ? TextWidth(c.MeasuredText) : 0;
    // The part without text is the same for every kind: two 16-pixel columns, three margins and
    // one spacing. A divider has no text, so that part is its whole width.
    EXPECT_EQ(width, 2 * 16 + textWidth + 3 * Menus().Margin + Menus().Spacing) << c.Caption;
    EXPECT_EQ(CurrentItemType, c.Kind) << c.Caption;
    if (c.Kind == smDivider) {
      EXPECT_EQ(height, 2);
    }
  }
  EXPECT_TRUE(MenuMeasured);
}

// R = TextHeight("W") x 1.25 rounded half to even: 12.5 gives 12, 17.5 gives 18.
TEST_F(SkinableMenusTest, ItemHeightsRoundAQuarterMoreThanTheTextHalfToEven) {
  TMenuItem* caption = Add(popup.Items(), "-Head-");
  TFont& font = Screen().MenuFont();
  // The screen's menu font is shared by everything that measures menus, so its contents are copied
  // first and assigned back at the end.
  const TFont saved = [&] { TFont copy; copy.Assign(font); return copy; }();
  for (const auto& [textHeight, rounded] : {std::pair{10, 12}, std::pair{14, 18}}) {
    int found = 0;
    // The text height that a font size gives depends on the installed font, so sizes are tried
    // until one fits. Zero stands for not found, which is why a match at size 0 does not count.
    for (int size = -30; size <= 30 && !found; ++size) {
      font.SetHeight(size);
      if (MeasuringCanvas().TextHeight("W") == textHeight) found = size;
    }
    ASSERT_NE(found, 0) << "no menu font with text " << textHeight << " high";
    EXPECT_EQ(Menus().ItemHeight(MeasuringCanvas(), caption), rounded + 2 * Menus().Margin) << textHeight;
  }
  font.Assign(saved);
}

TEST_F(SkinableMenusTest, TheExtraLineWidensTheFirstColumnOnlyAndIsNeverAskedForTheSkinList) {
  manager.MenuSupport().UseExtraLine = true;
  int asked = 0;
  // The handler fills in nothing and only counts how often it is asked.
  manager.OnGetMenuExtraLineData = [&](TMenuItem*, std::string&, std::string&, std::unique_ptr<TBitmap>&, bool&) {
    ++asked;
  };
  TMenuItem* first = Add(popup.Items(), "First");
  TMenuItem* second = Add(popup.Items(), "First");
  // The break starts a new column, so this item has the same caption as the first but lies outside
  // the first column. The difference of 32 is therefore the extra line alone.
  second->SetBreak(mbBreak);
  int height = 0;
  EXPECT_EQ(Measured(first, height), Measured(second, height) + 32);
  // One call for each item measured: the second is asked for as well, although its width does not
  // grow.
  EXPECT_EQ(asked, 2);

  TPopupMenu skins(nullptr);
  TMenuItem* list = Add(skins.Items(), "First");
  // The skin list is recognised by this name. In the next comparison only the second item raises
  // the count, from 2 to 3.
  list->SetName("SkinSelectItem");
  EXPECT_EQ(Measured(list, height), Measured(second, height));
  EXPECT_EQ(asked, 3) << "the event is not called for the skin list";
}

// The item's ring, from the MENUITEM borders mask, at the item's left edge.
TColor RingOf(TBitmap& item) { return BytesColor(item, 0, item.Height() / 2); }

TEST_F(SkinableMenusTest, AnItemIsPaintedFromMenuItemInItsStateAndFadedWhenDisabled) {
  TMenuItem* item = Add(popup.Items(), "Item");
  Add(popup.Items(), "Other");
  EXPECT_EQ(RingOf(*PaintAlone(item, 0)), TestSkin::FrameColors[0]);
  EXPECT_EQ(RingOf(*PaintAlone(item, odSelected)), TestSkin::FrameColors[1]);
  EXPECT_EQ(CurrentItemType, smNormal);

  item->SetEnabled(false);
  // Painted as selected on purpose: a disabled item must ignore that and start from frame 0, not
  // frame 1.
  auto disabled = PaintAlone(item, odSelected);
  ASSERT_EQ(MenuImages.size(), 1u);
  TBitmap& image = *MenuImages[0].Image;
  // The item lies inside the menu's border, so its left edge at half height is found in the menu
  // image shifted by BorderWidth in both directions.
  const TColor under = BytesColor(image, Menus().BorderWidth, Menus().BorderWidth + disabled->Height() / 2);
  const TColor faded = RingOf(*disabled);
  for (int shift : {0, 8, 16}) {
    // Worked out for each colour byte in turn. A frame byte of 200 over a menu byte of 100 would
    // give 0.4 x 200 + 0.6 x 100 = 140; the tolerance of 1 allows for rounding.
    const double expected = 0.4 * ((TestSkin::FrameColors[0] >> shift) & 0xFF) + 0.6 * ((under >> shift) & 0xFF);
    EXPECT_NEAR((faded >> shift) & 0xFF, expected, 1.0) << "the normal look, 0.4 of it kept over the menu image";
  }
}

TEST_F(SkinableMenusTest, ACheckedItemWithoutACheckMaskShowsTheCheckedBox) {
  TMenuItem* item = Add(popup.Items(), "Checked");
  auto bmp = PaintAlone(item, odChecked);
  // The box is 8 pixels high and centred: in an item 20 high it would start at row 6. Its corner
  // shows the ring, and three pixels further in both ways lies the inside.
  const int top = (bmp->Height() - 8) / 2;
  EXPECT_EQ(BytesColor(*bmp, Menus().Margin, top), TestSkin::CheckGlyphRings[0][0]) << "frame 0 of BOXCHECKED";
  EXPECT_EQ(BytesColor(*bmp, Menus().Margin + 3, top + 3), TestSkin::CheckGlyphInsides[0]) << "checked inside";
}

// Columns of black ink: the captions' text colour of MENUITEM.
TRect Ink(TBitmap& bmp) { return ColorBounds(*bmp.Handle(), {0, 0, bmp.Width(), bmp.Height()}, clBlack); }

TEST_F(SkinableMenusTest, CaptionsShortcutsAndDefaultItemsAreWrittenWhereTheyBelong) {
  TMenuItem* plain = Add(popup.Items(), "Right");
  // A leading backspace is the standard menu sign for right alignment; it is not written as a
  // character.
  TMenuItem* backspaced = Add(popup.Items(), "\bRight");
  const TRect left = Ink(*PaintAlone(plain, 0));
  const TRect right = Ink(*PaintAlone(backspaced, 0));
  const int blanks = 6 * MeasuringCanvas().TextWidth(" ");
  EXPECT_NEAR(left.Left, 16 + 2 * Menus().Margin + Menus().Spacing, 1) << "after the glyph column";
  EXPECT_NEAR(right.Right, 160 - blanks, 2) << "right-aligned, six blanks wider";

  // The caption is empty, so all ink found belongs to the shortcut.
  TMenuItem* shortcut = Add(popup.Items(), "");
  shortcut->SetShortCut(TShortCut(scCtrl | 'O'));
  EXPECT_NEAR(Ink(*PaintAlone(shortcut, 0)).Right, 160 - 8, 1) << "the shortcut ends 8 pixels before the edge";

  // Bold strokes cover more pixels, so counting black ones shows the weight without comparing
  // letter shapes.
  const auto count = [](TBitmap& bmp) { return CountPixels(*bmp.Handle(), {0, 0, bmp.Width(), bmp.Height()}, clBlack); };
  EXPECT_GT(count(*PaintAlone(plain, odDefault)), count(*PaintAlone(plain, 0))) << "the default item is bold";
}

TEST_F(SkinableMenusTest, ASystemMenuItemWithoutAPictureShowsItsCommandsCharacter) {
  // The menu's name makes this a system menu, and the item's Tag carries the system command that
  // selects the character. With Tag 0 the glyph column stays empty.
  popup.SetName("SysMenu");
  TMenuItem* close = Add(popup.Items(), "");
  const auto glyphInk = [&](intptr_t tag) {
    close->Tag = tag;
    auto bmp = PaintAlone(close, 0);
    return CountPixels(*bmp->Handle(), {4, 0, 20, bmp->Height()}, clBlack);
  };
  EXPECT_EQ(glyphInk(0), 0);
  EXPECT_GT(glyphInk(SC_CLOSE), 0);
}

TEST_F(SkinableMenusTest, ASeparatorTakesTheDividerMaskOrEtchedLines) {
  Add(popup.Items(), "Item");
  TMenuItem* line = Add(popup.Items(), "-");
  auto masked = PaintAlone(line, 0);
  EXPECT_EQ(masked->Height(), 2);
  EXPECT_GT(CountPixels(*masked->Handle(), {0, 0, 160, 2}, TestSkin::FrameColors[0]), 0) << "DIVIDERV's frame 0";
  EXPECT_EQ(BytesColor(*masked, 20, 0), BytesColor(*MenuImages[0].Image, 23, 3))
      << "left of the divider (which keeps right of the icon strip), the menu image";

  // Renaming the mask makes the lookup by name fail, which leads to the fallback: one grey row
  // above one white row, filling the height of 2.
  manager.Masks[manager.MaskIndexOfNames("DIVIDERV", "BORDERSMASK")].PropertyName = "GONE";
  auto etched = PaintAlone(line, 0);
  EXPECT_EQ(BytesColor(*etched, 20, 0), 0x00808080u);
  EXPECT_EQ(BytesColor(*etched, 20, 1), 0x00FFFFFFu);
}

TEST_F(SkinableMenusTest, ACaptionItemShowsItsWordOverTheToolBarSection) {
  TMenuItem* caption = Add(popup.Items(), "-Tools-");
  auto bmp = PaintAlone(caption, 0);
  EXPECT_EQ(CurrentItemType, smCaption);
  // The outermost pixels are left out so that a border is not taken for ink. The item is 160 wide,
  // which puts its centre at 80.
  const TRect ink = ColorBounds(*bmp->Handle(), {1, 1, 159, bmp->Height() - 1}, clBlack);
  const int width = MeasuringCanvas().TextWidth("Tools");
  EXPECT_NEAR(ink.Left + ink.Width() / 2, 80, 2) << "centred";
  EXPECT_LE(ink.Width(), width) << "the word alone, without dashes";
}

// Stands in for a form provider: its menu line is one colour.
class TStandInMenuLine : public TSkinProvider {
public:
  TStandInMenuLine() : TSkinProvider(nullptr, TBare{}), line_(400, 40, pf24bit) {
    line_.Canvas().Brush().SetColor(0x00203040);
    line_.Canvas().FillRect({0, 0, 400, 40});
  }
  // Throws so that a test fails if painting the menu line ever asks the provider for its skin
  // data; the line image is what it should work from.
  TSkinCommonData& SkinData() const override { throw std::logic_error("not asked"); }
  void RebuildRegionAndCaches() override {}
  TBitmap* MenuLineImage() const override { return &line_; }
  int CaptionHeight() const override { return 20; }
  int FrameHeight() const override { return 4; }

private:
  // Mutable because MenuLineImage is const but hands out a pointer through which the bitmap can be
  // changed.
  mutable TBitmap line_;
};

TEST_F(SkinableMenusTest, AMenuLineItemIsWrittenInMenuLinesColoursOverTheProvidersLine) {
  TStandInMenuLine provider;
  MdiMainProvider = &provider;
  TMainMenu menu(nullptr);
  TMenuItem* file = Add(menu.Items(), "File");
  const auto paint = [&](TOwnerDrawState state) {
    auto bmp = std::make_unique<TBitmap>(60, 20, pf24bit);
    Menus().DrawTopLineItem(file, bmp->Canvas(), {0, 0, 60, 20}, state);
    return bmp;
  };
  auto normal = paint(0);
  // Colour values hold red in the lowest byte, so 0x00000080 is a dark red and the hot 0x00008000
  // a dark green; neither can be mistaken for the other.
  EXPECT_GT(CountPixels(*normal->Handle(), {0, 0, 60, 20}, 0x00000080), 0) << "MENULINE's text colour";
  EXPECT_EQ(BytesColor(*normal, 0, 10), TestSkin::FrameColors[0]) << "MENUITEM over the line";
  auto hot = paint(odHotLight);
  EXPECT_GT(CountPixels(*hot->Handle(), {0, 0, 60, 20}, 0x00008000), 0) << "MENULINE's hot text colour";
  EXPECT_EQ(BytesColor(*hot, 0, 10), TestSkin::FrameColors[1]);
}

TEST_F(SkinableMenusTest, AnItemPaintedWithoutAWindowAsksTheApplicationOnceToShapeItsMenu) {
  TMenuItem* item = Add(popup.Items(), "Item");
  PaintAlone(item, 0);
  PaintAlone(item, 0);
  int requests = 0;
  // Takes out only messages in the shape-request range and ends when none is left. Requests are
  // counted only if they name this item, so the second painting must not have posted another.
  for (MSG message; PeekMessage(message, Application().Handle(), WM_SHAPEMENUOFITEM, WM_SHAPEMENUWINDOW, PM_REMOVE);)
    requests += message.lParam == reinterpret_cast<LPARAM>(item);
  EXPECT_EQ(requests, 1);
  ASSERT_EQ(MenuImages.size(), 1u);
  EXPECT_EQ(MenuImages[0].Wnd, nullptr);
}

TEST_F(SkinableMenusTest, ResettingTheMenusDropsAShapeRequestStillWaiting) {
  PaintAlone(Add(popup.Items(), "Item"), 0);
  // The message is looked for with a null window afterwards, so a request left for any window of
  // this thread would be found.
  ResetMenuGlobals();
  MSG message;
  EXPECT_FALSE(PeekMessage(message, nullptr, WM_SHAPEMENUOFITEM, WM_SHAPEMENUWINDOW, PM_NOREMOVE))
      << "it names an item that may be gone, and would keep the next request from being posted";
}

}  // namespace
