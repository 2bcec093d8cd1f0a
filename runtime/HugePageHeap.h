#pragma once
// The first touch of every page of memory costs a fault, and where the
// program runs in a virtual machine a fault can cost some 10 µs: a start
// that fills a few megabytes of heap and window surfaces spends much of its
// time there. The program therefore reserves its heap at once and asks the
// kernel for huge pages in it (transparent huge pages on request), so that
// one fault serves 2 MB. Where the kernel has none, the heap is simply
// reserved.

#include <cstddef>

// What the program reserves: what a start fills (the windows' surfaces,
// pictures, the engine and its libraries), with room to spare.
constexpr std::size_t ProgramHeapReserve = 16u << 20;

// Grows the heap by Bytes now and keeps it: the allocator gives back only
// what lies above twice that. Blocks up to that size, surfaces and images
// among them, are then cut from it rather than mapped apart. Blocks below
// the next 2 MB boundary stay where they are; new ones start from there.
// It changes the process's allocator settings: call it once, first thing
// in main().
void ReserveHugePageHeap(std::size_t bytes);
// Whether the heap has been reserved so.
bool HeapReserved();
