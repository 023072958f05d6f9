// Music and effects through SDL_mixer. Effects are read once per file; a file that is
// missing or unreadable plays nothing and is reported by one warning line. Without an audio
// device the game runs silent.
#pragma once

#include <map>
#include <string>

#include "engine/sound.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng::sdl {

class MixerSound : public SoundDevice {
public:
    explicit MixerSound(std::string dataDir);
    ~MixerSound() override;
    MixerSound(const MixerSound&) = delete;
    MixerSound& operator=(const MixerSound&) = delete;

    bool open() const { return open_; }
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void playEffect(const std::string& file, const EffectParams& params) override;
    void stopEffects() override;
    // Holds music and effects where they are (the game is away), or lets them go on.
    void setPaused(bool paused);

private:
    std::string path(const std::string& file) const;
    void warnOnce(const std::string& file, const char* why);
    Mix_Chunk* chunk(const std::string& file);

    std::string dataDir_;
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
