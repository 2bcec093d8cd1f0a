#pragma once
// The zeroed bytes of a bitmap's pixels. Large blocks are fresh pages of
// the system, which are zero without being cleared and take memory only
// where something is drawn: a window's surface or a back buffer costs
// nothing before it is painted. Where the program has reserved its heap in
// huge pages (runtime/HugePageHeap.h), they come from there.

#include <cstddef>
#include <cstdint>

class TPixelBytes {
public:
  TPixelBytes() = default;
  explicit TPixelBytes(std::size_t size);
  TPixelBytes(const TPixelBytes& other);
  TPixelBytes(TPixelBytes&& other) noexcept { Swap(other); }
  TPixelBytes& operator=(TPixelBytes other) noexcept {
    Swap(other);
    return *this;
  }
  ~TPixelBytes();

  std::uint8_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  void Swap(TPixelBytes& other) noexcept;

private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;  // pages of their own, else from the heap
};
