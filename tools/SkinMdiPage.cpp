#include "tools/SkinMdiPage.h"

#include <string>
#include <utility>
#include <vector>

#include "skin/forms/SkinProvider.h"
#include "toolkit/controls/Application.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/gdi/Icon.h"
#include "toolkit/win/MessageQueue.h"
#include "tools/DemoSkin.h"

namespace {

// A menu item's caption and its group: a child's item of a frame's group
// takes that item's place, the others go in by group order.
using TMenuEntry = std::pair<const char*, int>;

void AddMainMenu(TForm* form, const std::vector<TMenuEntry>& entries) {
  auto* menu = new TMainMenu(form);
  for (const auto& [caption, group] : entries) {
    auto* item = new TMenuItem(form);
    item->SetCaption(caption);
    item->SetGroupIndex(group);
    menu->Items().Add(item);
  }
  form->SetMenu(menu);
}

TForm* AddChild(const std::string& caption, const std::vector<TMenuEntry>& menu, int left, int top) {
  auto* child = new TForm(&Application());
  child->SetFormStyle(fsMDIChild);
  child->SetCaption(caption);
  child->Icon().SetHandle(LoadIcon(nullptr, IDI_APPLICATION));
  AddMainMenu(child, menu);
  child->SetBounds(left, top, 260, 180);
  // The provider comes first, so it hears of the child's activation.
  new TSkinProvider(child);
  child->Show();
  return child;
}

}  // namespace

TForm* CreateMdiPage() {
  auto* frame = Application().CreateForm<TForm>();
  frame->SetFormStyle(fsMDIForm);
  frame->SetCaption("Skinned MDI frame");
  frame->SetBounds(60, 60, 640, 440);
  auto* skin = new TDemoSkin(frame);
  AddMainMenu(frame, {{"&File", 0}, {"&Window", 8}, {"&Help", 9}});
  frame->Show();
  new TSkinProvider(frame);
  skin->Apply();
  AddChild("Worksheet 1", {{"&Edit", 1}}, 10, 10);
  AddChild("Graph 2", {{"&Plot", 2}}, 90, 60);
  TForm* maximized = AddChild("Editor 3", {{"&File", 0}, {"&Edit", 1}, {"&Format", 3}}, 170, 110);
  // As its caption button maximizes it.
  SendMessage(maximized->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  return frame;
}
