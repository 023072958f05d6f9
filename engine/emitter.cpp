/*
 * Reads particle definitions from text and runs the particles they describe. A definition is
 * parsed once per path and cached, and an emitter takes its own copy when built. Each simulate
 * call first ages and moves the live particles and removes the expired ones, then starts new ones
 * at the definition's rate while emitting. Randomness comes from a generator seeded by the file
 * name, so equal files give equal sequences.
 */
#include "engine/emitter.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "engine/engine.h"
#include "engine/texture_cache.h"
#include "engine/warnings.h"

namespace eng {

// Values go into `out` as the lines are read, so after a bad line the earlier ones have already
// changed it. A caller that needs all or nothing passes a scratch definition, as
// EmitterDefinitions::get does.
bool parseEmitterDef(const std::string& text, EmitterDef& out, std::string* error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const auto eq = line.find('=');
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (eq == std::string::npos) {
            if (error) *error = "line " + std::to_string(lineNo) + ": expected key = value";
            return false;
        }
        std::istringstream key(line.substr(0, eq)), val(line.substr(eq + 1));
        std::string k;
        key >> k;
        // Successive calls read on in the same stream: "gravity = 0 -200" gives x 0, then y -200.
        auto num = [&](auto& v) { return static_cast<bool>(val >> v); };
        bool ok = true;
        if (k == "max") ok = num(out.max);
        else if (k == "rate") ok = num(out.rate);
        else if (k == "duration") ok = num(out.duration);
        else if (k == "life") ok = num(out.life);
        else if (k == "life_spread") ok = num(out.lifeSpread);
        else if (k == "speed") ok = num(out.speed);
        else if (k == "speed_spread") ok = num(out.speedSpread);
        else if (k == "angle") ok = num(out.angle);
        else if (k == "angle_spread") ok = num(out.angleSpread);
        else if (k == "gravity") ok = num(out.gravity.x) && num(out.gravity.y);
        else if (k == "area") ok = num(out.area.x) && num(out.area.y);
        else if (k == "size_start") ok = num(out.sizeStart);
        else if (k == "size_end") ok = num(out.sizeEnd);
        else if (k == "color_start" || k == "color_end") {
            std::uint8_t* c = k == "color_start" ? out.colorStart : out.colorEnd;
            for (int i = 0; i < 4 && ok; ++i) {
                // Read as an int because streaming into a uint8_t would take one character, the
                // "2" of "255".
                int v = 0;
                ok = num(v) && v >= 0 && v <= 255;
                c[i] = static_cast<std::uint8_t>(v);
            }
        }
        if (!ok) {
            if (error) *error = "line " + std::to_string(lineNo) + ": bad value for " + k;
            return false;
        }
    }
    // The limit is later cast to size_t for a reserve, where a negative number would become
    // enormous.
    if (out.max < 0) out.max = 0;
    if (out.max > 2000) out.max = 2000;
    return true;
}

const EmitterDef& EmitterDefinitions::get(const std::string& path, const std::string& file) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    EmitterDef def;
    std::ifstream f(path);
    std::string error;
    // A missing or bad file warns once a process, however many engines read it.
    if (!f) {
        warnOnce("particle definition " + path, "particle definition \"" + file + "\" could not be loaded; using a plain sparkle");
    } else {
        std::stringstream text;
        text << f.rdbuf();
        EmitterDef parsed;
        if (parseEmitterDef(text.str(), parsed, &error)) def = parsed;
        else warnOnce("particle definition " + path, "particle definition \"" + file + "\": " + error + "; using a plain sparkle");
    }
    // The plain default is cached after a failure too, so a bad file is not read again. References
    // into an unordered_map survive later insertions.
    return byPath_.emplace(path, def).first->second;
}

namespace {

std::uint32_t hashName(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    // Zero must not be the seed: the xor and shift steps in random01 would return zero forever.
    return h ? h : 1u;
}

}  // namespace

Emitter::Emitter(const std::string& file)
    : file_(file), def_(boundEngine().emitterDefinitions().get(boundEngine().textures().path(file), file)), rng_(hashName(file)) {
    particles_.reserve(static_cast<size_t>(def_.max));
    setContentSize({0, 0});
    wantsSimulation();
}

float Emitter::random01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The upper 24 bits divided by 2 to the 24th give a value from 0 up to but not including 1,
    // which a float holds exactly.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

// The generator is not reseeded, so a restarted emitter goes on with new random values.
void Emitter::restart() {
    particles_.clear();
    emitting_ = true;
    sinceStart_ = 0;
    carry_ = 0;
}

void Emitter::stop() { emitting_ = false; }

void Emitter::simulate(double dt) {
    const float fdt = static_cast<float>(dt);
    for (auto& p : particles_) {
        p.age += fdt;
        p.vel = p.vel + def_.gravity * fdt;
        p.pos = p.pos + p.vel * fdt;
    }
    // This runs before the emitting check, so particles left after a stop still move and expire.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!emitting_) return;
    sinceStart_ += dt;
    // A negative duration never ends the emission.
    if (def_.duration >= 0 && sinceStart_ > def_.duration) {
        emitting_ = false;
        return;
    }
    // Fractions of a particle carry over between steps. At rate 40 and 60 steps a second, each
    // step adds two thirds: none starts in the first, one in the second, and a third is left.
    carry_ += def_.rate * dt;
    // Gives base plus or minus range: a speed of 120 with spread 40 lies between 80 and 160.
    auto spread = [this](double base, double range) { return base + range * (2.0 * random01() - 1.0); };
    while (carry_ >= 1.0 && static_cast<int>(particles_.size()) < def_.max) {
        carry_ -= 1.0;
        const double a = spread(def_.angle, def_.angleSpread) * std::numbers::pi / 180.0;
        const double v = spread(def_.speed, def_.speedSpread);
        Particle p;
        p.pos = {static_cast<float>(spread(0, def_.area.x)), static_cast<float>(spread(0, def_.area.y))};
        p.vel = {static_cast<float>(std::cos(a) * v), static_cast<float>(std::sin(a) * v)};
        p.life = static_cast<float>(std::max(0.05, spread(def_.life, def_.lifeSpread)));
        particles_.push_back(p);
    }
    // While the emitter is at its maximum the carry would keep growing; the cap prevents a burst
    // once room is free.
    if (carry_ > 1.0) carry_ = 1.0;
}

}  // namespace eng
