/*
 * Shows tips on a panel that switches between a dark and a lit state. The constructor builds the
 * controls, reads the check box's setting and loads the tips; each showing then starts dark and
 * arms the timer, whose tick picks a tip. Lit and TipIndex are the state that the timer and the
 * button change, and every change of Lit goes through SetLit, which asks for a repaint. Draw reads
 * both, composes the panel in Buffer and copies it to the paint box, with WrapTip breaking the tip
 * into lines by the canvas's own text widths.
 */
#include "shell/TipsForm.h"

#include <cerrno>
#include <iostream>

#include "console/Sounds.h"
#include "engine/MessageChannel.h"
#include "runtime/Random.h"
#include "runtime/Storage.h"
#include "runtime/Utf8Cells.h"
#include "runtime/WholeFile.h"
#include "shell/WindowParams.h"
#include "shell/XpmPicture.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/PaintBox.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/Timer.h"

// The two pictures, drawn by tools/draw-images.py.
#include "resources/images/Tips.xpm"

TfrmTips* frmTips = nullptr;

namespace {

constexpr const char* Section = "TIPS";
// Tips are a few kilobytes of text; each is wrapped whole as it shows.
constexpr std::uint64_t TipsFileLimit = std::uint64_t{4} << 20;
constexpr int PictureWidth = 100;
constexpr int PictureHeight = 110;
constexpr int TitleTop = 10;
constexpr int TitleSize = 14;
constexpr int TipSize = 10;

bool IsBlank(char c) { return c == ' '; }

// The longest start of a word narrower than the width, one character at least.
std::size_t FittingBytes(std::string_view word, int width, const std::function<int(std::string_view)>& textWidth) {
  // The first character is taken without measuring it. In a width too narrow for even one
  // character the result is still not zero, which keeps WrapTip moving forward and its loop
  // finite.
  std::size_t bytes = CellBytes(word);
  while (bytes < word.size()) {
    const std::size_t next = bytes + CellBytes(word.substr(bytes));
    // A start exactly as wide as the width counts as too wide, the same test WrapTip makes for
    // whole words.
    if (textWidth(word.substr(0, next)) >= width) break;
    bytes = next;
  }
  return bytes;
}

}  // namespace

std::vector<std::string> WrapTip(std::string_view tip, int width,
                                 const std::function<int(std::string_view)>& textWidth) {
  // Fills each line with as many words as fit. With one unit a character and a width of 8, "one
  // two three" gives "one two" (7 units), since adding "three" would make 13, and then "three".
  std::vector<std::string> lines;
  std::size_t p = 0;
  const auto skipBlanks = [&] {
    while (p < tip.size() && IsBlank(tip[p])) ++p;
  };
  skipBlanks();
  while (p < tip.size()) {
    std::string line;
    while (p < tip.size()) {
      std::size_t end = p;
      while (end < tip.size() && !IsBlank(tip[end])) ++end;
      std::string_view word = tip.substr(p, end - p);
      if (textWidth(line + std::string(word)) >= width) {
        // The word does not fit behind those already on the line. Position p still stands at its
        // start, so it opens the next line.
        if (!line.empty()) break;
        // A word too wide for an empty line: only its fitting start is used, and p moves just past
        // that. In a width of 8 units "abcdefghij" gives "abcdefg" and then "hij".
        word = word.substr(0, FittingBytes(word, width, textWidth));
        line = std::string(word);
        p += word.size();
        break;
      }
      line += std::string(word) + " ";
      p = end;
      skipBlanks();
    }
    // Takes off the blank added after the last word; a broken word's piece has none.
    if (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(std::move(line));
    skipBlanks();
  }
  return lines;
}

// The controls must exist before the stored setting is read into the check box and before OnHide
// can reach the timer.
TfrmTips::TfrmTips(TComponent* owner) : TForm(owner), Images(PictureWidth, PictureHeight) {
  SetBorderStyle(bsToolWindow);
  SetCaption(" Tip of the Day");
  Position = poScreenCenter;
  SetFormStyle(fsStayOnTop);
  Font().SetName("MS Sans Serif");
  Font().SetHeight(-11);
  SetClientSize(392, 218);
  TBitmap pictures;
  DecodeXpm(TipsPictures, pictures);
  Images.Add(pictures, nullptr);
  CreateControls();
  Lit = false;
  // No tip is chosen yet; DrawTip draws nothing for a negative index.
  TipIndex = -1;
  Buffer.SetPixelFormat(pf24bit);
  {
    Storage->OpenSection(Section, false);
    // Closes the section at the end of this block, before the tips are read.
    TSectionCloser closer(*Storage);
    chkShowTips->SetChecked(Storage->ReadBool("ShowStart", true));
  }
  ReadTips();
  TRandom::SeedFromClock();
  OnShow = [this](TObject*) { FormShow(); };
  // Closed before it lit up: no tip and no sound behind the user's back.
  OnHide = [this](TObject*) { Timer->SetEnabled(false); };
}

TfrmTips::~TfrmTips() {
  // Runs while the check box still exists, as its state is what gets written.
  WriteIgnoringFailure([this] { SaveSettings(); });
  // Another window may have taken the global meanwhile; only this window's own pointer is cleared.
  if (frmTips == this) frmTips = nullptr;
}

// With WinsInTask a tool window of the desktop's.
void TfrmTips::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  ApplyWinsInTask(params, TWindowRole::ModalDialog);
}

void TfrmTips::CreateControls() {
  pnlMain = new TPanel(this);
  pnlMain->SetParent(this);
  pnlMain->SetBounds(8, 8, 377, 169);
  pnlMain->SetBevelOuter(bvLowered);
  pnlMain->DoubleBuffered = true;
  PaintBox = new TPaintBox(this);
  PaintBox->SetParent(pnlMain);
  PaintBox->SetAlign(alClient);
  PaintBox->SetParentFont(false);
  PaintBox->Font().SetName("Verdana");
  PaintBox->Font().SetHeight(-13);
  PaintBox->OnPaint = [this](TObject*) { Draw(); };

  const auto button = [this](int left, const char* caption) {
    auto* made = new TButton(this);
    made->SetParent(this);
    made->SetBounds(left, 186, 75, 25);
    made->SetCaption(caption);
    return made;
  };
  Button1 = button(308, "Close");
  Button1->SetDefault(true);
  Button1->ModalResult = mrOk;
  Button3 = button(228, "Next Tip");
  // A mouse press uses the down and up handlers, a key press only the click. Button3Click relies
  // on PressedByMouse still being set when a mouse click arrives, so that one press advances by
  // one tip and not two.
  Button3->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { Button3MouseDown(); };
  Button3->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { Button3MouseUp(); };
  Button3->OnClick = [this](TObject*) { Button3Click(); };

  chkShowTips = new TCheckBox(this);
  chkShowTips->SetParent(this);
  chkShowTips->SetCaption(" Show Tips at startup");
  chkShowTips->SetBounds(8, 190, 150, 17);
  chkShowTips->SetChecked(true);

  Timer = new TTimer(this);
  Timer->SetEnabled(false);
  Timer->SetInterval(500);
  Timer->SetOnTimer([this](TObject*) { TimerTimer(); });
}

// A file that cannot be read (missing, a folder, a named pipe, one far
// larger than tips are) leaves no tips; standard error says why a file too
// large was refused too, where a terminal or the session's log keeps it.
void TfrmTips::ReadTips() {
  const std::string fileName = Storage->AppFolder + TipsFileName;
  std::string content;
  // The branch below reads errno, so nothing that could change it may come between this call and
  // that test.
  if (ReadWholeFile(fileName, content, nullptr, {.MaxSize = TipsFileLimit})) {
    Tips.SetText(content);
  } else if (errno == EFBIG) {
    const std::string refusal = CannotOpenText(fileName, EFBIG);
    std::cerr << refusal << std::endl;
    WriteMessage(refusal, lkError, 0);
  } else {
    WriteMessage(std::string("Failed to open tips file : ") + TipsFileName, lkError, 0);
  }
}

void TfrmTips::SaveSettings() {
  // At the program's end the store may already be gone, and then there is nothing to write to.
  if (!Storage) return;
  Storage->OpenSection(Section, true);
  TSectionCloser closer(*Storage);
  Storage->WriteBool("ShowStart", GetShowAtStart());
}

bool TfrmTips::GetShowAtStart() const { return chkShowTips->Checked(); }

void TfrmTips::SetLit(bool Value) {
  Lit = Value;
  // Only marks the paint box for repainting; Draw later takes the picture, the colours and the tip
  // from the state at that time.
  PaintBox->Invalidate();
}

void TfrmTips::FormShow() {
  SetLit(false);
  Timer->SetEnabled(true);
}

void TfrmTips::TimerTimer() {
  // Stopped at its first tick, so one showing gets one random tip.
  Timer->SetEnabled(false);
  // With no tips the index becomes 0 without asking for a random number below zero; DrawTip then
  // checks the count itself.
  TipIndex = Tips.Count() > 0 ? static_cast<int>(TRandom::Below(static_cast<std::uint32_t>(Tips.Count()))) : 0;
  SetLit(true);
  PlaySwitch();
}

void TfrmTips::Button3MouseDown() {
  PressedByMouse = true;
  SetLit(false);
  PlaySwitch();
}

void TfrmTips::Button3MouseUp() {
  PressedByMouse = false;
  // The flag is cleared first, so a later click from the keyboard is heeded again.
  ShowNextTip();
}

// Space or Return on the button: the mouse's release shows the tip itself.
void TfrmTips::Button3Click() {
  if (!PressedByMouse) ShowNextTip();
}

void TfrmTips::ShowNextTip() {
  ++TipIndex;
  // Wraps round: with 3 tips, index 2 goes to 3 and then to 0. With no tips it stays at 0, and
  // from the initial -1 it reaches the first tip.
  if (TipIndex >= Tips.Count()) TipIndex = 0;
  SetLit(true);
  PlaySwitch();
}

void TfrmTips::PlaySwitch() {
  if (AppSounds) AppSounds->Play(sndTipsSwitch, false);
}

// Measures the title with the same font and the same rule formula as DrawTitle; the two must
// change together. A title 20 pixels high puts the rule at 10 + 20 + 4 = 34 and the tip's top at
// 50. The buffer's canvas is left with the title font, which DrawTip replaces with its own.
TRect TfrmTips::TipRect() {
  TCanvas& canvas = Buffer.Canvas();
  canvas.Font().Assign(PaintBox->Font());
  canvas.Font().SetSize(TitleSize);
  canvas.Font().SetStyle(fsBold);
  const int rule = TitleTop + canvas.TextHeight(Title) + 4;
  return {TextLeft, rule + LineHeight, PaintBox->Width() - Margin, PaintBox->Height() - Margin};
}

void TfrmTips::Draw() {
  const int width = PaintBox->Width(), height = PaintBox->Height();
  Buffer.SetSize(width, height);
  TCanvas& canvas = Buffer.Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(PanelColor);
  // The pen has the panel's colour too, so the rectangle shows no outline.
  canvas.Pen().SetColor(PanelColor);
  canvas.Rectangle(0, 0, width, height);
  Images.Draw(canvas, 0, 0, Lit ? 1 : 0);
  DrawTitle(canvas, width);
  if (Lit) DrawTip(canvas, TipRect());
  // The finished picture is copied in one go, so the steps of drawing are not seen on screen.
  PaintBox->Canvas().Draw(0, 0, Buffer);
}

void TfrmTips::DrawTitle(TCanvas& canvas, int width) {
  canvas.Font().Assign(PaintBox->Font());
  canvas.Font().SetSize(TitleSize);
  canvas.Font().SetStyle(fsBold);
  // Text is drawn without a background, which would otherwise wipe out the shadow and the picture
  // behind it.
  canvas.Brush().SetStyle(bsClear);
  if (Lit) {
    canvas.Font().SetColor(clBlack);
    // The shadow, one pixel right and down, goes first so that the white title lies over it.
    canvas.TextOut(TextLeft + 1, TitleTop + 1, Title);
  }
  const TColor ink = Lit ? clWhite : DarkColor;
  canvas.Font().SetColor(ink);
  canvas.TextOut(TextLeft, TitleTop, Title);
  canvas.Pen().SetColor(ink);
  const int rule = TitleTop + canvas.TextHeight(Title) + 4;
  canvas.MoveTo(TextLeft, rule);
  canvas.LineTo(width - Margin, rule);
}

void TfrmTips::DrawTip(TCanvas& canvas, const TRect& rect) {
  if (Tips.Count() == 0 || TipIndex < 0) return;
  canvas.Font().Assign(PaintBox->Font());
  canvas.Font().SetSize(TipSize);
  canvas.Font().SetStyle(0);
  canvas.Brush().SetStyle(bsClear);
  int y = rect.Top;
  // Measures with the font set above, so the font has to be chosen before the tip is wrapped.
  const auto textWidth = [&](std::string_view text) { return canvas.TextWidth(text); };
  for (const std::string& line : WrapTip(Tips.Strings(TipIndex), rect.Width(), textWidth)) {
    // Tests the line's top: between 50 and 100 lines start at 50, 66, 82 and 98, and the fifth, at
    // 114, is dropped.
    if (y >= rect.Bottom) break;
    canvas.Font().SetColor(clBlack);
    canvas.TextOut(rect.Left + 1, y + 1, line);
    canvas.Font().SetColor(clWhite);
    canvas.TextOut(rect.Left, y, line);
    y += LineHeight;
  }
}
