/*
 * Fills one table of SDL_mixer's functions, either with dlopen and dlsym or with the linked
 * functions' addresses. Both forms of Loaded have the same three members, so mixerLibrary works
 * alike with either. The load runs once and its outcome is kept: after a failure, later calls give
 * the same reason and do not try again.
 */
#include "engine/backends/sdl/mixer_library.h"

#if ENGINE_MIXER_AT_RUN_TIME
#include <dlfcn.h>
#endif

namespace eng::sdl {

namespace {

#if ENGINE_MIXER_AT_RUN_TIME
// The library's file as its package installs it, and each function by its own name.
constexpr const char* kFile = "libSDL2_mixer-2.0.so.0";

// F is deduced from the table's member, so the untyped address from dlsym gets the signature
// SDL_mixer's header declares. Only the first failed lookup is written to `why`.
template <class F>
bool find(void* library, const char* name, F& out, std::string& why) {
    out = reinterpret_cast<F>(dlsym(library, name));
    if (!out && why.empty()) why = std::string(name) + " not found in " + kFile;
    return out != nullptr;
}

struct Loaded {
    MixerLibrary functions{};
    std::string why;
    bool ok = false;

    Loaded() {
        // RTLD_NOW binds the library's functions here, so an unresolved one fails this load
        // instead of a later call.
        void* library = dlopen(kFile, RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            // dlerror may return null, which must not be assigned to a string.
            const char* e = dlerror();
            why = e ? e : std::string("cannot load ") + kFile;
            return;
        }
        MixerLibrary& f = functions;
        // The single & runs every lookup even after one has failed, so each pointer is set, to
        // null where missing; ok needs all of them.
        ok = find(library, "Mix_OpenAudio", f.openAudio, why) & find(library, "Mix_Init", f.init, why) &
             find(library, "Mix_AllocateChannels", f.allocateChannels, why) &
             find(library, "Mix_PauseMusic", f.pauseMusic, why) & find(library, "Mix_Pause", f.pause, why) &
             find(library, "Mix_ResumeMusic", f.resumeMusic, why) & find(library, "Mix_Resume", f.resume, why) &
             find(library, "Mix_HaltChannel", f.haltChannel, why) & find(library, "Mix_HaltMusic", f.haltMusic, why) &
             find(library, "Mix_FreeMusic", f.freeMusic, why) & find(library, "Mix_FreeChunk", f.freeChunk, why) &
             find(library, "Mix_CloseAudio", f.closeAudio, why) & find(library, "Mix_Quit", f.quit, why) &
             find(library, "Mix_LoadMUS", f.loadMusic, why) & find(library, "Mix_PlayMusic", f.playMusic, why) &
             find(library, "Mix_LoadWAV", f.loadEffect, why) & find(library, "Mix_GroupAvailable", f.groupAvailable, why) &
             find(library, "Mix_Volume", f.volume, why) & find(library, "Mix_SetPanning", f.setPanning, why) &
             find(library, "Mix_PlayChannel", f.playChannel, why);
        // Kept loaded for the process's lifetime: its threads and exit handlers may outlive us.
    }
};
#else
struct Loaded {
    // Filled by position, so the order must match MixerLibrary's members. Mix_PauseMusic and
    // Mix_ResumeMusic have the same type: swapping them would still compile.
    MixerLibrary functions{&Mix_OpenAudio,   &Mix_Init,       &Mix_AllocateChannels, &Mix_PauseMusic, &Mix_Pause,
                           &Mix_ResumeMusic, &Mix_Resume,     &Mix_HaltChannel,      &Mix_HaltMusic,  &Mix_FreeMusic,
                           &Mix_FreeChunk,   &Mix_CloseAudio, &Mix_Quit,             &Mix_LoadMUS,    &Mix_PlayMusic,
                           &Mix_LoadWAV,     &Mix_GroupAvailable, &Mix_Volume,       &Mix_SetPanning, &Mix_PlayChannel};
    std::string why;
    bool ok = true;
};
#endif

}  // namespace

const MixerLibrary* mixerLibrary(std::string& why) {
    static const Loaded loaded;
    // The table lives in the static, so the pointer stays valid after the call; `why` is left as
    // it was on success.
    if (loaded.ok) return &loaded.functions;
    why = loaded.why;
    return nullptr;
}

}  // namespace eng::sdl
