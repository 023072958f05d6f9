// Music and effects through SDL_mixer. Effects are read once per file; a file that is
// missing or unreadable plays nothing and is reported by one warning line. Without an audio
// device the game runs silent. The device may be opened on a thread of its own while the game
// starts (a sound server can take tens of milliseconds to answer); the first use waits for it.
#pragma once

#include <map>
#include <string>

#include "engine/sound.h"

struct Mix_Chunk;
struct SDL_Thread;
typedef struct _Mix_Music Mix_Music;

namespace eng::sdl {

struct MixerLibrary;

class MixerSound : public SoundDevice {
public:
    enum class Opening { Now, Aside };
    // `Aside`: SDL's other subsystems must not be started or stopped until the first use.
    explicit MixerSound(std::string dataDir, Opening opening = Opening::Now);
    ~MixerSound() override;
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;

    bool open() {
        settle();
        return open_;
    }
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void playEffect(const std::string& file, const EffectParams& params) override;
    void stopEffects() override;
    // Holds music and effects where they are (the game is away), or lets them go on.
    void setPaused(bool paused);

private:
    // Opens the device; the problem when it cannot.
    std::string openDevice();
    // Waits for a device opened aside, and says once if there is none.
    void settle();
    void finishOpening();
    std::string path(const std::string& file) const;
    void warnOnce(const std::string& file, const char* why);
    Mix_Chunk* chunk(const std::string& file);

    std::string dataDir_;
    SDL_Thread* opening_ = nullptr;
    // Written by the opening: the library once the device is open, else the problem.
    const MixerLibrary* mix_ = nullptr;
    std::string problem_;
    bool settled_ = false;
    bool open_ = false;
    Mix_Music* music_ = nullptr;
    std::map<std::string, Mix_Chunk*> chunks_;  // null: the file could not be read
};

// Stereo volumes 0–255 for a pan from -1 (left) to 1 (right).
struct Panning {
    int left;
    int right;
};
Panning panning(float pan);

}  // namespace eng::sdl
