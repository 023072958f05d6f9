// One JSON object per line for every observable event, stamped with the virtual clock.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/backends/headless/stand_in_ads.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/sound.h"

namespace eng::headless {

// Appends JSON values to a line.
class JsonLine {
public:
    explicit JsonLine(std::string& out) : out_(out) {}
    JsonLine& key(std::string_view k);
    JsonLine& str(std::string_view v);
    JsonLine& num(double v);  // integers without a fraction, others shortest; floats keep ".0"
    JsonLine& integer(long long v);
    JsonLine& boolean(bool v);
    JsonLine& real(double v);  // always with a decimal point
    JsonLine& raw(std::string_view v);

private:
    std::string& out_;
};

std::string escapeJson(std::string_view s);
std::string formatReal(double v);

class EventLog {
public:
    explicit EventLog(std::FILE* out) : out_(out) { line_.reserve(256); }
    // Seconds since launch on the virtual clock.
    void setTime(double t) { time_ = t; }
    double time() const { return time_; }
    // Starts a line {"t":...,"ev":name; the caller adds fields and calls `emit`.
    JsonLine begin(std::string_view ev);
    void emit();
    void setSink(std::FILE* out) { out_ = out; }
    // Also keeps every line in `text` (for tests).
    void captureInto(std::string* text) { capture_ = text; }
    long lines() const { return lines_; }

private:
    std::FILE* out_;
    std::string* capture_ = nullptr;
    std::string line_;
    double time_ = 0;
    long lines_ = 0;
};

class RecordingSound : public SoundDevice {
public:
    explicit RecordingSound(EventLog& log) : log_(log) {}
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void playEffect(const std::string& file, const EffectParams& params) override;
    void stopEffects() override;

private:
    EventLog& log_;
};

class RecordingPlatform : public Platform {
public:
    explicit RecordingPlatform(EventLog& log) : log_(log) {}
    void openUrl(const std::string& url) override;
    bool allDataIn() const override { return dataIn; }

    // Tests hold this false for a device still fetching the stages' files.
    bool dataIn = true;

private:
    EventLog& log_;
};

class RecordingAds : public StandInAds {
public:
    explicit RecordingAds(EventLog& log) : log_(log) {}
    void init() override;
    void cache(const std::string& placement) override;
    void show(const std::string& placement) override;

private:
    EventLog& log_;
};

class RecordingObserver : public EngineObserver {
public:
    explicit RecordingObserver(EventLog& log) : log_(log) {}
    void sceneChange(const char* op, const std::string& scene, double fade) override;
    void frameLoop(bool running) override;
    void exitRequested(int status) override;

private:
    EventLog& log_;
};

// Prints the running scene's node tree as one "tree" event.
void dumpTree(EventLog& log, const Scene& scene);

}  // namespace eng::headless
