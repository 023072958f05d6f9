// The counters of libmalloc_census.so, a library preloaded (LD_PRELOAD) into a whole process
// to count every malloc, calloc and realloc by the library that called it. A program reads
// them through census() when the library is loaded, and gets null otherwise.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum census_source {
    CENSUS_PROGRAM,  // the executable itself (our code and every operator new it replaces)
    CENSUS_SDL,      // libSDL2 and its image, font and mixer libraries
    CENSUS_MESA,     // OpenGL: libGL, libGLX, libEGL, libglapi, the Mesa drivers, LLVM
    CENSUS_PIXMAN,
    CENSUS_X11,      // libX11, libxcb and the other X client libraries
    CENSUS_C,        // the C and C++ runtimes (operator new called from a shared library)
    CENSUS_OTHER,
    CENSUS_SOURCES
};

struct census_counts {
    unsigned long calls[CENSUS_SOURCES];
};

// Reads the counters now (every thread's calls so far).
typedef void (*census_read_fn)(struct census_counts* out);

#ifdef __cplusplus
}

#include <dlfcn.h>

// The preloaded census, or null.
inline census_read_fn census() { return reinterpret_cast<census_read_fn>(dlsym(RTLD_DEFAULT, "malloc_census_read")); }
inline const char* censusName(int source) {
    static const char* const names[] = {"program", "sdl", "mesa", "pixman", "x11", "c_runtime", "other"};
    return names[source];
}
#endif
