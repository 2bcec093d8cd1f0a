/*
 * Runs one reusable prompt: Ask sets mode, label and text, shows the form modally and hands back
 * the field's text with the outcome. Input is checked twice against the mode: single characters as
 * they are typed, and the whole text on each change, for its colour, and again on Enter.
 */
#include "shell/InputForm.h"

#include "shell/WindowParams.h"
#include "toolkit/controls/Label.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/Messages.h"

TInputForm* InputForm = nullptr;

namespace {

constexpr int EditMargin = 16;
constexpr int FontHeight = -13;

}  // namespace

TInputForm::TInputForm(TComponent* owner) : TForm(owner) {
  SetBorderStyle(bsSizeToolWin);
  SetBorderIcons(biSystemMenu);
  SetFormStyle(fsStayOnTop);
  Position = poScreenCenter;
  SetBounds(0, 0, 373, FixedHeight);
  edit_ = new TLabeledEdit(this);
  edit_->SetParent(this);
  edit_->SetBounds(8, 24, 121, edit_->Height());
  edit_->Font().SetName("Courier New");
  edit_->Font().SetHeight(FontHeight);
  edit_->EditLabel().Font().SetName("Verdana");
  edit_->EditLabel().Font().SetHeight(FontHeight);
  edit_->OnKeyPress = [this](TObject*, char32_t& key) { EditKeyPress(key); };
  edit_->OnKeyDown = [this](TObject*, WORD& key, TShiftState) { EditKeyDown(key); };
  edit_->OnChange = [this](TObject*) { ShowValidity(); };
  OnResize = [this](TObject*) { FitEdit(); };
  SetActiveControl(edit_);
  SetMode(imString);
  FitEdit();
}

void TInputForm::SetMode(TInputMode mode) {
  mode_ = mode;
  SetCaption(InputCaption(mode));
  ShowValidity();
}

TPromptAnswer TInputForm::Ask(TInputMode mode, const std::string& label, std::string& text) {
  SetMode(mode);
  edit_->EditLabel().SetCaption(label);
  edit_->SetText(text);
  ShowValidity();
  SetActiveControl(edit_);
  const TModalResult result = ShowModal();
  // The text is copied back after a cancel too, so a caller has to go by the answer.
  text = edit_->Text();
  if (result == mrNone) return paUnanswered;
  return result == mrOk ? paOK : paCancel;
}

// With WinsInTask the dialog belongs to the desktop, not to the program's
// windows, and the tool-window style keeps it off the task bar.
void TInputForm::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  ApplyWinsInTask(params, TWindowRole::ModalDialog);
}

bool TInputForm::CanResize(int& newWidth, int& newHeight) {
  newHeight = FixedHeight;
  if (newWidth <= MinimumWidth) {
    // From a width of 373 a request for 100 is refused outright and nothing moves; a form already
    // at 128 or below is set to 128.
    if (Width() > MinimumWidth) return false;
    newWidth = MinimumWidth;
  }
  return TForm::CanResize(newWidth, newHeight);
}

void TInputForm::WndProc(TMessage& message) {
  if (message.Msg != WM_GETMINMAXINFO) return TForm::WndProc(message);
  auto& limits = *reinterpret_cast<MINMAXINFO*>(message.LParam);
  // One more than MinimumWidth, because CanResize turns down 128 itself: the narrowest width a
  // user can drag to is 129.
  limits.ptMinTrackSize = {MinimumWidth + 1, FixedHeight};
  limits.ptMaxTrackSize.Y = FixedHeight;
}

void TInputForm::EditKeyPress(char32_t& key) {
  // The range test comes before the cast, as a char cannot hold every char32_t; characters beyond
  // ASCII pass only in string mode. Setting the key to 0 drops it.
  const bool accepted = key < 0x80 ? InputKeyAccepted(mode_, static_cast<char>(key)) : mode_ == imString;
  if (!accepted) key = 0;
}

void TInputForm::EditKeyDown(WORD& key) {
  if (key == VK_ESCAPE) {
    SetModalResult(mrCancel);
    key = 0;
  } else if (key == VK_RETURN) {
    // Enter on an invalid text sets no result, so the form stays open; the key is used up either
    // way.
    if (InputTextValid(mode_, edit_->Text())) SetModalResult(mrOk);
    key = 0;
  }
}

void TInputForm::ShowValidity() {
  edit_->Font().SetColor(InputTextValid(mode_, edit_->Text()) ? clBlack : clRed);
}

void TInputForm::FitEdit() { edit_->SetWidth(ClientWidth() - EditMargin); }
