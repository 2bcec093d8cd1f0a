/*
 * Checks that the skin layer's table of rows runs forwards on start and backwards on stop, and
 * that the global values follow. Recorded() wraps the rows so that their order can be read back,
 * while ExpectStarted() and ExpectStopped() look at the globals that the rows fill. Those globals
 * and the resources belong to the whole process, so a test that starts the layer has to stop it
 * again and put back the resources it replaced.
 */
#include "skin/SkinStartup.h"

#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/ResourceStream.h"
#include "skin/ControlRoutines.h"
#include "skin/ShellFolders.h"
#include "skin/SkinBase.h"
#include "skin/SkinCommonData.h"
#include "skin/SkinnedForms.h"
#include "skin/menus/SkProvider.h"
#include "skin/paint/MaskDrawing.h"
#include "skin/png/PngGraphic.h"
#include "skin/png/SkinAlphaImageList.h"
#include "skin/png/StockImageData.h"
#include "skin/skins/SkinManager.h"
#include "tests/runtime/TempFolder.h"
#include "tests/skin/RecordedFileIcons.h"
#include "toolkit/gdi/Picture.h"
#include "toolkit/gdi/PngObject.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/RegisteredNames.h"

namespace {

// The rows of the table, each telling its log its number as it runs.
std::vector<TSkinLayerRow> Recorded(const std::vector<TSkinLayerRow>& rows, std::vector<int>& starts,
                                    std::vector<int>& stops) {
  // The new rows hold references to starts and stops, so both vectors must outlive them. A number
  // is logged before the row's own function runs, so a row that throws still counts as run; an
  // empty function is logged and skipped.
  std::vector<TSkinLayerRow> recorded;
  for (int i = 0; i < int(rows.size()); ++i) {
    const TSkinLayerRow& row = rows[i];
    recorded.push_back({row.Unit,
                        [&starts, i, start = row.StartUp] {
                          starts.push_back(i);
                          if (start) start();
                        },
                        [&stops, i, stop = row.ShutDown] {
                          stops.push_back(i);
                          if (stop) stop();
                        }});
  }
  return recorded;
}

// Both ends are included and the direction follows from the arguments: Numbers(0, 2) gives 0, 1, 2
// and Numbers(2, 0) gives 2, 1, 0.
std::vector<int> Numbers(int from, int to) {
  std::vector<int> numbers;
  for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) numbers.push_back(i);
  return numbers;
}

bool NameRegistered(const std::string& name) {
  // Registered messages are numbered from 0xC000 up, and the probe's own number bounds the scan.
  // The name asked for is only looked up, since registering it here would make the answer true by
  // itself.
  const UINT next = RegisterWindowMessage("a name registered after the start-up");
  for (UINT number = 0xC000; number < next; ++number)
    if (RegisteredName(number) == name) return true;
  return false;
}

// The class that reads a ".png" file through the picture registry.
const std::type_info& PngReader() {
  const TempFolder folder;
  const std::string path = folder / "stock.png";
  TResourceStream("SF").SaveToFile(path);
  TPicture picture;
  picture.LoadFromFile(path);
  // A type_info lives until the program ends, so the reference stays valid after the picture and
  // the folder are gone.
  return typeid(*picture.Graphic());
}

TEST(SkinStartupTest, RowsStartInOrderAndStopBackwards) {
  ASSERT_EQ(SkinLayerRows().size(), 29u);
  EXPECT_STREQ(SkinLayerRows().front().Unit, "skin base");
  EXPECT_STREQ(SkinLayerRows().back().Unit, "skinnable tool bar");
  std::vector<int> starts, stops;
  const std::vector<TSkinLayerRow> rows = Recorded(SkinLayerRows(), starts, stops);
  StartSkinLayer(rows);
  EXPECT_EQ(starts, Numbers(0, 28));
  EXPECT_TRUE(stops.empty());
  StopSkinLayer(rows);
  EXPECT_EQ(stops, Numbers(28, 0));
}

TEST(SkinStartupTest, ARowThatRaisesAddsNothingAndTheNextRuns) {
  std::vector<std::string> ran;
  const std::vector<TSkinLayerRow> rows = {
      {"missing", [] { TResourceStream("no such resource"); }, {}},
      {"after", [&ran] { ran.push_back("after"); }, {}},
  };
  StartSkinLayer(rows);
  EXPECT_EQ(ran, std::vector<std::string>{"after"});
  const std::vector<TSkinLayerRow> failing = {{"assertion", [] { throw EAssertionFailed("broken", "test", 1); }, {}}};
  EXPECT_THROW(StartSkinLayer(failing), EAssertionFailed) << "a fault of ours is not swallowed";
}

// The layer's values as a test sees them, started or not.
void ExpectStopped() {
  EXPECT_EQ(ScrollArrowSize, 16);
  EXPECT_EQ(DesktopFolder, nullptr);
  EXPECT_EQ(StockAlphaImages(), nullptr);
  EXPECT_EQ(PngReader(), typeid(TPNGObject)) << "the toolkit's own reader again";
  EXPECT_EQ(AppSmallIcon(), nullptr);
  EXPECT_FALSE(IsNTPlatform);
  EXPECT_TRUE(DialogProviders.empty());
}

void ExpectStarted() {
  EXPECT_EQ(ScrollArrowSize, 17);
  EXPECT_EQ(SkinKeyColor, TColor(0xFF00FF));
  EXPECT_EQ(SM_SKINCMD, 0xA100u);
  EXPECT_TRUE(NameRegistered("SM_SKINCMD"));
  EXPECT_EQ(PngReader(), typeid(TPNGGraphic));
  EXPECT_EQ(SetWindowThemeProc, nullptr);
  // A failed ASSERT leaves only this helper, so the calling test still goes on to stop the layer.
  ASSERT_NE(StockAlphaImages(), nullptr);
  EXPECT_EQ(StockAlphaImages()->Count(), 5);
  EXPECT_EQ(StockAlphaImages()->Width(), 48);
  EXPECT_EQ(StockAlphaImages()->Height(), 16);
  ASSERT_NE(DesktopFolder, nullptr);
  EXPECT_EQ(ItemListSize(DesktopFolder->AbsoluteItems.get()), 2u);
  ASSERT_NE(AppSmallIcon(), nullptr);
  EXPECT_NE(AppLargeIcon(), nullptr);
  EXPECT_TRUE(IsNTPlatform);
}

TEST(SkinStartupTest, StartAndStopTwiceInOneProcess) {
  TRecordedFileIcons desktop;
  EXPECT_EQ(EmptyBackdrop.Bmp, nullptr);
  EXPECT_EQ((std::vector<int>{EmptyBackdrop.X, EmptyBackdrop.Y, int(EmptyBackdrop.FillColor)}),
            (std::vector<int>{-99, -99, 0}));
  EXPECT_FALSE(EmptyBackdrop.Ready);
  // The second round shows that a stop leaves nothing behind that would upset another start.
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    StartSkinLayer();
    ExpectStarted();
    // Without an entry put in here, the empty list in ExpectStopped() would prove nothing about
    // the stop.
    DialogProviders.push_back(new TSkProvider(nullptr));
    StopSkinLayer();
    ExpectStopped();
  }
}

TEST(SkinStartupTest, AStockImageThatDoesNotDecodeIsLeftOutAndTheStartGoesOn) {
  TRecordedFileIcons desktop;
  static const char broken[] = "not a PNG";
  AddResource("SE", broken, sizeof broken, true);
  StartSkinLayer();
  ASSERT_NE(StockAlphaImages(), nullptr);
  EXPECT_EQ(StockAlphaImages()->Count(), 4);
  EXPECT_NE(DesktopFolder, nullptr) << "the rows after it ran";
  EXPECT_NE(AppSmallIcon(), nullptr);
  StopSkinLayer();
  // Later tests in the process count on five stock images, so the broken one must not stay.
  RemoveResource("SE");
  AddStockImageResources();
}

}  // namespace
