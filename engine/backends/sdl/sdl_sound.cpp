/*
 * Plays one piece of music and up to 16 effects at once through a table of mixer functions. The
 * device is opened either in the constructor, on a thread by openAside, or at first use; settle
 * brings these together, and each playing call goes through it before reading open_ or mix_.
 * Loaded effects stay in chunks_ until destruction, while music is freed whenever it is stopped or
 * replaced.
 */
#include "engine/backends/sdl/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/warnings.h"
#include "engine/backends/sdl/mixer_library.h"

namespace eng::sdl {

namespace {
constexpr int kChannels = 16;
}

Panning panning(float pan) {
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // Only the side panned away from gets quieter: a pan of 0.5 gives left 128 and right 255, and
    // 0 gives 255 for both.
    return {static_cast<int>(std::lround(255.0f * std::min(1.0f, 1.0f - p))),
            static_cast<int>(std::lround(255.0f * std::min(1.0f, 1.0f + p)))};
}

MixerSound::MixerSound(std::string dataDir, Opening opening) : dataDir_(std::move(dataDir)) {
    if (opening == Opening::Now) settle();
}

void MixerSound::openAside() {
    if (settled_ || opening_) return;
    // An SDL thread, which lets go of SDL's own per-thread state (its error text) when it ends.
    const auto open = [](void* self) {
        auto* sound = static_cast<MixerSound*>(self);
        // problem_ and mix_ are written on this thread without a lock, so they may be read only
        // after finishOpening has waited for it.
        sound->problem_ = sound->openDevice();
        return 0;
    };
    opening_ = SDL_CreateThread(open, "sound", this);
    if (!opening_) settle();
}

std::string MixerSound::openDevice() {
    std::string why;
    const MixerLibrary* mix = mixerLibrary(why);
    if (!mix) return why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || mix->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = SDL_GetError();
        // An empty result means success to settle, so a failure without error text still needs a
        // word.
        return why.empty() ? "unknown" : why;
    }
    mix->init(MIX_INIT_MP3 | MIX_INIT_OGG);
    mix->allocateChannels(kChannels);
    mix_ = mix;
    return {};
}

void MixerSound::finishOpening() {
    if (opening_) SDL_WaitThread(opening_, nullptr);
    // Cleared because a thread may be waited for only once, and the destructor calls this again
    // after settle.
    opening_ = nullptr;
}

void MixerSound::settle() {
    if (settled_) return;
    if (opening_) finishOpening();
    else problem_ = openDevice();
    settled_ = true;
    open_ = problem_.empty();
    if (!open_) warn("no audio device (" + problem_ + "); playing without sound");
}

void MixerSound::setPaused(bool paused) {
    settle();
    if (!open_) return;
    if (paused) {
        mix_->pauseMusic();
        mix_->pause(-1);
    } else {
        mix_->resumeMusic();
        mix_->resume(-1);
    }
}

MixerSound::~MixerSound() {
    // The thread uses this object, so it must end first. Testing mix_ rather than open_ also
    // closes a device that was opened aside but never used.
    finishOpening();
    if (!mix_) return;
    mix_->haltChannel(-1);
    mix_->haltMusic();
    if (music_) mix_->freeMusic(music_);
    for (auto& [file, c] : chunks_)
        if (c) mix_->freeChunk(c);
    mix_->closeAudio();
    mix_->quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerSound::path(const std::string& file) const { return dataDir_.empty() ? file : dataDir_ + "/" + file; }

void MixerSound::warnOnce(const std::string& file, const char* why) {
    eng::warnOnce("sound " + file, "sound \"" + file + "\" could not be played: " + why);
}

void MixerSound::playMusic(const std::string& file, bool loop) {
    settle();
    if (!open_) return;
    // The old music goes before the new file is read, so a failed load leaves silence.
    stopMusic();
    music_ = mix_->loadMusic(path(file).c_str());
    if (!music_) {
        warnOnce(file, Mix_GetError());
        return;
    }
    if (mix_->playMusic(music_, loop ? -1 : 1) != 0) warnOnce(file, Mix_GetError());
}

void MixerSound::stopMusic() {
    settle();
    if (!open_) return;
    mix_->haltMusic();
    if (music_) mix_->freeMusic(music_);
    music_ = nullptr;
}

Mix_Chunk* MixerSound::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* c = mix_->loadEffect(path(file).c_str());
    if (!c) warnOnce(file, Mix_GetError());
    // A failed load is stored as null too, so the file is not tried again at each play.
    chunks_.emplace(file, c);
    return c;
}

void MixerSound::playEffect(const std::string& file, const EffectParams& params) {
    settle();
    if (!open_) return;
    Mix_Chunk* c = chunk(file);
    if (!c) return;
    // Volume and panning are set on a free channel before it starts, so no sample plays louder.
    const int channel = mix_->groupAvailable(-1);
    if (channel < 0) return;  // every channel busy: this effect is dropped
    const float gain = std::isfinite(params.gain) ? std::clamp(params.gain, 0.0f, 1.0f) : 1.0f;
    // A gain of 0.5 becomes 64 of the mixer's 128; one that is not finite counts as full volume.
    mix_->volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
    const Panning p = panning(params.pan);
    mix_->setPanning(channel, static_cast<Uint8>(p.left), static_cast<Uint8>(p.right));
    // The count here is of repeats, so 0 plays once, where playMusic passes 1 for that.
    mix_->playChannel(channel, c, params.loop ? -1 : 0);
}

void MixerSound::stopEffects() {
    settle();
    if (open_) mix_->haltChannel(-1);
}

}  // namespace eng::sdl
