// What a game asks of the device: links, full-screen ads and rewarded videos.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace eng {

class Platform {
public:
    virtual ~Platform() = default;
    virtual void openUrl(const std::string& url) = 0;
    // Whether every data file the game names can be read yet: a page fetches the stages'
    // files behind the menus' ones, so a stage may be chosen before they are in.
    virtual bool allDataIn() const { return true; }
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

}  // namespace eng
