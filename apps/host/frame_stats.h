// Frame figures of a run in a window or a page, kept only when FURBISH_STATS names a file (otherwise the
// front end holds no recorder and pays nothing): per scene the median and 99th-percentile
// time of the frame's logic and of its drawing, and the process's CPU share; the time from
// process start (or FURBISH_T0_US, realtime µs) to the first frame shown; the most memory
// resident at a frame of each scene and at any time; how often each picture file was loaded;
// each scene's slowest frames, with what they drew. Written to the file when the run ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class TextureCache;
}

namespace host {

// What a frame drew, told beside its times: the window pixels drawn again (-1: unknown) and
// whether anything (a panel, a note, an assist) was painted over the game.
struct FrameDrawn {
    long pixels = -1;
    bool over = false;
};

class FrameStats {
public:
    // The recorder FURBISH_STATS asks for, or null.
    static std::unique_ptr<FrameStats> fromEnvironment();
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // One shown frame: the logic steps and the drawing (with its present) it took, in seconds.
    void frame(const std::string& scene, double logicSeconds, double drawSeconds, FrameDrawn drawn = {});
    // Writes the report; false when the file cannot be written.
    bool write(const eng::TextureCache& textures) const;

private:
    struct Sample {
        std::uint16_t scene;
        bool over;
        std::uint32_t index;  // of the frame in the run
        float logicMs, drawMs;
        std::int32_t pixels;
    };
    struct SceneTotals {
        std::string name;
        double cpuSeconds = 0, wallSeconds = 0;
        long mostResidentKb = 0;
    };

    FrameStats(std::string path, double originUs);
    std::uint16_t sceneIndex(const std::string& name);
    void writeSlowest(std::FILE* f) const;

    std::string path_;
    double originUs_;
    double firstFrameMs_ = -1;
    double lastCpu_ = 0, lastWall_ = 0;
    std::vector<Sample> samples_;
    std::vector<SceneTotals> scenes_;
    int residentFile_ = -1;  // the process's memory figures (none where there is no /proc)
};

}  // namespace host
