/*
 * Replaces the program's global operator new and delete with malloc and free, bumping one shared
 * atomic counter on each operator new call. Callers read that counter before and after a stretch
 * and subtract.
 */
#include "alloc_counter.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> gAllocations{0};
std::atomic<bool> gTrap{false};
}

std::size_t alloc_counter::count() { return gAllocations.load(std::memory_order_relaxed); }
void alloc_counter::trapOnNext(bool on) { gTrap.store(on, std::memory_order_relaxed); }

void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gTrap.load(std::memory_order_relaxed)) std::raise(SIGTRAP);
    // malloc(0) may return null, which would pass for exhaustion, so an empty request takes one
    // byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
