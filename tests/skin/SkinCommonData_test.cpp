/*
 * Drives the skin data attached to a control and checks what it answers about its section,
 * colours, background and suspended painting. Messages go straight to HandleSkinCommand or
 * HandleCommonMessage, while parents can be given canned answers and the messages a control
 * receives can be recorded. Tests change a section's values in place in the manager and ask again.
 * Hosts belong to the form, which the fixture deletes before its manager.
 */
#include "skin/SkinCommonData.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "skin/ControlRoutines.h"
#include "skin/SkinPanel.h"
#include "tests/skin/MessageSpy.h"
#include "tests/skin/SkinFixture.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/win/MessageQueue.h"

namespace {

// A host whose class name is its default section.
class TFooBar : public TPanel {
public:
  using TPanel::TPanel;
};

class SkinDataTest : public SkinFixture {
protected:
  // A plain panel on the form (or on parent), hosting skin data of the section "EDIT".
  TPanel* AddHost(TWinControl* parent = nullptr) {
    // The form owns the panel even when it is parented elsewhere, so no test deletes a host
    // itself.
    auto* host = new TPanel(form);
    host->SetParent(parent ? parent : form);
    host->SetBounds(10, 10, 100, 50);
    return host;
  }
  std::unique_ptr<TSkinCommonData> EditData(TObject* host) {
    // The false asks for no cache bitmap; the background test passes true to get one. The host is
    // taken as a TObject, so a bare TComponent can stand in for skin data without a window.
    auto data = std::make_unique<TSkinCommonData>(host, false);
    data->SetSkinSection("EDIT");
    return data;
  }
  LRESULT Command(TSkinCommonData& data, WORD sub, LPARAM lParam = 0, WORD lo = 0) {
    // Bypasses the host's window procedure. The result starts at 0, so a command that is not
    // handled reads as 0.
    TMessage message{SM_SKINCMD, SkinCommand(sub, lo), lParam, 0};
    HandleSkinCommand(message, &data);
    return message.Result;
  }
};

TEST_F(SkinDataTest, AnEmptySectionTakesTheDefaultOfTheClassCode) {
  struct TCase {
    int ClassCode;
    const char* Section;
  };
  auto* foo = new TFooBar(form);
  // The known codes name a fixed section, and two codes may share one; 300 has none, and the
  // host's class name in upper case is taken instead.
  for (const TCase c : {TCase{51, "PANEL"}, TCase{54, "TOOLBAR"}, TCase{2, "EDIT"}, TCase{227, "EDIT"},
                        TCase{19, "BAR"}, TCase{92, "SPEEDBUTTON"}, TCase{300, "TFOOBAR"}}) {
    TSkinCommonData data(foo, false);
    data.ClassCode = c.ClassCode;
    // Loaded is the step that fills in the section, so ClassCode has to be set before it.
    data.Loaded();
    EXPECT_EQ(data.SkinSection(), c.Section) << "class code " << c.ClassCode;
  }
  TSkinCommonData panelData(foo, false);
  panelData.ClassCode = 51;
  panelData.Loaded();
  EXPECT_EQ(panelData.SectionIndex, 0) << "the default section is resolved at once";
  EXPECT_TRUE(panelData.Skinned(true));
}

TEST_F(SkinDataTest, SectionNamesAreUpperCaseAndAnUnchangedOneSendsNothing) {
  TPanel* host = AddHost();
  const TSeen seen = Record(*host);
  TSkinCommonData data(host, false);
  data.SetSkinSection("toolbar");
  EXPECT_EQ(data.SkinSection(), "TOOLBAR");
  EXPECT_EQ(data.SectionIndex, 1);
  EXPECT_TRUE(HasSkinCommand(seen, scSkinChanged, reinterpret_cast<LPARAM>(&manager)));
  data.SetSkinSection("");
  EXPECT_EQ(data.SkinSection(), "UNKNOWN");
  EXPECT_EQ(data.SectionIndex, -1);
  EXPECT_TRUE(HasSkinCommand(seen, scSkinRemoved, reinterpret_cast<LPARAM>(&manager))) << "no such section";
  seen->clear();
  data.SetSkinSection("UNKNOWN");
  EXPECT_TRUE(seen->empty()) << "the stored value again";
}

TEST_F(SkinDataTest, TheDefaultManagerIsNeverStoredAsTheOwnOne) {
  // SkinManager returns just a manager of the data's own, GetSkinManager the one in effect:
  // assigning the default leaves the first null and the second pointing at the default.
  TSkinCommonData data(AddHost(), false);
  data.SetSkinManager(&manager);
  EXPECT_EQ(data.SkinManager(), nullptr);
  EXPECT_FALSE(data.SkinManagerStored());
  EXPECT_EQ(data.GetSkinManager(), &manager);
}

TEST_F(SkinDataTest, AHostFailingOverItsNewManagerDoesNotStopTheAssignment) {
  TPanel* host = AddHost();
  auto data = EditData(host);
  // Throws on each skin command and passes the rest on. It is installed after EditData, so that
  // only the change of manager meets the failure.
  host->WindowProc = [host](TMessage& message) {
    if (message.Msg == SM_SKINCMD) throw std::runtime_error("host failed");
    host->WndProc(message);
  };
  TTestSkinManager other;
  // EDIT is section 2 in the default manager and 0 in this one, so the index shows which manager
  // was asked.
  other.AddSection("EDIT");
  EXPECT_NO_THROW(data->SetSkinManager(&other));
  EXPECT_EQ(data->SkinManager(), &other);
  EXPECT_EQ(data->SectionIndex, 0) << "resolved in the new manager";
  host->WindowProc = [host](TMessage& message) { host->WndProc(message); };
  // The other manager is declared after the data and destroyed before it, so the data has to let
  // go of it here. The throwing procedure is replaced first.
  data->SetSkinManager(nullptr);
}

TEST_F(SkinDataTest, ArrivalChangeAndRemovalFromAnotherManagerChangeNothing) {
  TTestSkinManager other;
  auto data = EditData(AddHost());
  data->CacheStale = false;
  for (WORD sub : {scSkinApplied, scSkinRemoved, scSkinChanged}) Command(*data, sub, reinterpret_cast<LPARAM>(&other));
  EXPECT_EQ(data->SectionIndex, 2);
  EXPECT_FALSE(data->PaintSuspended);
  EXPECT_FALSE(data->CacheStale);

  Command(*data, scSkinRemoved, reinterpret_cast<LPARAM>(&manager));
  EXPECT_EQ(data->SectionIndex, -1) << "from its own manager the skin goes";
  EXPECT_TRUE(data->PaintSuspended);
  Command(*data, scSkinApplied, reinterpret_cast<LPARAM>(&manager));
  EXPECT_EQ(data->SectionIndex, 2);
}

TEST_F(SkinDataTest, QuestionsAboutPaintingAndTheSection) {
  TSkinCommonData data(AddHost(), false);
  data.SetSkinSection("PANEL");
  data.CacheStale = true;
  EXPECT_EQ(Command(data, scIsPaintingSuspended), 1);
  data.PartlyPainted = true;
  EXPECT_EQ(Command(data, scWasPartlyPainted), 1);
  // The index is answered plus one, so section 0 gives 1 and stays apart from the 0 of a window
  // that does not answer.
  EXPECT_EQ(Command(data, scGetSection), 1) << "section index 0, plus one";
  EXPECT_EQ(Command(data, scIsSkinnable), 1);
}

TEST_F(SkinDataTest, ComplexBackgroundFollowsAFullyTransparentSectionsParent) {
  TPanel* parent = AddHost();
  auto data = EditData(AddHost(parent));
  // A gradient makes the background complex by itself and gives 1. With Transparency 100 the
  // section shows nothing of its own, and the parent's answer, here 3, comes back unchanged.
  Edit().GradientPercent = 10;
  EXPECT_EQ(Command(*data, scHasComplexBackground), 1);
  Edit().GradientPercent = 0;
  Edit().Transparency = 100;
  AnswerSkinCommand(*parent, scHasComplexBackground, 3);
  ShowForm();
  EXPECT_EQ(Command(*data, scHasComplexBackground), 3);
}

TEST_F(SkinDataTest, ColourAnswersBlendTheSectionOverTheParent) {
  TPanel* parent = AddHost();
  TPanel* host = AddHost(parent);
  host->SetColor(clBtnFace);
  TSkinCommonData unskinned(host, false);
  unskinned.SetSkinSection("NOSUCHSECTION");
  EXPECT_EQ(Command(unskinned, scGetColor), LRESULT(ColorToRGB(clBtnFace)));

  auto data = EditData(host);
  Edit().Color = 0x00336699;
  EXPECT_EQ(Command(*data, scGetColor), 0x00336699);

  Edit().Transparency = 100;
  parent->SetColor(clWhite);
  // An answer of clSkinKey stands for no single colour, so the parent's Color is used instead.
  AnswerSkinCommand(*parent, scGetColor, clSkinKey);
  EXPECT_EQ(Command(*data, scGetColor), 0x00FFFFFF) << "a parent without a colour gives its Color";

  // White at 50 percent over black gives 255 * 50 / 100 = 127.5 per channel, cut to 127, which is
  // 0x7F.
  Edit().Transparency = 50;
  Edit().Color = clWhite;
  parent->SetColor(clBlack);
  parent->WindowProc = [parent](TMessage& message) { parent->WndProc(message); };
  EXPECT_EQ(Command(*data, scGetColor), 0x007F7F7F) << "the painters' blend, not 205";
  EXPECT_EQ(data->ControlColor(0), 0x007F7F7FU) << "the colour a child is told is the one painted";

  Edit().Color = clBlack;
  parent->SetColor(clWhite);
  EXPECT_EQ(Command(*data, scGetColor), 0x007F7F7F) << "a plain parent, which answers 21 with 0, shows its Color";
}

TEST_F(SkinDataTest, AHalfTransparentSectionWithoutHostBlendsOverItsWindowsParent) {
  TPanel* window = AddHost();
  ShowForm();
  // This owner has no window, so the window passed to ControlColor is used to find what lies
  // behind: the panel's parent, the form.
  TComponent owner(nullptr);
  auto data = EditData(&owner);
  Edit().Transparency = 50;
  Edit().Color = clWhite;
  EXPECT_EQ(data->ControlColor(0, window->Handle()), 0x007F7F7FU) << "the form answers 21 with 0: black";
}

TEST_F(SkinDataTest, PlainBackgroundIsRecomputedAndTheChildrenAreTold) {
  auto* panel = new TSkinPanel(form);
  panel->SetParent(form);
  TPanel* child = AddHost(panel);
  const TSeen seen = Record(*child);
  ShowForm();
  TSkinCommonData& data = panel->SkinData();
  data.StateFlags = 0;
  EXPECT_EQ(Command(data, scPlainBackground, 1), sfPlainBackground) << "a plain panel section";
  EXPECT_EQ(data.StateFlags, sfPlainBackground);
  EXPECT_TRUE(HasSkinCommand(seen, scPlainBackground, 1));
}

TEST_F(SkinDataTest, WhenTheLookIsComplex) {
  TPanel* parent = AddHost();
  TPanel* host = AddHost(parent);
  ShowForm();
  struct TCase {
    int BorderSum;
    int Transparency;
    bool WithParent;
    bool Complex;
  };
  // The four border widths together may reach 24; 25 is complex. Transparency 40 mixes with the
  // parent and is complex even over a plain one, while 100 takes over the parent's plainness and
  // counts as complex when there is no parent.
  for (const TCase c : {TCase{24, 0, true, false}, TCase{25, 0, true, true}, TCase{0, 40, true, true},
                        TCase{0, 100, false, true}, TCase{0, 100, true, false}}) {
    manager.Masks.clear();
    // The first width takes the remainder, so the four add up to BorderSum: for 24 it is 24 - 18 =
    // 6, and 6 + 6 + 6 + 6 = 24.
    manager.SetBorders("EDIT", {c.BorderSum - 3 * 6, 6, 6, 6, false});
    Edit().Transparency = c.Transparency;
    host->SetParent(c.WithParent ? parent : nullptr);
    AnswerSkinCommand(*parent, scPlainBackground, sfPlainBackground);
    auto data = EditData(host);
    EXPECT_EQ(data->LookIsComplex(), c.Complex)
        << "borders " << c.BorderSum << ", transparency " << c.Transparency << (c.WithParent ? "" : ", no parent");
  }
}

TEST_F(SkinDataTest, OnlyHostsThatMayBeHotTakeTheMouse) {
  struct TCase {
    int ClassCode;
    bool Inside;
  };
  TPanel* host = AddHost();
  for (const TCase c : {TCase{51, false}, TCase{54, false}, TCase{75, true}, TCase{300, true}}) {
    TSkinCommonData data(host, false);
    data.ClassCode = c.ClassCode;
    TMessage enter{CM_MOUSEENTER, 0, 0, 0};
    HandleCommonMessage(enter, &data);
    EXPECT_EQ(data.MouseInside, c.Inside) << "class code " << c.ClassCode;
  }
}

TEST_F(SkinDataTest, ResizingAGradientTellsTheChildrenNotAnchoredRightOrBottom) {
  auto* panel = new TSkinPanel(form);
  panel->SetParent(form);
  TPanel* free = AddHost(panel);
  TPanel* anchored = AddHost(panel);
  // Anchored to both sides, this child changes with the panel's width by itself; the other keeps
  // its place and has to be told that the gradient behind it has changed.
  anchored->SetAnchors(akLeft | akTop | akRight);
  const TSeen freeSeen = Record(*free);
  const TSeen anchoredSeen = Record(*anchored);
  manager.SectionData[0].GradientPercent = 30;
  TSkinCommonData& data = panel->SkinData();
  data.CacheStale = false;
  TMessage size{WM_SIZE, 0, 0, 0};
  HandleCommonMessage(size, &data);
  EXPECT_TRUE(data.CacheStale);
  EXPECT_TRUE(std::any_of(freeSeen->begin(), freeSeen->end(), [](const TMessage& m) {
    return m.Msg == SM_SKINCMD && m.WParam == SkinCommand(scParentImageChanged, 1);
  }));
  EXPECT_FALSE(HasSkinCommand(anchoredSeen, scParentImageChanged, 0));
}

TEST_F(SkinDataTest, BackgroundAnswersByTransparencyAndCache) {
  TPanel* parent = AddHost();
  TPanel* host = AddHost(parent);
  host->SetColor(clYellow);
  parent->SetColor(clAqua);
  ShowForm();
  auto withCache = std::make_unique<TSkinCommonData>(host, true);
  withCache->SetSkinSection("EDIT");
  auto withoutCache = EditData(host);
  TComponent owner(nullptr);
  auto hostless = EditData(&owner);
  Edit().Color = 0x00102030;
  manager.AddSection("GLOBALINFO").Color = 0x00C0B0A0;
  struct TCase {
    const char* Name;
    TSkinCommonData* Data;
    int Transparency;
    int Gradient;
    BYTE Kind;
    TColor Color;
    TBitmap* Bmp;
  };
  TBitmap* cache = withCache->CacheBitmap();
  // An opaque plain section answers with a colour even when it has a cache, while a gradient or
  // partial transparency answers with the cache image. Without a cache a half transparent section
  // has no single colour and gives clSkinKey. A fully transparent one hands on the parent's
  // colour, or GLOBALINFO's when there is no host.
  for (const TCase c : {TCase{"plain", withCache.get(), 0, 0, bkColor, 0x00102030, cache},
                        TCase{"gradient, cached", withCache.get(), 0, 20, bkImage, 0, cache},
                        TCase{"half transparent, cached", withCache.get(), 50, 0, bkImage, 0, cache},
                        TCase{"half transparent, no cache", withoutCache.get(), 50, 0, bkColor, clSkinKey, nullptr},
                        TCase{"transparent: the parent's", withoutCache.get(), 100, 0, bkColor, clAqua, nullptr},
                        TCase{"transparent, no host", hostless.get(), 100, 0, bkColor, 0x00C0B0A0, nullptr}}) {
    Edit().Transparency = c.Transparency;
    Edit().GradientPercent = c.Gradient;
    TBackdropQuery query;
    // Starts away from zero, so the 0, 0 expected for an image must have been set by the answer.
    query.Offset = {5, 5};
    c.Data->AnswerBackgroundRequest(query, 0, nullptr);
    EXPECT_EQ(query.Kind, c.Kind) << c.Name;
    EXPECT_EQ(query.Bmp, c.Bmp) << c.Name;
    if (c.Kind == bkColor) {
      EXPECT_EQ(query.Color, c.Color) << c.Name;
    }
    if (c.Kind == bkImage) {
      EXPECT_EQ(query.Offset, (TPoint{0, 0})) << c.Name;
    }
  }

  Edit().Transparency = 0;
  Edit().GradientPercent = 0;
  TBitmap target(20, 20, pf24bit);
  TBackdropQuery drawn;
  // With DrawNow the background is painted into Rect of the given DC: (5, 5) lies inside 2 to 12,
  // while (15, 15) lies outside and must not get the colour.
  drawn.DrawNow = true;
  drawn.DC = target.Canvas().Handle();
  drawn.Rect = {2, 2, 12, 12};
  withCache->AnswerBackgroundRequest(drawn, 0, nullptr);
  EXPECT_EQ(target.Canvas().Pixel(5, 5), 0x00102030U) << "drawn at once into the rectangle";
  EXPECT_NE(target.Canvas().Pixel(15, 15), 0x00102030U);

  withCache->SetCustomColor(true);
  TBackdropQuery custom;
  withCache->AnswerBackgroundRequest(custom, 0, nullptr);
  EXPECT_EQ(custom.Color, clYellow) << "a custom colour is the host's";
}

TEST_F(SkinDataTest, HotStateAndSuspendedPainting) {
  TPanel* host = AddHost();
  host->TabStop = true;
  ShowForm();
  SetFocus(nullptr);  // the form shown gave its one stop the keys: a focused host is active
  auto data = EditData(host);
  data->ClassCode = 75;
  data->UpdatePlainFlag(false);
  EXPECT_TRUE(data->StateFlags & sfPlainBackground) << "a panel host with a plain section";
  // A plain look needs no cache until the host becomes active, which is why the same call gives
  // true below.
  EXPECT_FALSE(data->MustUseCache());
  data->MouseInside = true;
  EXPECT_TRUE(data->IsActiveState()) << "the mouse over a host that may be hot";
  EXPECT_TRUE(data->MustUseCache());
  // MouseInside is still set here, so it is the disabled state that wins.
  host->SetEnabled(false);
  EXPECT_FALSE(data->IsActiveState()) << "never while disabled";
  host->SetEnabled(true);
  data->MouseInside = false;
  data->HasFocus = true;
  EXPECT_TRUE(data->IsActiveState());
  data->HasFocus = false;

  const TSeen seen = Record(*host);
  data->SuspendPaint();
  EXPECT_TRUE(HasSkinCommand(seen, scPaintSuspended, 0));
  EXPECT_TRUE(data->PaintingSuspended()) << "not painted through the cache: its own flag";
  data->ResumePaint();
  EXPECT_TRUE(HasSkinCommand(seen, scPaintResumed, 0));
  EXPECT_FALSE(data->PaintingSuspended());
  // With its own flag cleared the data has no reason of its own to be suspended, and without the
  // plain flag its look goes through the cache, where the parent is asked.
  data->PaintSuspended = false;
  data->StateFlags = 0;
  AnswerSkinCommand(*form, scIsPaintingSuspended, 1);
  EXPECT_TRUE(data->PaintingSuspended()) << "through the cache: the parent's answer";
}

TEST_F(SkinDataTest, AMoveMattersOnlyWhenTheLookShowsTheParent) {
  TPanel* parent = AddHost();
  TPanel* host = AddHost(parent);
  ShowForm();
  auto data = EditData(host);
  data->CacheStale = false;
  EXPECT_FALSE(data->DependsOnParentImage()) << "an opaque section";
  Edit().Transparency = 30;
  // Transparency alone is not enough: 30 percent over a complex background depends on where the
  // host lies, but over a plain one it looks the same anywhere.
  AnswerSkinCommand(*parent, scHasComplexBackground, 1);
  EXPECT_TRUE(data->DependsOnParentImage());
  TMessage move{WM_MOVE, 0, 0, 0};
  HandleCommonMessage(move, data.get());
  EXPECT_TRUE(data->CacheStale);
  AnswerSkinCommand(*parent, scHasComplexBackground, 0);
  EXPECT_FALSE(data->DependsOnParentImage()) << "a transparent section over a plain parent";
}

}  // namespace
