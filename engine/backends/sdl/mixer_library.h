// SDL_mixer's functions for the sound device. Where ENGINE_MIXER_AT_RUN_TIME is set, the
// library is loaded when the first sound device opens, so that the game starts without it
// and its decoders' libraries (a sixth of the process's libraries, a few milliseconds of
// start-up); otherwise (the browser) it is linked in.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace eng::sdl {

struct MixerLibrary {
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_Init) init;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_PauseMusic) pauseMusic;
    decltype(&Mix_Pause) pause;
    decltype(&Mix_ResumeMusic) resumeMusic;
    decltype(&Mix_Resume) resume;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_HaltMusic) haltMusic;
    decltype(&Mix_FreeMusic) freeMusic;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_Quit) quit;
    decltype(&Mix_LoadMUS) loadMusic;
    decltype(&Mix_PlayMusic) playMusic;
    decltype(&Mix_LoadWAV) loadEffect;
    decltype(&Mix_GroupAvailable) groupAvailable;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_SetPanning) setPanning;
    decltype(&Mix_PlayChannel) playChannel;
};

// The library, loaded at the first call (from any one thread); null when it cannot be, with
// the reason in `why`.
const MixerLibrary* mixerLibrary(std::string& why);

}  // namespace eng::sdl
