// Shared picture helpers: swap a picture, the hit rectangle of a sprite, the menu-button pulse.
#pragma once

#include <string>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/picture.h"

struct Animations {
    // Shows `file` in the picture (through the texture cache, so each file loads once).
    static void changetexture(eng::Picture* sprite, const std::string& file);
    // The picture's full-size outline around its position, shifted and resized; scale,
    // rotation and anchor are not taken into account.
    static eng::Rect rectSize(const eng::Node* sprite, int leftShift, int bottomShift, int widthChange, int heightChange);
    // Endless pulse: scale to 1.2 in 0.3 s, then to 1.0 in 0.3 s.
    static void scaleUpDown2(eng::Node* node);
};
