/*
 * Small helpers that act on one node at a time and accept null.
 */
#include "animations.h"

void Animations::changetexture(eng::Picture* sprite, const std::string& file) {
    if (sprite) sprite->setPicture(file);
}

// A sprite at (100, 100) sized 40 by 20, with shifts 5, 0 and changes -10, 0, gives origin (85,
// 90) and size 30 by 20.
eng::Rect Animations::rectSize(const eng::Node* sprite, int leftShift, int bottomShift, int widthChange, int heightChange) {
    if (!sprite) return {};
    const eng::Vec2 p = sprite->position();
    const eng::Size s = sprite->contentSize();
    return {p.x - s.w * 0.5f + static_cast<float>(leftShift), p.y - s.h * 0.5f + static_cast<float>(bottomShift),
            s.w + static_cast<float>(widthChange), s.h + static_cast<float>(heightChange)};
}

void Animations::scaleUpDown2(eng::Node* node) {
    if (!node) return;
    node->run(eng::forever(eng::sequence(eng::scaleTo(1.2f, 0.3), eng::scaleTo(1.0f, 0.3))));
}
