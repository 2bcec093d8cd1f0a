/*
 * Builds a form smaller than its nine panels, puts it under the demo skin with a form provider and
 * scrolls it, so that the provider has real scroll bars to draw.
 */
#include "tools/SkinScrolledFormPage.h"

#include <string>

#include "skin/forms/SkinProvider.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Panel.h"
#include "tools/DemoSkin.h"

namespace {

constexpr int PanelWidth = 200;
constexpr int PanelHeight = 110;
constexpr int Gap = 12;

// Three rows of three panels, each named after its place.
void AddPanels(TForm* form) {
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      auto* panel = new TPanel(form);
      // The last panel ends at 636 across and 366 down, beyond the form's 460 by 320, which is
      // what makes both bars appear.
      panel->SetBounds(Gap + column * (PanelWidth + Gap), Gap + row * (PanelHeight + Gap), PanelWidth, PanelHeight);
      panel->SetCaption("Row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1));
      panel->SetColor(clWindow);
      panel->SetParent(form);
    }
}

}  // namespace

TForm* CreateScrolledFormPage() {
  auto* form = Application().CreateForm<TForm>();
  form->SetCaption("Skinned form that scrolls");
  form->SetBorderStyle(bsSizeable);
  form->SetBounds(60, 60, 460, 320);
  form->SetAutoScroll(true);
  auto* skin = new TDemoSkin(form);
  AddPanels(form);
  form->HandleNeeded();
  new TSkinProvider(form);
  skin->Apply();
  // Scrolled last, once the panels and the window exist to give the bars a range.
  form->HorzScrollBar().SetPosition(100);
  form->VertScrollBar().SetPosition(70);
  return form;
}
