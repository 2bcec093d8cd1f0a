// Quantrel, the program.

#include "runtime/HugePageHeap.h"
#include "shell/Program.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUANTREL_SANITIZED 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define QUANTREL_SANITIZED 1
#endif

#ifdef QUANTREL_SANITIZED
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv) {
  ReserveHugePageHeap(ProgramHeapReserve);
  const int status = RunProgram(argc, argv);
#ifdef QUANTREL_SANITIZED
  // Leaks are looked for here, with every window gone, and not at exit:
  // there Qt's global teardown ends its threads (the thread pool's, the
  // bus's) without joining them, and the check could run while one of
  // them still held its own data.
  __lsan_do_leak_check();
#endif
  return status;
}
