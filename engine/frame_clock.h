// Time in frames of a fixed length: which frame this is, the time it stands for, how many
// frames a time takes, and (for a loop paced by a real clock) real time turned into whole
// frames, the rest carried into the next.
#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

class FrameClock {
public:
    explicit FrameClock(int framesPerSecond) : perSecond_(framesPerSecond), seconds_(1.0 / framesPerSecond) {}

    int framesPerSecond() const { return perSecond_; }
    // The length of one frame, in seconds.
    double frameSeconds() const { return seconds_; }
    // Frames counted so far, and the time they add up to.
    long frame() const { return frame_; }
    double time() const { return static_cast<double>(frame_) / perSecond_; }
    void count(long frames = 1) { frame_ += frames; }
    // The whole number of frames nearest to `seconds`.
    long framesFor(double seconds) const { return std::lround(seconds * perSecond_); }

    // Real time gone by, at most `longestGap` of it: longer stalls are dropped, not caught up.
    void addRealTime(double seconds, double longestGap) { carry_ += std::min(seconds, longestGap); }
    bool frameDue() const { return carry_ >= seconds_; }
    void takeFrame() { carry_ -= seconds_; }
    // Keeps at most one frame's worth of carried time once a loop has caught up as far as it may.
    void dropBacklog() { carry_ = std::min(carry_, seconds_); }

private:
    int perSecond_;
    double seconds_;
    long frame_ = 0;
    double carry_ = 0;
};

}  // namespace eng
