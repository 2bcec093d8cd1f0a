/*
 * Turns the desktop button's notifications, typed accelerators and dialog keys into clicks on push
 * buttons, check boxes and radio buttons. Dispatch in the shared base sorts the messages out and
 * calls Clicked or AcceleratorPressed, which the check box and radio button override to change
 * their state first. State lives in the control, not in the window: setters record it and pass it
 * on when a window exists, and CreateWnd sends it again to each new window.
 */
#include "toolkit/controls/Button.h"

#include <algorithm>

#include "toolkit/controls/ActionList.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/Keys.h"
#include "toolkit/win/WindowBackend.h"

// TButtonControl

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {
  TabStop = true;
  ControlStyle = csSetCaption | csDoubleClicks | csCaptureMouse;
}

void TButtonControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WindowClass.lpfnWndProc = &NativeWindowProc;
  params.WindowClass.NativeWidget = "QPushButton";
}

// Presses without moving the focus; check boxes and radio buttons override this to take the focus
// first.
void TButtonControl::AcceleratorPressed() { Click(); }

void TButtonControl::Dispatch(TMessage& message) {
  if (message.Msg == CN_COMMAND) {
    // Other notifications of the window end here too and never reach the inherited Dispatch.
    if (HIWORD(message.WParam) == BN_CLICKED) Clicked();
    return;
  }
  if (message.Msg == CM_DIALOGCHAR) {
    // Result stays untouched when the letter is not ours or the button cannot take the focus, so
    // the key is not claimed.
    if (IsAccel(static_cast<char32_t>(message.WParam), Caption()) && CanFocus()) {
      AcceleratorPressed();
      message.Result = 1;
    }
    return;
  }
  TWinControl::Dispatch(message);
}

// TButton

TButton::TButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 75, 25); }

void TButton::CreateParams(TCreateParams& params) {
  TButtonControl::CreateParams(params);
  params.Style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::SetDefault(bool value) {
  if (value == default_) return;
  default_ = value;
  // The default look is a window style chosen in CreateParams, so a change needs a new window.
  RecreateWnd();
}

void TButton::Click() {
  // The form gets its result before the inherited click runs, so code run by that click already
  // finds it set.
  if (TForm* form = GetParentForm(this); form && ModalResult != mrNone) form->SetModalResult(ModalResult);
  TButtonControl::Click();
}

bool TButton::ActiveDefault() const {
  if (Focused()) return true;
  // Any focused TButton takes Enter from the default one. A focused check box is no TButton, so
  // Enter still presses the default button then.
  return default_ && !dynamic_cast<TButton*>(FindControl(GetFocus()));
}

void TButton::Dispatch(TMessage& message) {
  if (message.Msg == CM_DIALOGKEY) {
    const bool enter = message.WParam == VK_RETURN && ActiveDefault();
    const bool escape = message.WParam == VK_ESCAPE && Cancel;
    if ((enter || escape) && !(KeyboardShiftState() & (ssShift | ssCtrl | ssAlt)) && CanFocus()) {
      Click();
      message.Result = 1;
    }
    return;
  }
  TButtonControl::Dispatch(message);
}

// TBitBtn

TBitBtn::TBitBtn(TComponent* owner)
    : TButton(owner), glyph_(std::make_unique<TBitmap>()), shownFrame_(std::make_unique<TBitmap>()) {}

// Defined here because the header only declares TBitmap, and unique_ptr needs the complete type to
// delete it.
TBitBtn::~TBitBtn() = default;

void TBitBtn::SetGlyph(const TBitmap& glyph) {
  glyph_->Assign(glyph);
  ShowGlyph();
}

void TBitBtn::SetNumGlyphs(int count) {
  // At least 1, since ShowGlyph divides by it: 0 becomes 1, 7 becomes 4.
  numGlyphs_ = std::clamp(count, 1, 4);
  ShowGlyph();
}

void TBitBtn::SetLayout(TButtonLayout layout) {
  layout_ = layout;
  Invalidate();
}

void TBitBtn::SetMargin(int margin) {
  margin_ = margin;
  Invalidate();
}

void TBitBtn::SetSpacing(int spacing) {
  spacing_ = spacing;
  Invalidate();
}

void TBitBtn::CreateWnd() {
  TButton::CreateWnd();
  ShowGlyph();
}

void TBitBtn::ShowGlyph() {
  // Without a window there is nothing to tell; CreateWnd calls this again once there is one.
  if (!HandleAllocated()) return;
  if (glyph_->Empty()) {
    Perform(BM_SETIMAGE, IMAGE_BITMAP, 0);
    return;
  }
  // A strip 64 pixels wide with 4 frames gives 16, and the copy takes columns 0 to 15.
  const int width = glyph_->Width() / numGlyphs_;
  shownFrame_->SetPixelFormat(pf24bit);
  shownFrame_->SetSize(width, glyph_->Height());
  shownFrame_->Canvas().CopyRect(Rect(0, 0, width, glyph_->Height()), glyph_->Canvas(),
                                 Rect(0, 0, width, glyph_->Height()));
  // The frame is a member, not a local, so the bitmap behind this handle lives on after the call.
  Perform(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shownFrame_->Handle()));
}

// TCheckBox

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 97, 17); }

void TCheckBox::CreateParams(TCreateParams& params) {
  TButtonControl::CreateParams(params);
  // Not the automatic style: the window leaves the next state to Clicked.
  params.Style |= BS_3STATE;
  params.WindowClass.NativeWidget = "QCheckBox";
}

void TCheckBox::CreateWnd() {
  TButtonControl::CreateWnd();
  Perform(BM_SETCHECK, static_cast<WPARAM>(state_), 0);
}

void TCheckBox::SetState(TCheckBoxState state) {
  // Setting the same state raises no click, which also stops a click handler that sets the state
  // again from looping.
  if (state == state_) return;
  ShowState(state);
  Click();
}

void TCheckBox::ShowState(TCheckBoxState state) {
  state_ = state;
  if (HandleAllocated()) Perform(BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

// The action's Checked is shown without a click: a click would execute the action.
void TCheckBox::ActionChange(const TAction& action) {
  TButtonControl::ActionChange(action);
  // An action knows only two states, so a grayed box loses its gray here.
  const TCheckBoxState state = action.Checked() ? cbChecked : cbUnchecked;
  if (state != state_) ShowState(state);
}

TCheckBoxState TCheckBox::NextState() const {
  if (state_ == cbUnchecked) return AllowGrayed ? cbGrayed : cbChecked;
  // A box grayed by code goes on to checked even when AllowGrayed is false.
  return state_ == cbChecked ? cbUnchecked : cbChecked;
}

void TCheckBox::Clicked() { SetState(NextState()); }

void TCheckBox::AcceleratorPressed() {
  const TComponentWatch watch(*this);
  SetFocus();
  // Moving the focus can run handlers that destroy this control, so the watch is asked before any
  // member is touched.
  if (!watch.Freed()) SetState(NextState());
}

// TRadioButton

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 113, 17); }

void TRadioButton::CreateParams(TCreateParams& params) {
  TButtonControl::CreateParams(params);
  params.Style |= BS_RADIOBUTTON;
  params.WindowClass.NativeWidget = "QRadioButton";
}

void TRadioButton::CreateWnd() {
  TButtonControl::CreateWnd();
  Perform(BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  if (HandleAllocated()) Perform(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  // Unchecking stops here: no click, and no walk over the siblings, so the calls below go one
  // level deep.
  if (!checked) return;
  if (Parent())
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); sibling && sibling != this)
        sibling->SetChecked(false);
  // Comes last, so a handler sees the group settled. With A checked and B pressed, B is set, A is
  // cleared silently, then B alone clicks.
  Click();
}

void TRadioButton::Clicked() { SetChecked(true); }

void TRadioButton::AcceleratorPressed() {
  const TComponentWatch watch(*this);
  SetFocus();
  // As for the check box, the focus change may have destroyed this control.
  if (!watch.Freed()) SetChecked(true);
}
