#pragma once
// A skinned MDI frame under the test skin: the frame with a main menu and a
// provider, children added with providers of their own (a main menu whose
// items carry group indexes, an icon), one of them maximized, and the
// frame's window pixels as its window method paints them.

#include <memory>
#include <string>
#include <vector>

#include "skin/forms/SkinProvider.h"
#include "tests/skin/TestSkinFixture.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Menus.h"
#include "toolkit/gdi/Icon.h"
#include "toolkit/win/MdiClient.h"
#include "toolkit/win/MessageQueue.h"
#include "toolkit/win/Paint.h"

class SkinnedMdiFixture : public TestSkinFixture {
protected:
  struct TMdiChild {
    TForm* Form;
    TSkinProvider* Provider;
  };

  // The children go before their frame; each form owns its provider.
  ~SkinnedMdiFixture() override {
    for (auto it = children.rbegin(); it != children.rend(); ++it) delete it->Form;
    frame.reset();
  }

  // Shows the frame at (50, 40) with a main menu of one item per group
  // ("Frame <group>") and gives it a provider.
  TSkinProvider& ShowFrame(int width = 600, int height = 400, const std::vector<int>& menuGroups = {0, 5, 9}) {
    frame = std::make_unique<TForm>(nullptr);
    frame->SetFormStyle(fsMDIForm);
    frame->SetCaption("Skinned frame");
    frame->SetMenu(MenuOf(*frame, "Frame", menuGroups));
    frame->SetBounds(50, 40, width, height);
    frame->Show();
    ProcessEverything();
    frameProvider = new TSkinProvider(frame.get());
    ProcessEverything();
    return *frameProvider;
  }

  // Shows a 200 x 150 child at (10, 10) of the client (or maximized, when
  // the active child is) with a provider; a main menu of one item per group
  // ("Child <group>") when groups are given, the stock icon when asked.
  TMdiChild AddChild(const std::vector<int>& menuGroups = {}, bool withIcon = false) {
    return AddChild(new TForm(nullptr), menuGroups, withIcon);
  }
  // The same with a form of the test's own making, which the fixture then owns.
  TMdiChild AddChild(TForm* child, const std::vector<int>& menuGroups = {}, bool withIcon = false) {
    child->SetFormStyle(fsMDIChild);
    child->SetCaption("Child " + std::to_string(children.size() + 1));
    if (!menuGroups.empty()) child->SetMenu(MenuOf(*child, "Child", menuGroups));
    if (withIcon) child->Icon().SetHandle(LoadIcon(nullptr, IDI_APPLICATION));
    child->SetBounds(10, 10, 200, 150);
    // Made before the child's window, as one placed on the form is, so the
    // window's creation goes through it; its setup ends once the child shows.
    children.push_back({child, new TSkinProvider(child)});
    child->Show();
    children.back().Provider->Loaded();
    ProcessEverything();
    return children.back();
  }

  // Activates the child and maximizes it as its caption button does.
  void Maximize(const TMdiChild& child) {
    SendMessage(frame->ClientHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child.Form->Handle()), 0);
    SendMessage(child.Form->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ProcessEverything();
  }

  // The frame painted through its window method, then its window's pixels.
  CountedPtr<TGdiBitmap> FramePixels() {
    frame->Perform(WM_NCPAINT, 1, 0);
    ProcessEverything();
    return RenderWindow(frame->Handle());
  }

  std::unique_ptr<TForm> frame;
  TSkinProvider* frameProvider = nullptr;
  std::vector<TMdiChild> children;

private:
  static TMainMenu* MenuOf(TForm& form, const std::string& prefix, const std::vector<int>& groups) {
    auto* menu = new TMainMenu(&form);
    for (int group : groups) {
      auto* item = new TMenuItem(menu);
      item->SetCaption(prefix + " " + std::to_string(group));
      item->SetGroupIndex(group);
      menu->Items().Add(item);
    }
    return menu;
  }
};
