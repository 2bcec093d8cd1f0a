/*
 * Picks what the selection owner offers next: nothing, a small image, a large text or the text
 * given. Setting only hands the content over; the program's requests are answered later, as events
 * pass through Handle.
 */
#include "tools/DriverClipboard.h"

#include <cstdint>
#include <iterator>

#include "tools/DriverDisplay.h"

namespace {

// An 8 x 8 red square.
constexpr uint8_t Png[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00, 0x4b, 0x6d, 0x29, 0xdc, 0x00, 0x00, 0x00, 0x11, 0x49,
    0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x38, 0x21, 0x27, 0x87, 0x15, 0x31, 0x0c, 0x2d, 0x09, 0x00, 0x90, 0xbf, 0x41,
    0x01, 0xcf, 0x70, 0xa1, 0x3c, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

constexpr std::size_t BigTextSize = 10 * 1024 * 1024;

// Lines of 79 letters and digits.
std::string MakeBigText() {
  std::string text(BigTextSize, '\n');
  // Every 80th character keeps the newline from the fill; the others cycle through the 36
  // characters, so column 36 is 'a' again and column 78 is 'g'. The size makes 131072 whole rows,
  // the last one ended too.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i % 80 != 79) text[i] = "abcdefghijklmnopqrstuvwxyz0123456789"[i % 80 % 36];
  return text;
}

}  // namespace

TClipboard::TClipboard(TDisplay& display) : Owner(display.Connection()) {}

void TClipboard::Set(TClipboardContent content, const std::string& text) {
  switch (content) {
    case TClipboardContent::None: Owner.Disown(); break;
    case TClipboardContent::Quit: Owner.Quit(); break;
    case TClipboardContent::Image: Owner.Own({{"image/png"}, std::string(std::begin(Png), std::end(Png))}); break;
    case TClipboardContent::Big:
      if (BigText.empty()) BigText = MakeBigText();
      Owner.Own(TextContent(BigText));
      break;
    case TClipboardContent::Text: Owner.Own(TextContent(text)); break;
  }
}
