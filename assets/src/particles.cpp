/*
 * Keeps each emitter definition as ready-made text beside its file name, and writes them one by
 * one into the given directory. The text goes out unchanged, so a new effect needs just a new
 * table entry. The first file that can't be written stops the run with an exception, and the files
 * before it stay on disk.
 */
#include "particles.h"

#include <fstream>
#include <stdexcept>

namespace gen {

namespace {

struct Definition {
    const char* file;
    const char* text;
};

// In the three short bursts, rate times duration lies close to max: 120 × 0.3 = 36 against 40, 260
// × 0.35 = 91 against 90, and 400 × 0.6 = 240 against 260. Change these values together.
constexpr Definition kDefinitions[] = {
    {"p_spray.plist",  // mist puffing to the left out of the spray's nozzle
     "max = 90\nrate = 90\nduration = -1\nlife = 0.7\nlife_spread = 0.2\nspeed = 220\nspeed_spread = 60\n"
     "angle = 190\nangle_spread = 18\ngravity = 0 -60\narea = 3 3\nsize_start = 8\nsize_end = 34\n"
     "color_start = 225 245 255 220\ncolor_end = 200 230 255 0\n"},
    {"p_shower.plist",  // water falling from the shower head
     "max = 160\nrate = 140\nduration = -1\nlife = 0.9\nlife_spread = 0.1\nspeed = 260\nspeed_spread = 40\n"
     "angle = 270\nangle_spread = 10\ngravity = 0 -500\narea = 36 3\nsize_start = 7\nsize_end = 5\n"
     "color_start = 150 205 255 255\ncolor_end = 120 180 255 60\n"},
    {"p_coin.plist",  // a short golden glitter where the coin lands
     "max = 40\nrate = 120\nduration = 0.3\nlife = 0.5\nlife_spread = 0.15\nspeed = 110\nspeed_spread = 40\n"
     "angle = 90\nangle_spread = 180\ngravity = 0 -120\narea = 10 10\nsize_start = 14\nsize_end = 2\n"
     "color_start = 255 225 80 255\ncolor_end = 255 255 200 0\n"},
    {"p_done.plist",  // the sparkle of a finished area
     "max = 90\nrate = 260\nduration = 0.35\nlife = 0.8\nlife_spread = 0.2\nspeed = 170\nspeed_spread = 60\n"
     "angle = 90\nangle_spread = 180\ngravity = 0 -80\narea = 20 20\nsize_start = 20\nsize_end = 3\n"
     "color_start = 255 255 220 255\ncolor_end = 255 140 220 0\n"},
    {"p_scene_done.plist",  // the burst over the completion overlay
     "max = 260\nrate = 400\nduration = 0.6\nlife = 1.6\nlife_spread = 0.4\nspeed = 340\nspeed_spread = 120\n"
     "angle = 90\nangle_spread = 180\ngravity = 0 -260\narea = 60 20\nsize_start = 22\nsize_end = 8\n"
     "color_start = 255 210 60 255\ncolor_end = 240 90 200 0\n"},
};

}  // namespace

void writeParticles(const std::string& dir) {
    for (const Definition& d : kDefinitions) {
        std::ofstream out(dir + "/" + d.file);
        out << d.text;
        // A failed open leaves the stream in a failed state and the insertion then does nothing,
        // so this one test catches both.
        if (!out) throw std::runtime_error(std::string("cannot write ") + d.file);
    }
}

}  // namespace gen
