// A headless engine's services that record nothing: pictures sized from their files, no
// sound, an in-memory settings store, links ignored, the stand-in ads.
#pragma once

#include <string>

#include "../../engine.h"
#include "../../platform.h"
#include "../../settings.h"
#include "../../sound.h"
#include "../../text_label.h"
#include "../../texture_cache.h"

namespace eng::headless {

struct IgnoredLinks : Platform {
    void openUrl(const std::string&) override {}
};

struct QuietServices {
    explicit QuietServices(std::string dataDir = "") : textures(std::move(dataDir), loader) {}
    Services services() { return {&textures, &measurer, &sound, &store, &links, &ads}; }

    HeaderImageLoader loader;
    TextureCache textures;
    TextMeasurer measurer;
    SilentSound sound;
    SettingsStore store{":memory:"};
    IgnoredLinks links;
    StandInAds ads;
};

}  // namespace eng::headless
