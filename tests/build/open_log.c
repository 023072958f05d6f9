// Preloaded into a program to note every file it opens: each successfully opened path goes on
// its own line of the file named by FURBISH_OPEN_LOG. The system-reads test runs the asset
// generator under it to learn which system files the build reads.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// Finds the library's open with dlsym and calls that, because a plain open here would enter the
// wrapper defined below, which calls note again and would recurse without end.
static void note(const char* path) {
    const char* logName = getenv("FURBISH_OPEN_LOG");
    if (!logName || !path) return;
    static int (*realOpen)(const char*, int, ...);
    if (!realOpen) *(void**)&realOpen = dlsym(RTLD_NEXT, "open");
    // O_APPEND puts each write at the current end of the log, even when several processes share
    // it, and O_CLOEXEC keeps the descriptor out of any program started meanwhile.
    const int fd = realOpen(logName, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // One write per line, so that lines from processes writing at once stay whole.
    char line[4096];
    // snprintf returns the length the whole line needs, so a path that does not fit is dropped
    // rather than logged cut short: with 4096 bytes, the longest path kept has 4094 characters
    // plus the newline.
    const int n = snprintf(line, sizeof line, "%s\n", path);
    if (n > 0 && (size_t)n < sizeof line) (void)!write(fd, line, (size_t)n);
    close(fd);
}

// The mode is an optional argument that has to be fetched with va_arg by its promoted type. For a
// plain O_RDONLY open the result is 0, which the real function ignores.
static mode_t modeArg(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(args, int) : 0;
}

// Defines a function under the library's own name. RTLD_NEXT finds the next definition after this
// library, so the wrapper does not find itself, and the static pointer keeps the result for later
// calls. A failed open is passed back without a note.
#define OPEN_LIKE(name)                                                            \
    int name(const char* path, int flags, ...) {                                   \
        static int (*real)(const char*, int, ...);                                 \
        if (!real) *(void**)&real = dlsym(RTLD_NEXT, #name);          \
        va_list args;                                                              \
        va_start(args, flags);                                                     \
        const mode_t mode = modeArg(flags, args);                                  \
        va_end(args);                                                              \
        const int fd = real(path, flags, mode);                                    \
        if (fd >= 0) note(path);                                                   \
        return fd;                                                                 \
    }

// As above with a folder descriptor in front. The path is noted as the caller gave it, without
// dir.
#define OPENAT_LIKE(name)                                                               \
    int name(int dir, const char* path, int flags, ...) {                               \
        static int (*real)(int, const char*, int, ...);                                 \
        if (!real) *(void**)&real = dlsym(RTLD_NEXT, #name);               \
        va_list args;                                                                   \
        va_start(args, flags);                                                          \
        const mode_t mode = modeArg(flags, args);                                       \
        va_end(args);                                                                   \
        const int fd = real(dir, path, flags, mode);                                    \
        if (fd >= 0) note(path);                                                        \
        return fd;                                                                      \
    }

// Needs its own wrapper because the C library's fopen does not go through the exported open.
#define FOPEN_LIKE(name)                                                                        \
    FILE* name(const char* path, const char* mode) {                                            \
        static FILE* (*real)(const char*, const char*);                                         \
        if (!real) *(void**)&real = dlsym(RTLD_NEXT, #name);                   \
        FILE* f = real(path, mode);                                                             \
        if (f) note(path);                                                                      \
        return f;                                                                               \
    }

OPEN_LIKE(open)
OPEN_LIKE(open64)
OPENAT_LIKE(openat)
OPENAT_LIKE(openat64)
FOPEN_LIKE(fopen)
FOPEN_LIKE(fopen64)

// The checked forms that fortified code calls.
int __open_2(const char* path, int flags) { return open(path, flags); }
// Goes through the wrapper above, which does the noting.
int __open64_2(const char* path, int flags) { return open64(path, flags); }
int __openat_2(int dir, const char* path, int flags) { return openat(dir, path, flags); }
int __openat64_2(int dir, const char* path, int flags) { return openat64(dir, path, flags); }
