// libmalloc_census.so: preloaded into a process, counts its heap allocations by the library
// that asked for them (the caller's return address, looked up once per library).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdatomic.h>
#include <stdint.h>
#include <string.h>

#include "malloc_census.h"

// The C library's own entry points. The wrappers below forward to them, because calling malloc
// here would re-enter the wrapper.
extern void* __libc_malloc(size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void* __libc_memalign(size_t, size_t);

static atomic_ulong gCalls[CENSUS_SOURCES];

// Libraries seen so far: their load address and source.
#define KNOWN 128
// A base of 0 marks a free slot. Slots fill from the front and are not cleared again.
static _Atomic(uintptr_t) gBase[KNOWN];
static _Atomic(int) gSource[KNOWN];
// Set while this thread is inside count, so an allocation made by the lookup itself neither
// recurses nor gets counted.
static __thread int tInside;

static int sourceOfFile(const char* path) {
    const char* name = strrchr(path, '/');
    name = name ? name + 1 : path;
    static const struct {
        const char* prefix;
        int source;
    } kRows[] = {
        {"libSDL2", CENSUS_SDL}, {"libGL", CENSUS_MESA}, {"libEGL", CENSUS_MESA}, {"libglapi", CENSUS_MESA},
        {"libgallium", CENSUS_MESA}, {"swrast", CENSUS_MESA}, {"libLLVM", CENSUS_MESA}, {"libdrm", CENSUS_MESA},
        {"libpixman", CENSUS_PIXMAN}, {"libX", CENSUS_X11}, {"libxcb", CENSUS_X11}, {"libc.so", CENSUS_C},
        {"libstdc++", CENSUS_C}, {"libgcc", CENSUS_C}, {"ld-linux", CENSUS_C},
    };
    // The match is a case-sensitive prefix of the file name without its folder:
    // /usr/lib/libSDL2_image.so gives libSDL2_image.so, which the libSDL2 row takes.
    for (size_t i = 0; i < sizeof kRows / sizeof kRows[0]; ++i)
        if (strncmp(name, kRows[i].prefix, strlen(kRows[i].prefix)) == 0) return kRows[i].source;
    return CENSUS_OTHER;
}

// Turns a return address into its library's load base with dladdr, then searches the table for
// that base. Names are compared only when a free slot is reached, so later calls from a known
// library cost integer comparisons.
static void count(void* caller) {
    if (tInside) return;
    tInside = 1;
    int source = CENSUS_OTHER;
    Dl_info info;
    if (dladdr(caller, &info) && info.dli_fbase) {
        const uintptr_t base = (uintptr_t)info.dli_fbase;
        int found = -1;
        for (int i = 0; i < KNOWN && found < 0; ++i) {
            const uintptr_t b = atomic_load(&gBase[i]);
            if (b == base) found = i;
            if (b == 0) {
                uintptr_t expected = 0;
                // The executable's own name is the one it was started by.
                const int s = !info.dli_fname || !info.dli_fname[0] || strcmp(info.dli_fname, program_invocation_name) == 0
                                  ? CENSUS_PROGRAM
                                  : sourceOfFile(info.dli_fname);
                atomic_store(&gSource[i], s);
                // When another thread claims the slot first, expected receives its base: the same
                // library counts as found, a different one sends the search to the next slot.
                if (atomic_compare_exchange_strong(&gBase[i], &expected, base) || expected == base) found = i;
            }
        }
        // With all 128 slots taken by other libraries, the call is counted under CENSUS_OTHER.
        source = found >= 0 ? atomic_load(&gSource[found]) : CENSUS_OTHER;
    }
    atomic_fetch_add_explicit(&gCalls[source], 1, memory_order_relaxed);
    tInside = 0;
}

void* malloc(size_t n) {
    // The return address must be taken here in the wrapper; inside count it would point back into
    // this library.
    count(__builtin_return_address(0));
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    count(__builtin_return_address(0));
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    count(__builtin_return_address(0));
    return __libc_realloc(p, n);
}
void* memalign(size_t alignment, size_t n) {
    count(__builtin_return_address(0));
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    count(__builtin_return_address(0));
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, size_t alignment, size_t n) {
    count(__builtin_return_address(0));
    void* p = __libc_memalign(alignment, n);
    // The error is returned as a code, and the caller's pointer stays untouched.
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}

void malloc_census_read(struct census_counts* out) {
    // Counters are read one by one while other threads may still allocate, so the set is not a
    // single instant.
    for (int i = 0; i < CENSUS_SOURCES; ++i) out->calls[i] = atomic_load_explicit(&gCalls[i], memory_order_relaxed);
}
