#include "engine/data/LookAheadInOut.h"

#include <string_view>
#include <utility>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TLookAheadInOut::TLookAheadInOut(CountedPtr<IInOut> Source) : source_(std::move(Source)) {}

bool TLookAheadInOut::Open(const CountedPtr<IIOParamSys>& Params, std::uint8_t Mode) {
  ahead_.clear();
  started_ = false;
  return source_->Open(Params, Mode);
}

bool TLookAheadInOut::ReadByte(std::uint8_t& B) {
  abortCheck_.Step();
  started_ = true;
  if (ahead_.empty()) return ReadFromSource(B);
  B = static_cast<std::uint8_t>(ahead_.front());
  ahead_.erase(0, 1);
  return true;
}

// Reads no further than the first byte that differs from the mark.
void TLookAheadInOut::SkipByteOrderMark() {
  if (std::exchange(started_, true)) return;
  for (const char expected : ByteOrderMark) {
    std::uint8_t byte = 0;
    if (!ReadFromSource(byte)) break;
    ahead_ += static_cast<char>(byte);
    if (static_cast<char>(byte) != expected) break;
  }
  if (ahead_ == ByteOrderMark) ahead_.clear();
}

// A read whose wait for another program's data an abort ended fails as
// aborted work does, without the source's word on it.
bool TLookAheadInOut::ReadFromSource(std::uint8_t& B) {
  if (source_->ReadByte(B)) return true;
  if (AbortFlag) throw EAborted();
  return false;
}
