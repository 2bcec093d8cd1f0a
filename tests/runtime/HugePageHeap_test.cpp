// The reserved heap serves large blocks itself, in memory advised for huge
// pages, and keeps what it reserved. Each case runs in a fresh process, as
// the program calls it first thing: the allocator's settings belong to the
// whole process, and a used heap has free blocks of its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/HugePageHeap.h"

namespace {

constexpr std::size_t Block = 4u << 20;

std::uintptr_t Address(const void* block) { return reinterpret_cast<std::uintptr_t>(block); }

// The flags of the mapping that holds Address, from the kernel's own list.
std::string FlagsOfMappingAt(std::uintptr_t address) {
  std::ifstream maps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    if (std::istringstream(line) >> std::hex >> from >> dash >> to && dash == '-') inside = from <= address && address < to;
    else if (inside && line.rfind("VmFlags:", 0) == 0) return line;
  }
  return "";
}

bool KernelHasHugePages() { return std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled"); }

#if defined(__SANITIZE_ADDRESS__)
constexpr bool OwnAllocator = false;
#elif defined(__has_feature)
constexpr bool OwnAllocator = !__has_feature(address_sanitizer);
#else
constexpr bool OwnAllocator = true;
#endif

}  // namespace

class HugePageHeapTest : public testing::Test {
protected:
  HugePageHeapTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  ~HugePageHeapTest() override { GTEST_FLAG_SET(death_test_style, style_); }

private:
  const std::string style_ = GTEST_FLAG_GET(death_test_style);
};

TEST_F(HugePageHeapTest, LargeBlocksComeZeroedFromTheReservedHeapInHugePageMemory) {
  if (!OwnAllocator) GTEST_SKIP() << "the sanitizer's allocator has no heap to reserve";
  EXPECT_EXIT(
      {
        ReserveHugePageHeap(ProgramHeapReserve);
        const std::uintptr_t end = Address(sbrk(0));
        auto* surface = static_cast<unsigned char*>(std::calloc(Block, 1));
        const bool inHeap = Address(surface) < end && Address(surface) + Block <= end;
        bool zero = true;
        for (std::size_t i = 0; i < Block; i += 4096) zero = zero && surface[i] == 0;
        const bool advised = !KernelHasHugePages() || FlagsOfMappingAt(Address(surface)).find(" hg") != std::string::npos;
        _exit(HeapReserved() && inHeap && zero && advised ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(HugePageHeapTest, FreeingALargeBlockKeepsTheReservation) {
  if (!OwnAllocator) GTEST_SKIP() << "the sanitizer's allocator has no heap to reserve";
  EXPECT_EXIT(
      {
        const std::uintptr_t before = Address(sbrk(0));
        ReserveHugePageHeap(ProgramHeapReserve);
        const std::uintptr_t reserved = Address(sbrk(0));
        std::free(std::malloc(Block));
        _exit(Address(sbrk(0)) == reserved && reserved - before >= ProgramHeapReserve ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
