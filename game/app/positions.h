// The shared position table: constant design-space points every scene file uses.
#pragma once

#include "engine/geometry.h"

namespace positions {

inline constexpr eng::Vec2 kTable[13] = {
    {350, 515}, {680, 515}, {360, 360}, {660, 360}, {360, 200}, {660, 200}, {550, 320},
    {548, 320},  // the screen centre
    {433, 320}, {688, 320}, {436, 240}, {688, 240}, {558, 160},
};
inline constexpr eng::Vec2 kExtra[3] = {{108, 70}, {253, 70}, {208, 185}};
inline constexpr eng::Vec2 kCentre = kTable[7];

}  // namespace positions
