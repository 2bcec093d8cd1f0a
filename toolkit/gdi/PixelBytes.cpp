#include "toolkit/gdi/PixelBytes.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

TPixelBytes::TPixelBytes(std::size_t size) : size_(size) {
  if (size == 0) return;
  data_ = static_cast<std::uint8_t*>(std::calloc(size, 1));
  if (!data_) throw std::bad_alloc();
}

TPixelBytes::TPixelBytes(const TPixelBytes& other) : TPixelBytes(other.size_) {
  if (size_ != 0) std::memcpy(data_, other.data_, size_);
}

TPixelBytes::~TPixelBytes() { std::free(data_); }

void TPixelBytes::Swap(TPixelBytes& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
}
