/*
 * Checks the tip window, from breaking a tip into lines to reading the tips file, drawing, sounds
 * and the remembered check box. The window opens dark and is lit by a timer with a randomly chosen
 * tip, and Next Tip then goes through the file in order. The fixture starts the main window first,
 * because errors about the file are printed to its console. Drawing is judged by counting colours
 * in the window's buffer, and the switching sounds by the play requests a null backend records.
 */
#include "shell/TipsForm.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/Random.h"
#include "runtime/StringList.h"
#include "runtime/Utf8Cells.h"
#include "tests/shell/MainFormFixture.h"
#include "tests/toolkit/Pixels.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/PaintBox.h"
#include "toolkit/win/Input.h"

namespace {

// Ten pixels a character.
int TenPerCell(std::string_view text) { return 10 * CellCount(text); }

// One tip, the width in pixels to wrap it to, and the lines expected.
struct TWrapCase {
  const char* Tip;
  int Width;
  std::vector<std::string> Lines;
};

TEST(WrapTipTest, LinesBreakAtBlanksAndAWordWiderThanTheLineIsBroken) {
  // At ten pixels a character, nine fit a width of 100 but a tenth does not, as the pieces of the
  // long words show. The rest of a broken word shares its line with what follows, so "jklmno xy"
  // stays together. A single character wider than the line still gets a line of its own.
  const TWrapCase cases[] = {
      {"a  b   c", 100, {"a b c"}},
      {"  lead and trail  ", 100, {"lead and", "trail"}},
      {"one two three four", 100, {"one two", "three", "four"}},
      {"abcdefghijklmno xy", 100, {"abcdefghi", "jklmno xy"}},
      {"ééééééééééé é", 100, {"ééééééééé", "éé é"}},
      {"", 100, {}},
      {"   ", 100, {}},
      {"w", 5, {"w"}},
  };
  for (const TWrapCase& c : cases) EXPECT_EQ(WrapTip(c.Tip, c.Width, TenPerCell), c.Lines) << c.Tip;
}

class TipsFormTest : public MainFormTest {
protected:
  ~TipsFormTest() override { tips.reset(); }

  // Binary mode keeps the line ends exactly as the test gives them.
  void WriteTips(const std::string& content) {
    std::ofstream(program.Path() / TfrmTips::TipsFileName, std::ios::binary) << content;
  }
  // The main window started (its console takes the tips' error line), then the tip window made.
  TfrmTips& Make() {
    // A later call keeps the running main window and makes just a new tip window. The sound is
    // bound before the start, so that switching has something to play.
    if (!form) {
      BindSound(sndTipsSwitch, "switch.wav");
      Start();
    }
    tips = std::make_unique<TfrmTips>(nullptr);
    return *tips;
  }
  // The tip window is freed before the storage is replaced, and the new window reads its settings
  // from the new storage.
  TfrmTips& Restart() {
    tips.reset();
    Storage = std::make_unique<TStorage>("Quantrel.ini", 0);
    return Make();
  }
  int Switches() const {
    // Requests of other kinds are left out, so the number is that of sounds played since the list
    // was last cleared.
    return static_cast<int>(std::count_if(sounds.Requests().begin(), sounds.Requests().end(), [](const auto& request) {
      return request.Kind == TNullSoundBackend::TKind::Play;
    }));
  }
  // Shown, dark; then lit once its timer has run.
  void ShowDark() {
    // Sounds requested during the start must not count as switches.
    sounds.ClearRequests();
    tips->Show();
    ProcessEverything();
  }
  // Until its timer has lit it: one that never does is a hang, which the
  // watchdog names.
  void WaitLit() {
    while (!tips->Lit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      // Sleeping alone would not light the window; the timer's message has to be dispatched here.
      ProcessEverything();
    }
    ASSERT_TRUE(tips->Lit);
  }
  // Press and release are sent separately, so a test can look at the dark state between them.
  void NextTip(TSyntheticMouse action) {
    SynthesizeMouse(tips->Button3->Handle(), {10, 10}, action, TInputButton::Left);
    ProcessEverything();
  }
  const TGdiBitmap& Drawn() {
    // Draws anew before handing out the buffer's own bitmap. The reference is no copy, so it
    // should be read before the next drawing.
    tips->Draw();
    return *tips->Buffer.Handle();
  }
  TRect TitleArea() { return {TfrmTips::TextLeft, 0, tips->PaintBox->Width(), 40}; }
  // Whether the picture shown is the given one of the two (its opaque pixels as drawn).
  bool ShowsPicture(int index) {
    TBitmap picture;
    tips->Images.GetBitmap(index, picture);
    const TGdiBitmap& drawn = Drawn();
    int opaque = 0, same = 0;
    for (int y = 0; y < 110; ++y)
      for (int x = 0; x < 100; ++x) {
        std::uint32_t pixel = 0;
        picture.Handle()->FetchRow(y, x, 1, &pixel);
        // Pixels that are not fully opaque may be blended with the background, so they cannot be
        // compared exactly.
        if ((pixel >> 24) != 0xFF) continue;
        ++opaque;
        same += drawn.Pixel(x, y) == RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
      }
    // The lower limit of 1000 opaque pixels keeps an empty picture from counting as a match.
    return opaque > 1000 && same == opaque;
  }

  std::unique_ptr<TfrmTips> tips;
};

TEST_F(TipsFormTest, ShownDarkThenLitWithTheSeededTipAndNextTipGoesRound) {
  WriteTips("first\nsecond\nthird\n");
  Make();
  EXPECT_EQ(tips->Tips.Count(), 3);
  EXPECT_EQ(tips->ClientWidth(), 392);
  EXPECT_EQ(tips->ClientHeight(), 218);
  EXPECT_EQ(tips->FormStyle(), fsStayOnTop);
  // The generator is seeded, asked once for the expected index, and seeded again, so the window
  // draws the same number when it lights up.
  TRandom::Seed(7);
  const int seeded = static_cast<int>(TRandom::Below(3));
  TRandom::Seed(7);

  ShowDark();
  EXPECT_FALSE(tips->Lit);
  EXPECT_TRUE(ShowsPicture(0));
  EXPECT_GT(CountPixels(Drawn(), TitleArea(), TfrmTips::DarkColor), 100) << "silver title and rule";
  EXPECT_EQ(CountPixels(Drawn(), TitleArea(), clWhite), 0);
  EXPECT_EQ(Switches(), 0);

  WaitLit();
  EXPECT_EQ(tips->TipIndex, seeded);
  EXPECT_TRUE(ShowsPicture(1));
  const TGdiBitmap& lit = Drawn();
  EXPECT_EQ(CountPixels(lit, TitleArea(), TfrmTips::DarkColor), 0);
  // The white title over its black copy one pixel right and down.
  int shadowed = 0, white = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = TfrmTips::TextLeft; x < 300; ++x)
      if (lit.Pixel(x, y) == clWhite && y < 30) {
        ++white;
        shadowed += lit.Pixel(x + 1, y + 1) == clWhite || lit.Pixel(x + 1, y + 1) == clBlack;
      }
  EXPECT_GT(white, 100);
  EXPECT_EQ(shadowed, white);
  EXPECT_GT(CountPixels(lit, tips->TipRect(), clWhite), 20) << "the tip";
  EXPECT_EQ(Switches(), 1);

  // Starts from the last of three tips, so the next one must be index 0. Pressing darkens the
  // window and releasing lights it, with one sound each.
  tips->TipIndex = 2;
  NextTip(TSyntheticMouse::Press);
  EXPECT_FALSE(tips->Lit);
  EXPECT_EQ(Switches(), 2);
  NextTip(TSyntheticMouse::Release);
  EXPECT_TRUE(tips->Lit);
  EXPECT_EQ(tips->TipIndex, 0) << "from the third to the first";
  EXPECT_EQ(Switches(), 3);
}

// A keyboard user reaches Next Tip by Tab: Space and Return on it show the
// next tip, once each, as the mouse's release does.
TEST_F(TipsFormTest, SpaceOrReturnOnNextTipShowsTheNextTip) {
  WriteTips("first\nsecond\nthird\n");
  Make();
  ShowDark();
  WaitLit();
  // From index 0, Space leads to 1 and Return to 2, so neither step wraps round and before + 1
  // holds for both.
  tips->TipIndex = 0;
  tips->Button3->SetFocus();
  ProcessEverything();
  for (const WORD key : {VK_SPACE, VK_RETURN}) {
    const int before = tips->TipIndex, switches = Switches();
    SynthesizeKeyStroke(tips->Button3->Handle(), key, key == VK_SPACE ? " " : "\r");
    ProcessEverything();
    EXPECT_EQ(tips->TipIndex, before + 1) << key;
    EXPECT_TRUE(tips->Lit) << key;
    EXPECT_EQ(Switches(), switches + 1) << key;
  }
  EXPECT_TRUE(tips->Visible()) << "Return on Next Tip is not Close";
}

TEST_F(TipsFormTest, ClosedBeforeItLightsUpItStaysQuiet) {
  WriteTips("one\n");
  Make();
  ShowDark();
  tips->Hide();
  // The wait has to outlast the lighting timer, or the test would pass without showing that hiding
  // stops it.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  ProcessEverything();
  EXPECT_FALSE(tips->Lit);
  EXPECT_EQ(Switches(), 0);
}

TEST_F(TipsFormTest, ALongTipWrapsInsideItsRectangleAndAnOverwideWordIsBrokenNotLost) {
  std::string longTip;
  for (int i = 0; i < 60; ++i) longTip += "word" + std::to_string(i) + " ";
  WriteTips(longTip + "\n" + std::string(80, 'W') + " after\n");
  Make();
  const TRect rect = tips->TipRect();
  EXPECT_EQ(rect.Left, 104);
  EXPECT_EQ(rect.Right, tips->PaintBox->Width() - 8);
  // Lit is set directly, so the drawing is tested without waiting for the timer.
  tips->Lit = true;
  tips->TipIndex = 0;
  const TGdiBitmap& drawn = Drawn();
  const int width = tips->PaintBox->Width(), height = tips->PaintBox->Height();
  // Right of the picture, whose glow is white too.
  const TRect ink = ColorBounds(drawn, {100, rect.Top, width, height}, clWhite);
  EXPECT_GE(ink.Left, rect.Left);
  EXPECT_LE(ink.Right, rect.Right);
  // Lines 16 pixels apart, the last one starting above the bottom.
  const int lines = (rect.Bottom - rect.Top + 15) / 16;
  for (int line = 0; line < lines; ++line) {
    const int top = rect.Top + 16 * line;
    EXPECT_GT(CountPixels(drawn, {rect.Left, top, rect.Right, top + 16}, clWhite), 0) << "line " << line;
  }
  EXPECT_EQ(CountPixels(drawn, {100, rect.Top + 16 * lines, width, height}, clWhite), 0);

  tips->TipIndex = 1;
  const TGdiBitmap& broken = Drawn();
  EXPECT_GT(CountPixels(broken, {rect.Left, rect.Top + 16, rect.Right, rect.Top + 32}, clWhite), 0);
  EXPECT_GT(CountPixels(broken, {rect.Left, rect.Top + 48, rect.Right, rect.Top + 64}, clWhite), 0)
      << "the word's end and the words after it";
}

TEST_F(TipsFormTest, AMissingOrUnreadableFileIsAnErrorLineAndOnlyTheTitleShows) {
  Make();
  EXPECT_EQ(LastLine(), (TShownLine{"Failed to open tips file : Quantrel.tip", lkError}));
  // A directory in the file's place exists but cannot be read as a file. The console is cleared
  // first, so the second error line cannot be the one left from the missing file.
  std::filesystem::create_directory(program.Path() / TfrmTips::TipsFileName);
  form->Console->Clear();
  Restart();
  EXPECT_EQ(LastLine(), (TShownLine{"Failed to open tips file : Quantrel.tip", lkError}));
  ShowDark();
  WaitLit();
  EXPECT_EQ(CountPixels(Drawn(), tips->TipRect(), clWhite), 0);
}

// A file far larger than tips are is refused unread: its text would be
// wrapped whole, for minutes, into gigabytes.
TEST_F(TipsFormTest, AFileFarLargerThanTipsAreIsRefusedWithItsReason) {
  const std::filesystem::path file = program.Path() / TfrmTips::TipsFileName;
  // The file must exist before it can be resized. Growing it to 5 MiB needs no content to be
  // written.
  std::ofstream{file};
  std::filesystem::resize_file(file, 5 << 20);
  Make();
  EXPECT_EQ(LastLine(), (TShownLine{"Cannot open file \"" + file.string() + "\": File too large", lkError}));
}

TEST_F(TipsFormTest, AnEmptyFileShowsTheTitleOnlyAlsoAfterNextTip) {
  WriteTips("");
  Make();
  for (const TShownLine& line : Lines()) EXPECT_NE(line.Kind, lkError) << line;
  ShowDark();
  WaitLit();
  EXPECT_GT(CountPixels(Drawn(), TitleArea(), clWhite), 100);
  NextTip(TSyntheticMouse::Press);
  NextTip(TSyntheticMouse::Release);
  EXPECT_TRUE(tips->Lit);
  EXPECT_EQ(CountPixels(Drawn(), tips->TipRect(), clWhite), 0);
  // One sound for lighting up, one for the press and one for the release.
  EXPECT_EQ(Switches(), 3) << "the button still sounds";
}

TEST_F(TipsFormTest, ACrLfFileGivesTipsWithoutCarriageReturnsAndDrawsTheirLetters) {
  WriteTips("caf\xc3\xa9\r\n\xc3\xa9\r\n");
  Make();
  ASSERT_EQ(tips->Tips.Count(), 2);
  EXPECT_EQ(tips->Tips.Strings(0), "caf\xc3\xa9");
  EXPECT_EQ(tips->Tips.Strings(1), "\xc3\xa9");
  tips->Lit = true;
  // This tip is a single two-byte letter, so any ink in the rectangle must come from that letter.
  tips->TipIndex = 1;
  EXPECT_GT(CountPixels(Drawn(), tips->TipRect(), clWhite), 5);
}

TEST_F(TipsFormTest, EveryShippedTipFitsThePanel) {
  std::filesystem::copy_file(ProgramResources() / TfrmTips::TipsFileName, program.Path() / TfrmTips::TipsFileName);
  Make();
  // Guards the loop below, which would check nothing if the file had not been read.
  ASSERT_GE(tips->Tips.Count(), 25);
  const TRect rect = tips->TipRect();
  TCanvas& canvas = tips->Buffer.Canvas();
  // The lines are measured in the panel's font at size 10, since another font would break the tips
  // at other places. They are 16 pixels apart, so a tip of n lines needs 16 * n pixels.
  canvas.Font().Assign(tips->PaintBox->Font());
  canvas.Font().SetSize(10);
  const auto textWidth = [&](std::string_view text) { return canvas.TextWidth(text); };
  for (int i = 0; i < tips->Tips.Count(); ++i) {
    const std::string tip = tips->Tips.Strings(i);
    EXPECT_FALSE(tip.empty()) << "line " << i + 1;
    const auto lines = static_cast<int>(WrapTip(tip, rect.Width(), textWidth).size());
    EXPECT_LE(rect.Top + 16 * lines, rect.Bottom) << tip;
  }
}

TEST_F(TipsFormTest, ShowTipsAtStartupIsRemembered) {
  WriteTips("one\n");
  // With nothing stored, the tips are shown at the start by default.
  EXPECT_TRUE(Make().GetShowAtStart());
  // Changing the check box is enough for the value to be kept: the test confirms nothing before
  // the window is made again.
  tips->chkShowTips->SetChecked(false);
  EXPECT_FALSE(Restart().GetShowAtStart());
  EXPECT_EQ(Stored("TIPS", "ShowStart"), "0");
}

}  // namespace
