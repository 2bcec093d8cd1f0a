#pragma once
// How much of the calling thread's stack is left. Passes that recurse once
// per level of nested input stop short of the stack's end with it, however
// large the thread's stack is (the process's limit, or a thread's own).

#include <cstddef>

// The bytes between the caller's frame and the low end of its thread's
// stack; as good as unlimited when the system cannot tell where that is.
std::size_t StackLeft();

// Passes over nested values (copying, listing) recurse once per level and
// call this at each: with less than NestedLevelReserve of the stack left,
// enough to throw and unwind, it throws ENestingTooDeep.
constexpr std::size_t NestedLevelReserve = 32 * 1024;
void RequireNestedLevelStack();
