#pragma once
// A skin benchmark's manager on the test skin. Its dialog hook leaves the
// bench's own forms alone: it would give each a provider the bench did not
// make, and measure that too.

#include "skin/skins/SkinManager.h"
#include "tests/skin/TestSkinWriter.h"

inline void PointAtTestSkin(TSkinManager& manager, const TTestSkinFolder& folder) {
  manager.SetSkinDirectory(folder.Path());
  manager.SetSkinName("TestSkin");
  manager.SkinningRules = srThirdParty;
}
