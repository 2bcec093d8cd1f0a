// Windows skinned from outside as they are activated or made, under the
// test skin of the default manager (whose hook is in place).

#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "skin/adapters/SkBtnWnd.h"
#include "skin/adapters/SkCheckBoxWnd.h"
#include "skin/adapters/SkComboBoxWnd.h"
#include "skin/adapters/SkEditWnd.h"
#include "skin/adapters/SkGroupBoxWnd.h"
#include "skin/adapters/SkMnuWnd.h"
#include "skin/adapters/SkSpinWnd.h"
#include "skin/adapters/SkStaticWnd.h"
#include "skin/adapters/SkTabControlWnd.h"
#include "skin/adapters/SkToolBarWnd.h"
#include "skin/ControlRoutines.h"
#include "skin/SkinCommonData.h"
#include "skin/SkinMessageBoxes.h"
#include "skin/menus/SkDialogWnd.h"
#include "skin/menus/SkProvider.h"
#include "tests/skin/TestSkinFixture.h"
#include "tests/toolkit/ProtocolFakes.h"
#include "toolkit/controls/Form.h"
#include "toolkit/win/ControlMessages.h"
#include "toolkit/win/Menu.h"
#include "toolkit/win/MessageBox.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Styles.h"
#include "toolkit/win/Window.h"

namespace {

// Adds nothing to TForm. The skin layer cannot see this type, so it can tell it from other forms
// only by its class name.
class TMessageForm : public TForm {
public:
  using TForm::TForm;
};

// Without WS_VISIBLE, so that a dialog can be given its children before it shows and is skinned.
constexpr DWORD HiddenDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD ChildStyle = WS_CHILD | WS_VISIBLE;

class DialogSkinningTest : public TestSkinFixture {
protected:
  // Each rule used here is on by default; a test that needs fewer sets them itself before it shows
  // a window.
  DialogSkinningTest() { manager.SkinningRules = srStdForms | srStdDialogs | srThirdParty; }
  // Its windows are gone by now. A class left registered would stand in
  // for the toolkit's own of that name, which registers only when first
  // needed: the menus' windows would paint nothing.
  ~DialogSkinningTest() override {
    for (const std::string& className : rawClasses) EXPECT_TRUE(UnregisterClass(className)) << className;
  }

  // A window of a class with the default procedure, registered for this test when none has the name.
  HWND RawWindow(const std::string& className, DWORD style, HWND parent = nullptr) {
    WNDCLASS windowClass;
    // A class that exists already is used as it is and is not noted, so the destructor unregisters
    // only what this function registered.
    if (!GetClassInfo(className, windowClass)) {
      windowClass = WNDCLASS();
      windowClass.lpfnWndProc = &DefWindowProc;
      windowClass.lpszClassName = className;
      RegisterClass(windowClass);
      rawClasses.push_back(className);
    }
    // The caller must destroy the window before the test ends, because UnregisterClass fails while
    // a window of the class exists.
    return CreateWindowEx(0, className, "", style, 40, 40, 200, 120, parent, nullptr, nullptr);
  }

public:
  // A hidden "#32770" to put children on before it shows.
  std::unique_ptr<TProtocolFake> NewDialog(TRect bounds = {100, 100, 600, 500}) {
    // This and the next two helpers are public because the message box test calls them from a
    // local class through a reference to the test.
    return std::make_unique<TProtocolFake>("#32770", nullptr, bounds, TFakeState{}, HiddenDialogStyle);
  }
  TProtocolFake& AddChild(TProtocolFake& dialog, const std::string& className, DWORD style, TRect bounds = {10, 10, 90, 40}) {
    // The fixture keeps the fake until the test is over. The returned reference stays good when
    // more children are added, since the vector moves only the pointers.
    children.push_back(std::make_unique<TProtocolFake>(className, dialog.Handle(), bounds, TFakeState{}, style));
    return *children.back();
  }
  static void Show(HWND window) {
    ShowWindow(window, SW_SHOW);
    ProcessEverything();
  }

protected:
  // The list can hold null slots, so its size does not tell how many providers live.
  static size_t LiveProviders() {
    return size_t(std::count_if(DialogProviders.begin(), DialogProviders.end(), [](auto* p) { return p != nullptr; }));
  }
  // The adapter the provider made for the window; null when none.
  static TSkMainWnd* AdapterOf(const TSkProvider& provider, HWND window) {
    // The provider goes on owning the adapter, so the returned pointer is good only as long as the
    // provider is.
    for (const auto& adapter : provider.ChildAdapters)
      if (adapter->Handle == window) return adapter.get();
    return nullptr;
  }

  std::vector<std::unique_ptr<TProtocolFake>> children;
  std::vector<std::string> rawClasses;
};

TEST_F(DialogSkinningTest, AToolkitFormGetsAProviderOfItsOwnFreedWithItUnlessItsTagSaysNo) {
  auto* form = new TForm(nullptr);
  form->SetBounds(100, 120, 300, 200);
  form->Show();
  ProcessEverything();
  ASSERT_EQ(LiveProviders(), 1u);
  TSkProvider* provider = DialogProviders.back();
  ASSERT_NE(provider->FormProvider, nullptr);
  EXPECT_EQ(provider->FormProvider->HostForm(), form);
  EXPECT_FALSE(provider->FormProvider->MakeSkinMenu);
  // A toolkit form is served through FormProvider and has no dialog adapter; for a "#32770" dialog
  // it is DialogAdapter that is set.
  EXPECT_EQ(provider->DialogAdapter, nullptr);
  EXPECT_TRUE(WindowAnswersOne(form->Handle(), scIsSkinnable));

  // Losing and regaining activation brings the window past the hook a second time.
  SetActiveWindow(nullptr);
  SetActiveWindow(form->Handle());
  EXPECT_EQ(LiveProviders(), 1u) << "a window already skinned is not taken twice";

  delete form;
  EXPECT_EQ(LiveProviders(), 0u) << "the form's providers go with it";

  TForm kept(nullptr);
  // The tag has to be set before Show, because the form is looked at as it is activated.
  kept.Tag = -98;
  kept.Show();
  ProcessEverything();
  EXPECT_EQ(LiveProviders(), 0u);
}

TEST_F(DialogSkinningTest, AMessageFormIsSkinnedOnlyUnderTheStandardDialogsRule) {
  manager.SkinningRules = srStdForms;
  TMessageForm plain(nullptr);
  plain.Show();
  ProcessEverything();
  EXPECT_EQ(LiveProviders(), 0u);

  // Now only the other rule is on. The first form is still showing, so a count of 1 also says that
  // it was not picked up late.
  manager.SkinningRules = srStdDialogs;
  TMessageForm skinned(nullptr);
  skinned.Show();
  ProcessEverything();
  ASSERT_EQ(LiveProviders(), 1u);
  EXPECT_EQ(DialogProviders.back()->FormProvider->HostForm(), &skinned);
  EXPECT_FALSE(DialogProviders.back()->FormProvider->MakeSkinMenu);
}

TEST_F(DialogSkinningTest, TheApplicationAndPreviewWindowsAreNeverSkinned) {
  // The fixture has its three rules switched on here, so it is the class name that keeps these
  // windows out.
  for (const char* className : {"TApplication", "TQRStandardPreview"}) {
    SCOPED_TRACE(className);
    const HWND window = RawWindow(className, WS_POPUP | WS_CAPTION);
    Show(window);
    EXPECT_EQ(LiveProviders(), 0u);
    DestroyWindow(window);
  }
}

// One row per child: its class and style, the adapter it should get (none: nullopt).
struct TChildCase {
  const char* ClassName;
  DWORD Style;
  std::optional<std::type_index> Adapter;
};

TEST_F(DialogSkinningTest, EachChildGetsTheAdapterOfItsClassAndExactStyleType) {
  const std::optional<std::type_index> none;
  // The style type is a number and not a set of flags, so it must be compared whole: BS_GROUPBOX
  // is 7 and contains the bits of BS_AUTOCHECKBOX, which is 3. The order of the rows matters too,
  // as the up-down control is looked up below by its index.
  const std::vector<TChildCase> cases = {
      {"static", SS_LEFT, typeid(TSkStaticWnd)},      {"static", SS_ICON, typeid(TSkIconWnd)},
      {"static", SS_GRAYRECT, none},                  {"static", SS_WHITERECT, none},
      {"static", SS_BLACKFRAME, none},                {"static", SS_SIMPLE, none},
      {"static", SS_OWNERDRAW, none},                 {"static", SS_BITMAP, typeid(TSkIconWnd)},
      {"static", SS_ETCHEDHORZ, typeid(TSkStaticWnd)}, {"button", BS_PUSHBUTTON, typeid(TSkBtnWnd)},
      {"button", BS_DEFPUSHBUTTON, typeid(TSkBtnWnd)}, {"button", BS_AUTOCHECKBOX, typeid(TSkCheckBoxWnd)},
      {"button", BS_RADIOBUTTON, typeid(TSkCheckBoxWnd)}, {"button", BS_GROUPBOX, typeid(TSkGroupBoxWnd)},
      {"button", 8, typeid(TSkBtnWnd)},                {"button", BS_AUTORADIOBUTTON, typeid(TSkCheckBoxWnd)},
      {"button", 0xB, typeid(TSkBtnWnd)},              {"edit", 0, typeid(TSkEditWnd)},
      {"listbox", 0, typeid(TSkEditWnd)},             {"combobox", 0, typeid(TSkComboBoxWnd)},
      {"msctls_updown32", 0, typeid(TSkSpinWnd)},     {"SysTabControl32", 0, typeid(TSkTabControlWnd)},
  };
  auto dialog = NewDialog();
  std::vector<HWND> windows;
  // The handles are collected in the order of the rows, so windows[i] belongs to cases[i] in the
  // loop below.
  for (const TChildCase& row : cases) windows.push_back(AddChild(*dialog, row.ClassName, ChildStyle | row.Style).Handle());
  Show(dialog->Handle());

  ASSERT_EQ(LiveProviders(), 1u);
  const TSkProvider& provider = *DialogProviders.back();
  EXPECT_EQ(provider.DialogWnd, dialog->Handle());
  ASSERT_NE(provider.DialogAdapter, nullptr);
  EXPECT_EQ(provider.DialogAdapter->Provider, &provider);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(std::string(cases[i].ClassName) + " style " + std::to_string(cases[i].Style));
    TSkMainWnd* adapter = AdapterOf(provider, windows[i]);
    if (!cases[i].Adapter) {
      EXPECT_EQ(adapter, nullptr);
      continue;
    }
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(std::type_index(typeid(*adapter)), *cases[i].Adapter);
    EXPECT_TRUE(adapter->DialogMode);
    // The dialog stands at x = 100 on the screen and each child at 10 inside it, which makes 110.
    EXPECT_EQ(adapter->ScreenRect.Left, 110) << "its geometry is read";
  }
  // Index 20 is the "msctls_updown32" row. A row inserted above it moves the index, and the
  // static_cast would then be applied to an adapter of another type.
  EXPECT_EQ(static_cast<TSkSpinWnd*>(AdapterOf(provider, windows[20]))->LeftOffset, 2);
  // Each adapter keeps its own DialogMode, while the global flag must read false once the dialog
  // has been dealt with.
  EXPECT_FALSE(DialogModeActive);
}

TEST_F(DialogSkinningTest, ChildrenOfChildrenAreAdaptedAndLaterChildrenOnRequest) {
  auto dialog = NewDialog();
  TProtocolFake& inner = AddChild(*dialog, "#32770", ChildStyle, {10, 10, 300, 200});
  children.push_back(std::make_unique<TProtocolFake>("button", inner.Handle(), TRect{5, 5, 80, 30}, TFakeState{},
                                                     ChildStyle | BS_PUSHBUTTON));
  const HWND nested = children.back()->Handle();
  Show(dialog->Handle());
  TSkProvider& provider = *DialogProviders.back();
  EXPECT_EQ(provider.ChildAdapters.size(), 2u);
  EXPECT_NE(AdapterOf(provider, nested), nullptr);
  // The same class name gives a different result for a child: a "#32770" inside a dialog gets a
  // panel adapter and not a second dialog adapter.
  EXPECT_EQ(std::type_index(typeid(*AdapterOf(provider, inner.Handle()))), std::type_index(typeid(TSkTransPanelWnd)));

  // Made after the dialog was gone through. The second call meets the two adapted children again
  // and must add just this one: 2 + 1 = 3.
  const HWND late = AddChild(*dialog, "edit", ChildStyle).Handle();
  EXPECT_TRUE(provider.AdaptChildren(dialog->Handle()));
  EXPECT_EQ(provider.ChildAdapters.size(), 3u) << "the adapted children are not taken twice";
  EXPECT_NE(AdapterOf(provider, late), nullptr);
}

// The tab control's arrows are adapted with the dialog's other children,
// before the tab control: its adapter leaves them to that one.
TEST_F(DialogSkinningTest, ATabControlsArrowsGetOneAdapter) {
  auto dialog = NewDialog();
  TProtocolFake& tabs = AddChild(*dialog, "SysTabControl32", ChildStyle, {20, 20, 300, 200});
  children.push_back(std::make_unique<TProtocolFake>("msctls_updown32", tabs.Handle(), TRect{240, 2, 276, 20},
                                                     TFakeState{}, ChildStyle));
  const HWND arrows = children.back()->Handle();
  Show(dialog->Handle());
  const TSkProvider& provider = *DialogProviders.back();
  ASSERT_NE(AdapterOf(provider, arrows), nullptr);
  const auto* tabAdapter = dynamic_cast<TSkTabControlWnd*>(AdapterOf(provider, tabs.Handle()));
  ASSERT_NE(tabAdapter, nullptr);
  // The arrows already have their adapter in the provider's list. A second one made by the tab
  // control would put two adapters on one window.
  EXPECT_EQ(tabAdapter->ArrowAdapter, nullptr);
  SendMessage(tabs.Handle(), CM_CONTROLLISTCHANGE, 0, 0);
  EXPECT_EQ(tabAdapter->ArrowAdapter, nullptr) << "nor when it looks again";
}

TEST_F(DialogSkinningTest, ADialogWithTheRefusedTabControlStaysUnskinned) {
  auto dialog = NewDialog();
  // Added before the tab control, so that an adapter can already exist when the dialog is refused;
  // that adapter must give its window back as well.
  const HWND button = AddChild(*dialog, "button", ChildStyle).Handle();
  // The bounds set this tab control apart from those adapted in the other tests. They make it 490
  // - 20 = 470 wide and 369 - 20 = 349 high, and must be kept as they are.
  AddChild(*dialog, "SysTabControl32", ChildStyle, {20, 20, 490, 369});
  Show(dialog->Handle());
  EXPECT_EQ(LiveProviders(), 0u) << "its provider is freed";
  EXPECT_FALSE(WindowAnswersOne(button, scIsSkinnable)) << "with the adapters made so far";
  EXPECT_FALSE(WindowAnswersOne(dialog->Handle(), scIsSkinnable));
}

TEST_F(DialogSkinningTest, AMessageBoxIsMovedToItsRequestedPlaceBeforeItsChildrenAreAdapted) {
  // Stands in for the system's message box. Its Show runs inside MessageBoxOfTypeAt, so the dialog
  // appears while the requested place is still pending, and it is kept in a member so that it can
  // be examined after the call returns.
  class TBoxes : public IMessageBoxes {
  public:
    explicit TBoxes(DialogSkinningTest& test) : test_(test) {}
    int Show(HWND, const std::string&, const std::string&, UINT) override {
      dialog = test_.NewDialog();
      button = test_.AddChild(*dialog, "button", ChildStyle, {10, 20, 90, 40}).Handle();
      test_.Show(dialog->Handle());
      return IDOK;
    }
    std::unique_ptr<TProtocolFake> dialog;
    HWND button = nullptr;

  private:
    DialogSkinningTest& test_;
  } boxes(*this);
  // The object is local, so it has to be taken out again before the test ends.
  SetMessageBoxes(&boxes);
  MessageBoxOfTypeAt("", "text", mtInformation, mbOK, 0, 200, 150);
  SetMessageBoxes(nullptr);

  // The skinned frame then grows around the client area; the child adapter
  // read its place before that.
  const TSkMainWnd* adapter = AdapterOf(*DialogProviders.back(), boxes.button);
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(adapter->ScreenRect.Left, 210) << "the child was read in its new place";
  // The requested top of 150 and the button's 20 make 170, the least value allowed; a child read
  // at the dialog's first place would give 100 + 20 = 120.
  EXPECT_GE(adapter->ScreenRect.Top, 170);
  // The request is used up, so it cannot move the next box as well.
  EXPECT_EQ(RequestedBoxPosition(), (TPoint{-1, -1}));
}

TEST_F(DialogSkinningTest, ASecondDialogIsSkinnedWhileOneShowsOnlyWhenItHoldsAToolBar) {
  auto first = NewDialog();
  Show(first->Handle());
  ASSERT_EQ(VisibleDialogCount(), 1);

  SetActiveWindow(nullptr);
  SetActiveWindow(first->Handle());
  EXPECT_EQ(LiveProviders(), 1u) << "a skinned dialog is not taken twice";

  // The first dialog stays visible to the end of the test, which is what makes this one the
  // second.
  auto plain = NewDialog();
  Show(plain->Handle());
  EXPECT_EQ(LiveProviders(), 1u);
  EXPECT_FALSE(WindowAnswersOne(plain->Handle(), scIsSkinnable));

  auto withBar = NewDialog();
  TProtocolFake& panel = AddChild(*withBar, "#32770", ChildStyle, {0, 0, 300, 60});
  // The bar sits inside a panel, two levels below the dialog, so looking at direct children alone
  // would miss it.
  children.push_back(std::make_unique<TProtocolFake>("ToolbarWindow32", panel.Handle(), TRect{0, 0, 300, 30}));
  Show(withBar->Handle());
  EXPECT_EQ(LiveProviders(), 2u) << "a tool bar anywhere below it counts";
  EXPECT_NE(FindDialogProvider(withBar->Handle()), nullptr);
}

TEST_F(DialogSkinningTest, WithoutTheStandardDialogsRuleNoDialogIsSkinned) {
  // The rule for forms must not let a dialog through.
  manager.SkinningRules = srStdForms;
  auto dialog = NewDialog();
  Show(dialog->Handle());
  EXPECT_EQ(LiveProviders(), 0u);
}

TEST_F(DialogSkinningTest, AMenuWindowGetsOneMenuAdapterAsItIsMade) {
  // The window is never shown, so the adapter can only come from its creation.
  const HWND menu = RawWindow(MenuWindowClass, WS_POPUP);
  ASSERT_EQ(MenuWndAdapters.size(), 1u);
  EXPECT_EQ(MenuWndAdapters[0]->Handle, menu);
  EXPECT_EQ(MenuWndAdapters[0]->SkinData->SkinSection(), "MAINMENU");
  const HWND other = RawWindow("#32769", WS_POPUP);
  EXPECT_EQ(MenuWndAdapters.size(), 1u) << "only menu windows";
  DestroyWindow(menu);
  DestroyWindow(other);

  manager.SetActive(false);
  EXPECT_TRUE(MenuWndAdapters.empty()) << "forgotten with the hook";
}

TEST_F(DialogSkinningTest, AClosedDialogsProviderGoesAtTheNextWindowDestructionUnlessItsFrameIsModal) {
  // The fixed frame has to come first. The modal round leaves its provider in the list, and a
  // fixed round after it would count 1 where it expects 0.
  for (const bool modal : {false, true}) {
    SCOPED_TRACE(modal ? "modal frame" : "fixed frame");
    auto dialog = std::make_unique<TProtocolFake>("#32770", nullptr, TRect{100, 100, 400, 300}, TFakeState{},
                                                  HiddenDialogStyle | (modal ? DS_MODALFRAME : 0));
    Show(dialog->Handle());
    TSkProvider* provider = FindDialogProvider(dialog->Handle());
    ASSERT_NE(provider, nullptr);
    ASSERT_EQ(provider->DialogAdapter->Dialog.FrameKind, modal ? FrameKindModal : FrameKindFixed);
    // Destroys the window. The provider stays for the moment, so the pointer can still be used on
    // the next line.
    dialog.reset();
    EXPECT_NE(FindDialogProvider(provider->DialogWnd), nullptr) << "its adapter detaches only as the window goes";
    // An unrelated window whose destruction sets off the clearing of closed dialogs. For the fixed
    // frame the provider is gone after this and must not be touched.
    DestroyWindow(RawWindow("Passing", WS_POPUP));
    EXPECT_EQ(LiveProviders(), modal ? 1u : 0u);
  }
}

TEST_F(DialogSkinningTest, TheDialogAdapterIsMadeOnceRenewedWhenDetachedAndFreedWithoutASkin) {
  auto dialog = NewDialog();
  TSkAdapterPtr<TSkDialogWnd> adapter;
  // Called directly on a dialog that is never shown, so the hook has not made an adapter of its
  // own for it.
  AttachDialogAdapter(dialog->Handle(), adapter);
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(adapter->SkinData->SkinSection(), "DIALOG");
  const TSkDialogWnd* first = adapter.get();
  AttachDialogAdapter(dialog->Handle(), adapter);
  EXPECT_EQ(adapter.get(), first) << "a living adapter is kept";

  // Detaching leaves the object in place, marked as Detached, and it is the next attach that must
  // replace it.
  adapter->DetachWindow(dialog->Handle(), false);
  AttachDialogAdapter(dialog->Handle(), adapter);
  ASSERT_NE(adapter, nullptr);
  // The flag is checked and not the address, since a new adapter may be allocated where the old
  // one was.
  EXPECT_FALSE(adapter->Detached) << "a detached one is replaced";
  EXPECT_TRUE(WindowAnswersOne(dialog->Handle(), scIsSkinnable));

  manager.SetActive(false);
  // With no active skin the same call works the other way: it frees the adapter, sets the pointer
  // to null and leaves the window unskinned.
  AttachDialogAdapter(dialog->Handle(), adapter);
  EXPECT_EQ(adapter, nullptr);
  EXPECT_FALSE(WindowAnswersOne(dialog->Handle(), scIsSkinnable));
}

TEST_F(DialogSkinningTest, TheHookLeavesWindowsAloneOnceTheSkinIsGone) {
  auto dialog = NewDialog();
  Show(dialog->Handle());
  manager.SetActive(false);
  // The list itself must be empty, which is stricter than holding no live provider.
  EXPECT_TRUE(DialogProviders.empty());
  EXPECT_FALSE(WindowAnswersOne(dialog->Handle(), scIsSkinnable)) << "its adapters gave it back";

  // Shown after the hook is gone, so nothing may be added to the list again.
  auto later = NewDialog();
  Show(later->Handle());
  EXPECT_TRUE(DialogProviders.empty());
}

}  // namespace
