#include "sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/warnings.h"

namespace eng::sdl {

namespace {
constexpr int kChannels = 16;
}

Panning panning(float pan) {
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    return {static_cast<int>(std::lround(255.0f * std::min(1.0f, 1.0f - p))),
            static_cast<int>(std::lround(255.0f * std::min(1.0f, 1.0f + p)))};
}

MixerSound::MixerSound(std::string dataDir, Opening opening) : dataDir_(std::move(dataDir)) {
    if (opening == Opening::Now) {
        problem_ = openDevice();
        settle();
    } else {
        opening_ = std::thread([this] { problem_ = openDevice(); });
    }
}

std::string MixerSound::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::string why = SDL_GetError();
        return why.empty() ? "unknown" : why;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    return {};
}

void MixerSound::settle() {
    if (settled_) return;
    if (opening_.joinable()) opening_.join();
    settled_ = true;
    open_ = problem_.empty();
    if (!open_) warn("no audio device (" + problem_ + "); playing without sound");
}

void MixerSound::setPaused(bool paused) {
    settle();
    if (!open_) return;
    if (paused) {
        Mix_PauseMusic();
        Mix_Pause(-1);
    } else {
        Mix_ResumeMusic();
        Mix_Resume(-1);
    }
}

MixerSound::~MixerSound() {
    if (opening_.joinable()) opening_.join();
    if (!problem_.empty()) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerSound::path(const std::string& file) const { return dataDir_.empty() ? file : dataDir_ + "/" + file; }

void MixerSound::warnOnce(const std::string& file, const char* why) {
    eng::warnOnce("sound " + file, "sound \"" + file + "\" could not be played: " + why);
}

void MixerSound::playMusic(const std::string& file, bool loop) {
    settle();
    if (!open_) return;
    stopMusic();
    music_ = Mix_LoadMUS(path(file).c_str());
    if (!music_) {
        warnOnce(file, Mix_GetError());
        return;
    }
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) warnOnce(file, Mix_GetError());
}

void MixerSound::stopMusic() {
    settle();
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
}

Mix_Chunk* MixerSound::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path(file).c_str());
    if (!c) warnOnce(file, Mix_GetError());
    chunks_.emplace(file, c);
    return c;
}

void MixerSound::playEffect(const std::string& file, const EffectParams& params) {
    settle();
    if (!open_) return;
    Mix_Chunk* c = chunk(file);
    if (!c) return;
    // Volume and panning are set on a free channel before it starts, so no sample plays louder.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) return;  // every channel busy: this effect is dropped
    const float gain = std::isfinite(params.gain) ? std::clamp(params.gain, 0.0f, 1.0f) : 1.0f;
    Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    const Panning p = panning(params.pan);
    Mix_SetPanning(channel, static_cast<Uint8>(p.left), static_cast<Uint8>(p.right));
    Mix_PlayChannel(channel, c, params.loop ? -1 : 0);
}

void MixerSound::stopEffects() {
    settle();
    if (open_) Mix_HaltChannel(-1);
}

}  // namespace eng::sdl
