// A sound device that plays nothing.
#pragma once

#include <string>

#include "engine/sound.h"

namespace eng::headless {

class SilentSound : public SoundDevice {
public:
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void playEffect(const std::string&, const EffectParams&) override {}
    void stopEffects() override {}
};

}  // namespace eng::headless
