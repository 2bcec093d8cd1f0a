// Quantrel, the program.

#include "runtime/HugePageHeap.h"
#include "shell/Program.h"

// What a start fills: the windows' surfaces, pictures, the engine and its
// libraries, with room to spare.
constexpr std::size_t StartHeap = 16u << 20;

int main(int argc, char** argv) {
  ReserveHugePageHeap(StartHeap);
  return RunProgram(argc, argv);
}
