/*
 * Asks the desktop about a link's scheme by running the xdg-mime tool on Linux and reading what it
 * prints, and hands links over through SDL. Elsewhere there is no tool to ask, so no scheme has a
 * handler, while opening still goes to SDL. The two calls share no state: open neither needs nor
 * checks an earlier answer from handles.
 */
#include "engine/backends/sdl/link_opener.h"

#include <SDL.h>

#if defined(__linux__)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;
#endif

namespace eng::sdl {

namespace {

#if defined(__linux__)
// What `xdg-mime query default x-scheme-handler/<scheme>` prints (a desktop file's name, or
// nothing); empty when the tool cannot be run.
std::string defaultHandler(std::string_view scheme) {
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child; the dup2 onto stdout below makes the
    // one copy that survives the exec.
    if (pipe2(out, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string type = "x-scheme-handler/" + std::string(scheme);
    char* argv[] = {const_cast<char*>("xdg-mime"), const_cast<char*>("query"), const_cast<char*>("default"), type.data(),
                    nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "xdg-mime", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading: while it stays open, read never
    // reports the end of the output and the loop below would hang.
    close(out[1]);
    std::string printed;
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        printed.append(buffer, static_cast<size_t>(n));
    }
    close(out[0]);
    int status = 0;
    // Reaps the child so that no zombie is left, trying again when a signal interrupts the wait.
    if (spawned == 0) while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    while (!printed.empty() && (printed.back() == '\n' || printed.back() == ' ')) printed.pop_back();
    return printed;
}
#else
std::string defaultHandler(std::string_view) { return ""; }
#endif

}  // namespace

bool DesktopOpener::handles(std::string_view scheme) { return !defaultHandler(scheme).empty(); }

bool DesktopOpener::open(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace eng::sdl
