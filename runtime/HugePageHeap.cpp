#include "runtime/HugePageHeap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::uintptr_t HugePage = 2u << 20;

bool Reserved = false;

std::uintptr_t HeapEnd() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

// The top chunk, where new blocks are cut from, starts this far below the heap's end.
std::uintptr_t TopStart() { return HeapEnd() - mallinfo2().keepcost; }

// A block the allocator cannot optimise away, never freed.
void* Kept(std::size_t bytes) {
  void* volatile block = std::malloc(bytes);
  return block;
}

}  // namespace

void ReserveHugePageHeap(std::size_t bytes) {
  // Blocks up to the reserve's size grow the heap rather than being mapped apart.
  mallopt(M_MMAP_THRESHOLD, int(bytes));
  mallopt(M_TRIM_THRESHOLD, int(2 * bytes));
  mallopt(M_TOP_PAD, int(bytes));
  // A block larger than the top chunk makes the heap grow, by the pad too.
  std::free(Kept(mallinfo2().keepcost + 64));
  // Fill the rest of the current 2 MB with a block that stays, so that
  // what comes next lies in whole huge pages; its pages are never touched.
  constexpr std::size_t ChunkHeader = 2 * sizeof(std::size_t);
  const std::uintptr_t top = TopStart();
  const std::uintptr_t boundary = (top + HugePage - 1) & ~(HugePage - 1);
  if (boundary > top && boundary < HeapEnd()) Kept(boundary - top - ChunkHeader);
  if (boundary < HeapEnd()) madvise(reinterpret_cast<void*>(boundary), HeapEnd() - boundary, MADV_HUGEPAGE);
  Reserved = true;
}

bool HeapReserved() { return Reserved; }
