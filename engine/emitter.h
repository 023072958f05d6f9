// Particle emitters from definition files. Each emitter draws from its own random generator,
// never from the game's.
//
// Definition file format: plain text, one `key = value` per line, `#` starts a comment.
// Unknown keys are ignored; a missing key keeps its default (see EmitterDef).
//   max = 80                    particles alive at most
//   rate = 60                   particles started per second while emitting
//   duration = -1               seconds of emitting after a restart; -1 = until stopped
//   life = 0.8                  seconds a particle lives, and its random spread
//   life_spread = 0.2
//   speed = 120                 start speed in points per second, and spread
//   speed_spread = 40
//   angle = 90                  direction in degrees (0 = right, 90 = up), and spread
//   angle_spread = 30
//   gravity = 0 -200            acceleration in points per second squared
//   area = 4 4                  half-size of the box that particles start in
//   size_start = 16             particle size at birth and at death, in points
//   size_end = 4
//   color_start = 255 255 255 255   RGBA at birth and at death
//   color_end = 255 255 255 0
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/node.h"

namespace eng {

struct EmitterDef {
    int max = 60;
    double rate = 40;
    double duration = -1;
    double life = 0.8, lifeSpread = 0.2;
    double speed = 120, speedSpread = 40;
    double angle = 90, angleSpread = 30;
    Vec2 gravity{0, 0};
    Vec2 area{4, 4};
    float sizeStart = 16, sizeEnd = 4;
    std::uint8_t colorStart[4] = {255, 255, 255, 255};
    std::uint8_t colorEnd[4] = {255, 255, 255, 0};
};

// Parses the text of a definition; false (and `out` untouched where unparsed) on a bad line.
bool parseEmitterDef(const std::string& text, EmitterDef& out, std::string* error = nullptr);

// Definitions read from the data folder, each file once; an engine keeps its own.
class EmitterDefinitions {
public:
    // The definition in `path` (a plain sparkle, with one warning, when it cannot be read).
    const EmitterDef& get(const std::string& path, const std::string& file);

private:
    std::unordered_map<std::string, EmitterDef> byPath_;
};

struct Particle {
    Vec2 pos;
    Vec2 vel;
    float age = 0;
    float life = 1;
};

class Emitter : public Node {
public:
    explicit Emitter(const std::string& file);
    static std::unique_ptr<Emitter> make(const std::string& file) { return std::make_unique<Emitter>(file); }
    const char* kind() const override { return "emitter"; }

    const std::string& file() const { return file_; }
    const EmitterDef& def() const { return def_; }
    // Starts over: clears live particles and emits again.
    void restart();
    // No new particles; those alive fade out by themselves.
    void stop();
    bool emitting() const { return emitting_; }
    const std::vector<Particle>& particles() const { return particles_; }
    void simulate(double dt) override;

private:
    float random01();
    std::string file_;
    EmitterDef def_;
    std::vector<Particle> particles_;
    bool emitting_ = true;
    double sinceStart_ = 0;
    double carry_ = 0;
    std::uint32_t rng_;
};

}  // namespace eng
