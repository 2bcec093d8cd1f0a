/*
 * Checks that a picture chooses its graphic class by file extension and that a failed load keeps
 * the graphic it already holds. The fixture writes bytes to a temporary folder and hands the path
 * to LoadFromFile. Registrations belong to the class and not to one picture, so the first case
 * unregisters what it added.
 */
#include "toolkit/gdi/Picture.h"

#include <fstream>

#include <gtest/gtest.h>

#include "tests/runtime/TempFolder.h"
#include "tests/skin/PngFiles.h"
#include "toolkit/gdi/Bitmap.h"
#include "toolkit/gdi/PngObject.h"

namespace {

// A picture class that takes "png" over, as the skin layer's reader does.
class TOtherPng : public TPNGObject {};

class Picture : public testing::Test {
protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  TempFolder folder;
  std::string png = WriteWithLibpng(MakePngImage(3, 2, 6, 8, false, 1));
};

TEST_F(Picture, PicksTheClassByExtensionRegisteredLast) {
  ::TPicture picture;
  picture.LoadFromFile(Write("a.png", png));
  EXPECT_NE(dynamic_cast<TPNGObject*>(picture.Graphic()), nullptr);
  EXPECT_EQ(::TPicture::FileFormatDescription("PNG"), "Portable Network Graphics");

  ::TPicture::RegisterFileFormat("png", "Other", GraphicClassOf<TOtherPng>());
  // The upper-case extension must find the class registered in lower case.
  picture.LoadFromFile(Write("b.PNG", png));
  EXPECT_NE(dynamic_cast<TOtherPng*>(picture.Graphic()), nullptr);
  EXPECT_EQ(picture.Graphic()->Width(), 3);
  ::TPicture::RegisterFileFormat("png", "Other again", GraphicClassOf<TOtherPng>());
  ::TPicture::UnregisterGraphicClass(GraphicClassOf<TOtherPng>());
  picture.LoadFromFile(Write("c.png", png));
  // The exact type is compared because a TOtherPng would also pass a dynamic_cast to TPNGObject.
  EXPECT_EQ(typeid(*picture.Graphic()), typeid(TPNGObject)) << "every registration of the class is gone";

  TBitmap bitmap(2, 2, pf24bit);
  bitmap.SaveToFile(folder / "d.bmp");
  picture.LoadFromFile(folder / "d.bmp");
  EXPECT_EQ(typeid(*picture.Graphic()), typeid(TBitmap));
}

TEST_F(Picture, UnknownExtensionsAndBadFilesKeepThePicture) {
  ::TPicture picture;
  picture.LoadFromFile(Write("e.png", png));
  try {
    picture.LoadFromFile(Write("f.xyz", png));
    ADD_FAILURE() << "read";
  } catch (const EInvalidGraphic& error) {
    EXPECT_STREQ(error.what(), "Unknown picture file extension (.xyz)");
  }
  // The extension is known here, so the failure comes from reading the contents; the width of 3 is
  // still that of e.png.
  EXPECT_THROW(picture.LoadFromFile(Write("g.png", "broken")), EInvalidGraphic);
  EXPECT_EQ(picture.Graphic()->Width(), 3);
}

}  // namespace
