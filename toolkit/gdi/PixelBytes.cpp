#include "toolkit/gdi/PixelBytes.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "runtime/HugePageHeap.h"

namespace {

// From here on a block has pages of its own: below, the heap's reuse of
// freed memory is cheaper than asking the system. A heap reserved in huge
// pages serves them all: there a fresh page costs a fault per 2 MB.
constexpr std::size_t SmallestMapped = 64 * 1024;

}  // namespace

TPixelBytes::TPixelBytes(std::size_t size) : size_(size) {
  if (size == 0) return;
  if (size >= SmallestMapped && !HeapReserved()) {
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<std::uint8_t*>(pages);
    mapped_ = true;
    return;
  }
  data_ = static_cast<std::uint8_t*>(std::calloc(size, 1));
  if (!data_) throw std::bad_alloc();
}

TPixelBytes::TPixelBytes(const TPixelBytes& other) : TPixelBytes(other.size_) {
  if (size_ != 0) std::memcpy(data_, other.data_, size_);
}

TPixelBytes::~TPixelBytes() {
  if (mapped_)
    munmap(data_, size_);
  else
    std::free(data_);
}

void TPixelBytes::Swap(TPixelBytes& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  std::swap(mapped_, other.mapped_);
}
