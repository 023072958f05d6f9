// What the game asks of the device: links, ending the process, and full-screen ads.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace eng {

class Platform {
public:
    virtual ~Platform() = default;
    virtual void openUrl(const std::string& url) = 0;
};

// The ad plug-in: placements are cached by name, asked whether loaded, and shown.
class AdPlugin {
public:
    virtual ~AdPlugin() = default;
    virtual void init() = 0;
    virtual void cache(const std::string& placement) = 0;
    virtual bool isLoaded(const std::string& placement) = 0;
    virtual void show(const std::string& placement) = 0;
};

// A source of rewarded videos. `play` shows one video and later hands `done` its result, a
// keyed map whose "test_response" is "video_watched" for a video watched to the end. `done`
// is never called from within `play`.
class VideoSource {
public:
    using Result = std::map<std::string, std::string>;
    virtual ~VideoSource() = default;
    virtual void play(std::function<void(const Result&)> done) = 0;
};

// Stand-in plug-in: a cache request loads the placement at once, a show empties it; tests
// and scripts can force a placement loaded or empty.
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

}  // namespace eng
