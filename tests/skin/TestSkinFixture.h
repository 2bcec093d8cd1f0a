#pragma once
// The test skin written into a fresh folder "Skins" and a manager that has
// loaded and announced it; the first manager made is the default one.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "skin/SkinGlobals.h"
#include "skin/forms/SkinProvider.h"
#include "skin/skins/SkinManager.h"
#include "tests/runtime/TempFolder.h"
#include "tests/skin/TestSkinWriter.h"
#include "tests/toolkit/ToolkitTestSupport.h"
#include "toolkit/controls/Form.h"

class TestSkinFixture : public ::testing::Test {
protected:
  TestSkinFixture() : skins(temp / "Skins"), skin(WriteTestSkinInto(skins)) {
    ResetSkinLayerGlobals();
    // The dialog hook leaves the tests' own windows to them; the hook's
    // tests switch it back on.
    manager.SkinningRules = srThirdParty;
    manager.SetSkinDirectory(skins);
    manager.SetSkinName("TestSkin");
  }
  ~TestSkinFixture() override { ResetSkinLayerGlobals(); }

  // The test skin's file of that name, to replace or remove.
  std::string SkinFile(const std::string& name) const { return skin + "/" + name; }
  void WriteOptions(const std::string& text) const { std::ofstream(SkinFile("Options.dat"), std::ios::binary) << text; }

  int Section(const std::string& name) const { return manager.SectionIndexOf(name); }
  // The mask of the section by name (no parents); fails the test when missing.
  const TSkinMaskData& Mask(const std::string& section, const std::string& name) const {
    const int index = manager.MaskIndexOfNames(section, name);
    if (index < 0) throw std::runtime_error("no mask " + section + " " + name);
    return manager.Masks[index];
  }

  // Shows the form, 480 x 320 at (100, 120), and gives it a provider once it
  // shows, as a form shown before the skin's provider came.
  static TSkinProvider* ShowWithProvider(TForm& form) {
    form.SetBounds(100, 120, 480, 320);
    form.Show();
    ProcessEverything();
    auto* provider = new TSkinProvider(&form);
    ProcessEverything();
    return provider;
  }

  TempFolder temp;
  const std::string skins;
  const std::string skin;
  TSkinManager manager{nullptr};

private:
  static std::string WriteTestSkinInto(const std::string& folder) {
    std::filesystem::create_directories(folder);
    return WriteTestSkin(folder);
  }
};
