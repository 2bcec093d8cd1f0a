#include "runtime/StackSpace.h"

#include <pthread.h>

#include "runtime/Exceptions.h"

namespace {

// The lowest address of the calling thread's stack, which grows down to it;
// nil when it cannot be found.
const char* StackLowEnd() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return nullptr;
  void* low = nullptr;
  std::size_t size = 0;
  if (pthread_attr_getstack(&attributes, &low, &size) != 0) low = nullptr;
  pthread_attr_destroy(&attributes);
  return static_cast<const char*>(low);
}

}  // namespace

std::size_t StackLeft() {
  thread_local const char* const lowEnd = StackLowEnd();
  const auto* frame = static_cast<const char*>(__builtin_frame_address(0));
  return frame > lowEnd ? static_cast<std::size_t>(frame - lowEnd) : 0;
}

void RequireNestedLevelStack() {
  if (StackLeft() < NestedLevelReserve) throw ENestingTooDeep();
}
