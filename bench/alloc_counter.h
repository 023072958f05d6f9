// Counts heap allocations in a benchmark binary (its global operator new is replaced).
#pragma once

#include <cstddef>

namespace alloc_counter {
std::size_t count();
// From now on (or no longer), the next allocation raises SIGTRAP, for a debugger.
void trapOnNext(bool on);
}
