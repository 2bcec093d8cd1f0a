#pragma once
// The test skin in a temporary folder and a manager pointed at it, for the
// skin demo's pages. Owned by the page's form before anything that asks
// the manager, so they go last.

#include "skin/skins/SkinManager.h"
#include "tests/skin/TestSkinWriter.h"
#include "toolkit/controls/Component.h"

class TDemoSkin : public TComponent {
public:
  explicit TDemoSkin(TComponent* owner) : TComponent(owner), manager_(nullptr) {
    manager_.SetSkinDirectory(folder_.Path());
    manager_.Loaded();
  }
  void Apply() { manager_.SetSkinName("TestSkin"); }

private:
  TTestSkinFolder folder_;
  TSkinManager manager_;
};
