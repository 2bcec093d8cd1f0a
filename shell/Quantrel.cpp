// Quantrel, the program.

#include "runtime/HugePageHeap.h"
#include "shell/Program.h"

int main(int argc, char** argv) {
  ReserveHugePageHeap(ProgramHeapReserve);
  return RunProgram(argc, argv);
}
