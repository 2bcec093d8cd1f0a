#include "tools/SkinFormPage.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "skin/SkinCommonData.h"
#include "skin/forms/SkinProvider.h"
#include "skin/skins/SkinFrameAdapter.h"
#include "skin/skins/SkinManager.h"
#include "tests/skin/TestSkinWriter.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Frame.h"
#include "toolkit/controls/GroupBox.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/controls/Panel.h"
#include "toolkit/controls/StatusBar.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/Canvas.h"

namespace {

// The test skin in a temporary folder and its manager, owned by the form
// before anything that asks the manager, so they go last.
class TFormSkin : public TComponent {
public:
  explicit TFormSkin(TForm* form) : TComponent(form), manager_(nullptr) {
    GiveFormBorderMasks();
    manager_.SetSkinDirectory(folder_.Path());
    manager_.ThirdParty.SetNames(ThirdPartyList::ThirdPanels, "TPanel");
    manager_.ThirdParty.SetNames(ThirdPartyList::ThirdGroupBoxes, "TGroupBox");
    manager_.ThirdParty.SetNames(ThirdPartyList::ThirdStatusBar, "TStatusBar");
    manager_.Loaded();
  }
  void Apply() { manager_.SetSkinName("TestSkin"); }

private:
  // The panel's ring, with key-coloured corner pixels, as the form's and its
  // caption's border masks: the window then shows its cut corners.
  void GiveFormBorderMasks() {
    std::string text = TestSkinOptions();
    const std::string mask = "BORDERSMASK=^0000,0000,0048,0016,0004,0004,0004,0004,3,0,0,0\n";
    for (const std::string section : {"[FORM]\n", "[FORMTITLE]\n"})
      text.insert(text.find(section) + section.size(), mask);
    std::ofstream(folder_.Path() + "/TestSkin/Options.dat", std::ios::binary) << text;
  }

  TTestSkinFolder folder_;
  TSkinManager manager_;
};

template <class Control>
Control* Place(TComponent* owner, TWinControl* parent, const TRect& bounds, const char* caption = "") {
  auto* control = new Control(owner);
  control->SetParent(parent);
  control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  control->SetCaption(caption);
  return control;
}

void AddMainMenu(TForm* form) {
  auto* menu = new TMainMenu(form);
  for (const char* caption : {"&File", "&Edit", "&View", "&Help"}) {
    auto* item = new TMenuItem(form);
    item->SetCaption(caption);
    menu->Items().Add(item);
  }
  form->SetMenu(menu);
}

void AddFrame(TForm* form) {
  auto* frame = Place<TFrame>(form, form, Bounds(12, 12, 216, 150));
  new TSkinFrameAdapter(frame);
  Place<TLabel>(frame, frame, Bounds(12, 12, 180, 16), "A label on a skinned frame");
  Place<TPanel>(frame, frame, Bounds(12, 40, 190, 96), "Panel on the frame");
}

// A caption button of the form's own beside the system ones: a small
// diamond glyph, its corners magenta so the button's look shows through.
void AddTitleButton(TSkinProvider& provider) {
  TBitmap glyph(12, 12, pf24bit);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      glyph.Canvas().SetPixel(x, y, std::abs(2 * x - 11) + std::abs(2 * y - 11) <= 11 ? 0x00202020 : clSkinKey);
  provider.TitleButtons().AddButton().SetGlyph(&glyph);
}

}  // namespace

TForm* CreateFormPage() {
  auto* form = Application().CreateForm<TForm>();
  form->SetCaption("Skinned form");
  form->SetBorderStyle(bsSizeable);
  form->SetBounds(60, 60, 480, 320);
  auto* skin = new TFormSkin(form);
  AddMainMenu(form);
  AddFrame(form);
  Place<TGroupBox>(form, form, Bounds(240, 12, 220, 150), "Group box");
  auto* status = new TStatusBar(form);
  status->SetParent(form);
  status->SetSimplePanel(true);
  status->SetSimpleText("Status bar");
  // Kept off the bottom edge, where it would cover the form's size grip.
  status->SetAlign(alNone);
  status->SetBounds(240, 172, 220, 22);
  form->HandleNeeded();
  auto* provider = new TSkinProvider(form);
  provider->GripMode = gmRightBottom;
  AddTitleButton(*provider);
  skin->Apply();
  return form;
}
