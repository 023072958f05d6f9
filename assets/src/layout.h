// Where the game shows the pictures that must fit around one another: the places and sizes
// the pictures are drawn for (design space, y up, centres).
#pragma once

#include <iterator>

#include "app/animals.h"

namespace gen {

struct Place {
    double x, y;
};

// The coin counter's plate, "c_coin_menu.png": its size, and where each stage puts it.
inline constexpr double kPlateW = 240, kPlateH = 70;
inline constexpr Place kSalonPlate{548, 590};  // also the bath's
inline constexpr Place kDressUpPlate{548, 580};
// The lowest point of the plate in the dress-up stage: worn items stay below it.
inline constexpr double kDressUpPlateBottom = kDressUpPlate.y - kPlateH / 2;

// The shower hangs from here in the bath; its spout is 48 points from its picture's left.
inline constexpr Place kShowerHome{548, 850};

// The home menu: the logo, and the three animals at rest (each picture 230 × 230).
inline constexpr Place kLogo{548, 320};
inline constexpr double kLogoW = 620, kLogoH = 220;
inline constexpr double kHomeAnimalSize = 230;
inline constexpr Place kHomeAnimals[3] = {{248, 200}, {728, 250}, {948, 260}};

// The animal selection: where each of the six pictures (170 × 150) stands, camel first.
inline constexpr double kSelectionW = 170, kSelectionH = 150;
inline constexpr Place kSelection[] = {{498, 390}, {248, 170}, {448, 230}, {848, 400}, {348, 310}, {838, 250}};
static_assert(std::size(kSelection) == animals::kCount, "one place per animal of the game's table");

}  // namespace gen
