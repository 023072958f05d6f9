// Counts heap allocations in a benchmark binary (its global operator new is replaced).
#pragma once

#include <cstddef>

namespace alloc_counter {
std::size_t count();
}
