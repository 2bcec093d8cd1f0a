/*
 * Shows how windows get skinned as they open, so it works in two stages. CreateDialogPage makes
 * the form, its provider and a THookedWindows component that names the test skin, but opens
 * nothing else. OpenHookedWindows later finds that component among the form's components and has
 * it open a second form and a raw dialog. SaveDialogPage runs the same steps with waits between
 * them and takes the picture while the dialog's system menu is open. Both need a form that came
 * from CreateDialogPage.
 */
#include "tools/SkinDialogPage.h"

#include <memory>
#include <vector>

#include "skin/forms/SkinProvider.h"
#include "skin/skins/SkinManager.h"
#include "tests/skin/TestSkinWriter.h"
#include "tests/toolkit/ProtocolFakes.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/GroupBox.h"
#include "toolkit/controls/Label.h"
#include "toolkit/qt/Screenshot.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Styles.h"
#include "toolkit/win/Window.h"
#include "tools/DemoRun.h"

namespace {

// The skin and the windows the hook skins, owned by the page's form. They
// go in the reverse order of coming: the dialog with its children, the
// second form, then the manager (whose hook frees what it made).
class THookedWindows : public TComponent {
public:
  explicit THookedWindows(TForm* form) : TComponent(form), manager_(nullptr) {
    manager_.SetSkinDirectory(folder_.Path());
    manager_.SetSkinName("TestSkin");
  }
  ~THookedWindows() override {
    children_.clear();
    dialog_.reset();
    second_.reset();
  }

  void OpenSecondForm() {
    // The form gets no owner, so second_ alone decides when it goes. The controls made by Place
    // are owned by the form and go with it.
    second_ = std::make_unique<TForm>(nullptr);
    second_->SetCaption("Opened after the skin");
    second_->SetBounds(530, 40, 380, 230);
    Place<TLabel>(Bounds(16, 16, 330, 18), "The hook gave this form a provider.");
    Place<TGroupBox>(Bounds(16, 48, 330, 120), "Group box of a hooked form");
    second_->Show();
  }

  // Children are made while the dialog is hidden: the hook adapts them as
  // the dialog is activated.
  void OpenDialog() {
    // WS_VISIBLE is left out of the style, which keeps the dialog hidden until the ShowWindow at
    // the end. It has no parent, so its bounds are not relative to the page's form, while the
    // children's are relative to the dialog.
    dialog_ = std::make_unique<TProtocolFake>("#32770", nullptr, Bounds(330, 300, 440, 290), TFakeState{},
                                              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    SetWindowText(dialog_->Handle(), "Raw standard dialog");
    Raw("static", Bounds(16, 12, 400, 18), SS_LEFT, "Raw windows skinned by the dialog hook");
    // The group box is just a frame: the three buttons inside its bounds are its siblings,
    // children of the dialog like the rest.
    Raw("button", Bounds(16, 40, 190, 120), BS_GROUPBOX, "Options");
    Raw("button", Bounds(30, 64, 160, 22), BS_AUTOCHECKBOX, "Check box", BST_CHECKED);
    Raw("button", Bounds(30, 92, 160, 22), BS_AUTORADIOBUTTON, "Radio button", BST_CHECKED);
    Raw("button", Bounds(30, 120, 160, 22), BS_AUTORADIOBUTTON, "Another one");
    Raw("static", Bounds(224, 44, 190, 18), SS_LEFT, "Name:");
    Raw("edit", Bounds(224, 66, 190, 24), WS_BORDER, "An edit");
    Raw("button", Bounds(224, 196, 90, 28), BS_DEFPUSHBUTTON, "OK");
    Raw("button", Bounds(324, 196, 90, 28), BS_PUSHBUTTON, "Cancel");
    ShowWindow(dialog_->Handle(), SW_SHOW);
  }

  // Null until OpenDialog has run.
  HWND Dialog() const { return dialog_ ? dialog_->Handle() : nullptr; }

private:
  template <class Control>
  void Place(const TRect& bounds, const char* caption) {
    auto* control = new Control(second_.get());
    control->SetParent(second_.get());
    control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    control->SetCaption(caption);
  }
  // The check state has to be in the fake's state before the window is made, while the text is set
  // afterwards through the handle. Windows without a check mark keep the default.
  void Raw(const char* className, const TRect& bounds, DWORD style, const char* text, WPARAM check = BST_UNCHECKED) {
    TFakeState state;
    state.Check = check;
    children_.push_back(std::make_unique<TProtocolFake>(className, dialog_->Handle(), bounds, std::move(state),
                                                        WS_CHILD | WS_VISIBLE | style));
    SetWindowText(children_.back()->Handle(), text);
  }

  TTestSkinFolder folder_;
  TSkinManager manager_;
  std::unique_ptr<TForm> second_;
  std::unique_ptr<TProtocolFake> dialog_;
  std::vector<std::unique_ptr<TProtocolFake>> children_;
};

// Finds the component by its type, so the page needs no global pointer to it; null when the form
// has none.
THookedWindows* HookedWindowsOf(TForm* form) {
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* windows = dynamic_cast<THookedWindows*>(form->Components(i))) return windows;
  return nullptr;
}

}  // namespace

TForm* CreateDialogPage() {
  auto* form = Application().CreateForm<TForm>();
  form->SetCaption("Skinned form");
  form->SetBounds(20, 40, 480, 400);
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetBounds(16, 16, 400, 18);
  label->SetCaption("This form has a provider of its own.");
  // Forces the window into being now and not at the first Show, so the form already has its handle
  // when the provider is created and the skin is set.
  form->HandleNeeded();
  new TSkinProvider(form);
  new THookedWindows(form);
  return form;
}

void OpenHookedWindows(TForm* form) {
  THookedWindows* windows = HookedWindowsOf(form);
  windows->OpenSecondForm();
  windows->OpenDialog();
}

bool SaveDialogPage(TForm* form, const char* fileName) {
  form->Show();
  SettleFor(500);
  OpenHookedWindows(form);
  SettleFor(800);
  // A press on the dialog's icon opens its system menu below the icon.
  const HWND dialog = HookedWindowsOf(form)->Dialog();
  // SendMessage does not return until the press has been handled, so the saving cannot simply
  // stand on the line after it. It is passed as a callback, to be run while the menu is open.
  return SaveWhileMenuOpen(form, [&] { return SaveScreen(fileName); },
                           [&] { SendMessage(dialog, WM_NCLBUTTONDOWN, HTSYSMENU, 0); });
}
