// Background music and sound effects.
#pragma once

#include <string>

namespace eng {

struct EffectParams {
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Starts a track, replacing whatever music plays.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void playEffect(const std::string& file, const EffectParams& params) = 0;
    virtual void stopEffects() = 0;
};

}  // namespace eng
