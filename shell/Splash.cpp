/*
 * Shows a borderless window of two pictures with a text box between them, which serves as the
 * start-up screen and as the About box. Messages and the progress value are kept in the form;
 * painting composes them in Buffer and copies that to the box, so the screen can be redrawn at any
 * time from this state. A change is painted and presented at once, and a new progress value
 * redraws just the bar over the buffer's last contents. A click or a key ends the window with
 * mrOk, while the lower picture switches the text between system and author lines.
 */
#include "shell/Splash.h"

#include <algorithm>

#include "shell/WindowParams.h"
#include "shell/XpmPicture.h"
#include "toolkit/controls/Image.h"
#include "toolkit/controls/PaintBox.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/win/Paint.h"

// The pictures, drawn by tools/draw-images.py.
#include "resources/images/SplashHigh.xpm"
#include "resources/images/SplashLow.xpm"

TfrmSplash* frmSplash = nullptr;

namespace {

// The layout is computed from these, whereas the pictures take their size from their own bitmaps;
// a picture redrawn at another size needs its constant changed too. The window is 450 wide and 120
// + 150 + 20 = 290 high.
constexpr int SplashWidth = 450;
constexpr int HighHeight = 120;
constexpr int ConsoleHeight = 150;
constexpr int LowHeight = 20;

constexpr int BarHeight = 4;
constexpr int LineHeight = 14;
// Where the text ends: this far left of the right edge.
constexpr int RightMargin = 40;
// A rule runs from here to the text's right end: from 100 to 450 - 40 = 410.
constexpr int RuleLeft = 100;

// The picture must be decoded before SetBounds, which takes the size from the bitmap.
TImage* MakePicture(TfrmSplash& form, const char* const* picture, int top) {
  auto* image = new TImage(&form);
  image->SetParent(&form);
  DecodeXpm(picture, image->Bitmap());
  image->SetBounds(0, top, image->Bitmap().Width(), image->Bitmap().Height());
  return image;
}

}  // namespace

TfrmSplash::TfrmSplash(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsNone);
  SetCaption("About");
  Position = poScreenCenter;
  imgHigh = MakePicture(*this, SplashHighPicture, 0);
  pnlConsole = new TPanel(this);
  pnlConsole->SetParent(this);
  pnlConsole->SetBevelOuter(bvNone);
  pnlConsole->SetBounds(0, HighHeight, SplashWidth, ConsoleHeight);
  pnlConsole->Font().SetName("Verdana");
  pnlConsole->SetColor(ConsoleColor);
  scrConsole = new TPaintBox(this);
  scrConsole->SetParent(pnlConsole);
  scrConsole->SetAlign(alClient);
  scrConsole->Font().SetName("Verdana");
  scrConsole->Font().SetHeight(-13);
  scrConsole->Font().SetStyle(fsBold);
  imgLow = MakePicture(*this, SplashLowPicture, HighHeight + ConsoleHeight);
  imgLow->SetCursor(crHandPoint);
  // Sized to its contents.
  SetClientSize(SplashWidth, HighHeight + ConsoleHeight + LowHeight);
  Buffer.SetPixelFormat(pf32bit);

  scrConsole->OnPaint = [this](TObject*) { scrConsolePaint(); };
  OnKeyPress = [this](TObject*, char32_t& key) { FormKeyPress(key); };
  OnClick = [this](TObject*) { FormClick(); };
  // Copies of the form's handler, so the form's must be assigned first. The lower picture gets its
  // own, which switches the text and does not close.
  imgHigh->OnClick = OnClick;
  scrConsole->OnClick = OnClick;
  imgLow->OnClick = [this](TObject*) { imgLowClick(); };
  // The first form to come takes the progress reports; a later one leaves them where they are.
  if (!LoadProgress) LoadProgress = this;
}

// Withdraws the two global pointers where they still mean this form, so that neither dangles and
// another form's entry stays.
TfrmSplash::~TfrmSplash() {
  if (LoadProgress == this) LoadProgress = nullptr;
  if (frmSplash == this) frmSplash = nullptr;
}

// With WinsInTask it stands on its own, with the tool-window style.
void TfrmSplash::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  ApplyWinsInTask(params, TWindowRole::ModalDialog);
}

void TfrmSplash::AddMessage(const std::string& Text) {
  Messages.push_back(Text);
  PaintNow();
}

void TfrmSplash::SetProgress(int P) {
  if (P == Progress) return;
  // Held within 0 to 100, so that the bar cannot run past the box.
  Progress = std::clamp(P, 0, 100);
  PaintProgressNow();
}

std::string VersionText(const TInfo& info) {
  return info.Major + "." + info.Minor + "." + info.Build + " " + info.Comments;
}

std::string TfrmSplash::GetVersionText() const { return VersionText(Info); }

// Replaces the whole log. An empty entry leaves a blank line, and an entry equal to Rule is drawn
// as a line by PaintLog.
void TfrmSplash::FillAboutText() {
  Messages = {"Version  " + GetVersionText(), "", Rule};
  if (AboutView) {
    Messages.push_back(AuthorLine);
    Messages.push_back(ContactLine);
  } else {
    Messages.push_back(SysInfo.GetOSText());
    Messages.push_back(SysInfo.GetMemoryText());
  }
  Messages.push_back(Rule);
  PaintNow();
}

void TfrmSplash::SetAboutView(bool V) {
  if (V == AboutView) return;
  AboutView = V;
  FillAboutText();
}

// Shown at once: at start-up no loop runs yet to show it.
void TfrmSplash::PaintNow() {
  scrConsolePaint();
  if (pnlConsole->HandleAllocated()) PresentNow(pnlConsole->Handle());
}

// The log above the bar stays as the last paint left it in the back
// buffer: a new value repaints the bar only.
void TfrmSplash::PaintProgressNow() {
  const int width = scrConsole->Width(), height = scrConsole->Height();
  // The buffer has another size before the first full paint and after the box was resized; it then
  // holds no usable log, so everything is painted.
  if (Buffer.Width() != width || Buffer.Height() != height) return PaintNow();
  PaintProgress(Buffer.Canvas(), width, height);
  scrConsole->Canvas().Draw(0, 0, Buffer);
  if (pnlConsole->HandleAllocated()) PresentNow(pnlConsole->Handle());
}

void TfrmSplash::scrConsolePaint() {
  const int width = scrConsole->Width(), height = scrConsole->Height();
  Buffer.SetSize(width, height);
  TCanvas& canvas = Buffer.Canvas();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(scrConsole->Color());
  canvas.FillRect({0, 0, width, height});
  PaintProgress(canvas, width, height);
  if (!Messages.empty()) PaintLog(canvas, width, height);
  scrConsole->Canvas().Draw(0, 0, Buffer);
}

void TfrmSplash::PaintProgress(TCanvas& canvas, int width, int height) {
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(BarColor);
  // The whole track comes first, so that a lower value also shortens the bar. Multiplying before
  // dividing keeps the whole-number result: 450 * 33 / 100 = 148.
  canvas.FillRect({0, height - BarHeight, width, height});
  if (Progress == 0) return;
  canvas.Brush().SetColor(ProgressColor);
  canvas.FillRect({0, height - BarHeight, width * Progress / 100, height});
}

// From the newest entry upwards, right-aligned with a black shadow, until
// an entry would start above the box.
void TfrmSplash::PaintLog(TCanvas& canvas, int width, int height) {
  canvas.Font().Assign(scrConsole->Font());
  // Text is drawn without a background, or it would wipe out the shadow drawn just before it.
  canvas.Brush().SetStyle(bsClear);
  const int right = width - RightMargin;
  // In a box 150 high the newest entry starts at 122 and the tenth at 122 - 9 * 14 = -4, partly
  // cut off; the next would start at -18, so the loop ends there.
  int y = height - 28;
  for (auto entry = Messages.rbegin(); entry != Messages.rend(); ++entry) {
    if (*entry == Rule) {
      // The shadow goes first, one pixel right and down, so that the coloured line lies on top of
      // it.
      canvas.Pen().SetColor(clBlack);
      canvas.MoveTo(RuleLeft + 1, y + 8);
      canvas.LineTo(right + 1, y + 8);
      canvas.Pen().SetColor(TextColor);
      canvas.MoveTo(RuleLeft, y + 7);
      canvas.LineTo(right, y + 7);
    } else if (!entry->empty()) {
      const int x = right - canvas.TextWidth(*entry);
      canvas.Font().SetColor(clBlack);
      canvas.TextOut(x + 1, y + 1, *entry);
      canvas.Font().SetColor(TextColor);
      canvas.TextOut(x, y, *entry);
    }
    y -= LineHeight;
    if (y < -13) break;
  }
}

void TfrmSplash::FormKeyPress(char32_t&) { SetModalResult(mrOk); }

void TfrmSplash::FormClick() { SetModalResult(mrOk); }

void TfrmSplash::imgLowClick() { SetAboutView(!AboutView); }
