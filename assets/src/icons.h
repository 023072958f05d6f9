// The home-screen icons of the browser build, drawn from the game's own groomed camel. They
// are not part of the pack: the web build lays them out beside the page.
#pragma once

#include <string>

namespace gen {

// The maskable icon's flat backdrop: every pixel outside its safe zone has this colour.
inline constexpr unsigned char kIconBackdrop[3] = {0x8C, 0xCF, 0xF5};
// The safe zone of a maskable icon: the central circle, as a share of the icon's side.
inline constexpr double kSafeZoneDiameter = 0.8;

struct IconFile {
    const char* name;
    int size;
    bool maskable;  // full-bleed backdrop with the art inside the safe zone
};
inline constexpr IconFile kIcons[] = {
    {"icon-192.png", 192, false},
    {"icon-512.png", 512, false},
    {"icon-maskable-512.png", 512, true},
    {"apple-touch-icon.png", 180, true},  // full-bleed too: the system rounds its corners
};

// Writes every icon of kIcons into `dir`.
void writeIcons(const std::string& dir);

}  // namespace gen
