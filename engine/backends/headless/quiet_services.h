// A headless engine's services that record nothing: pictures sized from their files, no
// sound, an in-memory settings store, links ignored, the stand-in ads.
#pragma once

#include <string>

#include "engine/backends/headless/estimated_text.h"
#include "engine/backends/headless/header_image_loader.h"
#include "engine/backends/headless/silent_sound.h"
#include "engine/backends/headless/stand_in_ads.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/settings.h"
#include "engine/texture_cache.h"

namespace eng::headless {

struct IgnoredLinks : Platform {
    void openUrl(const std::string&) override {}
};

struct QuietServices {
    explicit QuietServices(std::string dataDir = "") : textures(std::move(dataDir), loader) {}
    Services services() { return {&textures, &measurer, &sound, &store, &links, &ads}; }

    HeaderImageLoader loader;
    TextureCache textures;
    EstimatedText measurer;
    SilentSound sound;
    SettingsStore store{":memory:"};
    IgnoredLinks links;
    StandInAds ads;
};

}  // namespace eng::headless
