#pragma once
// The zeroed bytes of a bitmap's pixels, from the heap: the program keeps
// large blocks there, in its huge pages (runtime/HugePageHeap.h), where
// fresh pages of their own would cost a fault for every 4 KB drawn on.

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
};
