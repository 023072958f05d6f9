/*
 * Darkens the current viewport while the game is paused and puts a round play button in its
 * middle. The shapes share one vertex list sent in a single call, so the order they are pushed is
 * the order they are painted.
 */
#include "pause_cover.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace host {

namespace {

constexpr int kSegments = 64;

// A filled disc as a fan of triangles.
void disc(std::vector<SDL_Vertex>& v, float cx, float cy, float rx, float ry, SDL_Color c) {
    // Each slice brings its own three vertices, because the geometry call is given no index list.
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * static_cast<float>(M_PI) * static_cast<float>(i) / kSegments;
        const float a1 = 2 * static_cast<float>(M_PI) * static_cast<float>(i + 1) / kSegments;
        v.push_back({{cx, cy}, c, {0, 0}});
        v.push_back({{cx + rx * std::cos(a0), cy + ry * std::sin(a0)}, c, {0, 0}});
        v.push_back({{cx + rx * std::cos(a1), cy + ry * std::sin(a1)}, c, {0, 0}});
    }
}

}  // namespace

void PauseCover::draw(SDL_Renderer* renderer) const {
    if (!paused_) return;
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer, &view);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 150);
    // A null rectangle fills the whole viewport.
    SDL_RenderFillRect(renderer, nullptr);
    // A round button of a quarter of the height with a play triangle, in design proportions.
    const float sx = static_cast<float>(view.w) / 1096.0f, sy = static_cast<float>(view.h) / 640.0f;
    const float cx = static_cast<float>(view.w) / 2, cy = static_cast<float>(view.h) / 2;
    const float r = 110;
    std::vector<SDL_Vertex> v;
    disc(v, cx, cy, r * sx, r * sy, {255, 255, 255, 230});
    // Ten design units smaller than the white disc below it, which leaves a white rim of that
    // width.
    disc(v, cx, cy, (r - 10) * sx, (r - 10) * sy, {60, 170, 90, 240});
    const SDL_Color white{255, 255, 255, 255};
    // The triangle points right, from 32 units left of the centre to 52 right of it.
    v.push_back({{cx - 32 * sx, cy - 50 * sy}, white, {0, 0}});
    v.push_back({{cx - 32 * sx, cy + 50 * sy}, white, {0, 0}});
    v.push_back({{cx + 52 * sx, cy}, white, {0, 0}});
    SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

}  // namespace host
