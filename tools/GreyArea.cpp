// grey-area FILE.png X Y WIDTH HEIGHT: ends with 0 when every pixel of that
// area of the picture (a screen saved by grab-screen) is grey, red, green
// and blue alike, as a disabled tool button's picture is drawn; with 1
// when the area holds a colour. The display tests read a button's state so.

#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "toolkit/gdi/Bitmap.h"
#include "toolkit/qt/QtPlatform.h"
#include "toolkit/qt/Screenshot.h"

namespace {

bool AllGrey(const TBitmap& picture, int left, int top, int width, int height) {
  for (int y = top; y < top + height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(picture.ScanLine(y));
    for (int x = left; x < left + width; ++x) {
      const std::uint8_t* pixel = row + 4 * x;  // blue, green, red, alpha
      if (pixel[0] != pixel[1] || pixel[1] != pixel[2]) return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: grey-area FILE.png X Y WIDTH HEIGHT\n";
    return 2;
  }
  StartQtPlatform(argc, argv);
  TBitmap picture;
  if (!LoadBitmapFromPng(picture, argv[1])) {
    std::cerr << "grey-area: cannot read " << argv[1] << '\n';
    return 2;
  }
  const int left = std::atoi(argv[2]), top = std::atoi(argv[3]);
  const int width = std::atoi(argv[4]), height = std::atoi(argv[5]);
  if (left < 0 || top < 0 || width <= 0 || height <= 0 || left + width > picture.Width() ||
      top + height > picture.Height()) {
    std::cerr << "grey-area: the area lies outside the picture\n";
    return 2;
  }
  return AllGrey(picture, left, top, width, height) ? 0 : 1;
}
