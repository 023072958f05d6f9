// Stand-in ad plug-in: a cache request loads the placement at once, a show empties it; tests
// and scripts can force a placement loaded or empty.
#pragma once

#include <map>
#include <string>

#include "engine/platform.h"

namespace eng::headless {

class StandInAds : public AdPlugin {
public:
    enum class Forced { None, Loaded, Empty };
    void init() override {}
    void cache(const std::string& placement) override {
        if (forced_[placement] != Forced::Empty) loaded_[placement] = true;
    }
    bool isLoaded(const std::string& placement) override {
        const Forced f = forced_[placement];
        if (f != Forced::None) return f == Forced::Loaded;
        return loaded_[placement];
    }
    void show(const std::string& placement) override { loaded_[placement] = false; }
    // From now on the placement reports loaded / not loaded.
    void force(const std::string& placement, bool loaded) { forced_[placement] = loaded ? Forced::Loaded : Forced::Empty; }

private:
    std::map<std::string, bool> loaded_;
    std::map<std::string, Forced> forced_;
};

}  // namespace eng::headless
