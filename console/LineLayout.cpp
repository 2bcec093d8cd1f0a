/*
 * Gathers runs that touch in memory and share a style into pieces, and measures each piece with
 * one call. Add fills the piece; Flush closes it, moves x_ past it and draws its runs when it
 * reaches into the visible span. Finish must come last, since it closes the final piece, which is
 * neither measured nor drawn before.
 */
#include "console/LineLayout.h"

#include "runtime/Utf8Cells.h"
#include "toolkit/gdi/Canvas.h"

namespace {

bool ContinuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

TLineLayout::TLineLayout(TCanvas& canvas, int x, const TRect& visible, TDraw draw)
    : canvas_(canvas), x_(x), visible_(visible), draw_(std::move(draw)) {}

void TLineLayout::Add(std::string_view run, const TSymAttr& attr) {
  while (!run.empty()) {
    if (!Continues(run, attr)) Flush();
    const std::size_t bytes = PartBytes(run);
    // With 255 bytes held and a two-byte character next, nothing fits, so the piece is flushed and
    // the same run tried again on an empty one.
    if (bytes == 0) {
      Flush();
      continue;
    }
    if (parts_.empty()) {
      begin_ = run.data();
      styles_ = attr.Styles;
    }
    // Text and attribute are kept by pointer, so both must live until Flush.
    parts_.push_back({bytes, &attr});
    bytes_ += bytes;
    run.remove_prefix(bytes);
  }
}

int TLineLayout::Finish() {
  Flush();
  return x_;
}

bool TLineLayout::Continues(std::string_view run, const TSymAttr& attr) const {
  return parts_.empty() || (begin_ + bytes_ == run.data() && attr.Styles == styles_ && bytes_ < PieceBytes);
}

// The bytes of run that fit the piece, ending between two characters; 0
// when not one character fits a piece that holds some already, and a
// whole character for an empty piece.
std::size_t TLineLayout::PartBytes(std::string_view run) const {
  const std::size_t room = PieceBytes - bytes_;
  if (run.size() <= room) return run.size();
  std::size_t bytes = room;
  while (bytes > 0 && ContinuesCharacter(run[bytes])) --bytes;
  if (bytes == 0 && parts_.empty()) return CellBytes(run);
  return bytes;
}

void TLineLayout::Flush() {
  if (parts_.empty()) return;
  canvas_.Font().SetStyle(styles_);
  const int width = canvas_.TextWidth({begin_, bytes_});
  if (draw_ && x_ + width > visible_.Left && x_ < visible_.Right) {
    const char* part = begin_;
    for (const TPart& each : parts_) {
      const std::string_view text(part, each.Bytes);
      draw_(x_, text, *each.Attr);
      x_ += canvas_.TextWidth(text);
      part += each.Bytes;
    }
  } else {
    x_ += width;
  }
  parts_.clear();
  bytes_ = 0;
}
