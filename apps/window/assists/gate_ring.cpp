#include "gate_ring.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backends/sdl/exact_fit.h"

namespace window {

namespace {

// In design points: on the board's top right, clear of the sum and the answers.
constexpr eng::Vec2 kCentre{878, 512};
constexpr float kOuter = 38, kInner = 27;
constexpr int kSegments = 72;
constexpr SDL_Color kTrack{220, 214, 200, 255};
constexpr SDL_Color kTime{70, 130, 200, 255};

// The band between the two radii from the top, clockwise, over `turn` of a full circle.
void band(std::vector<SDL_Vertex>& v, const eng::sdl::ExactFit& fit, double turn, SDL_Color c) {
    const int segments = static_cast<int>(std::ceil(kSegments * turn));
    auto at = [&](double a, float r) {
        const eng::Vec2 p = fit.toWindow({kCentre.x + r * static_cast<float>(std::sin(a)), kCentre.y + r * static_cast<float>(std::cos(a))});
        return SDL_FPoint{p.x, p.y};
    };
    for (int i = 0; i < segments; ++i) {
        const double a0 = 2 * M_PI * turn * i / segments, a1 = 2 * M_PI * turn * (i + 1) / segments;
        const SDL_FPoint o0 = at(a0, kOuter), o1 = at(a1, kOuter), i0 = at(a0, kInner), i1 = at(a1, kInner);
        for (const SDL_FPoint& p : {o0, o1, i1, o0, i1, i0}) v.push_back({p, c, {0, 0}});
    }
}

}  // namespace

void GateRing::advance(bool gateUp, double dt) {
    if (!gateUp) {
        up_ = false;
        return;
    }
    // The gate's clock starts with the step that opened it.
    elapsed_ = up_ ? elapsed_ + dt : 0;
    up_ = true;
}

double GateRing::left() const { return up_ ? std::clamp(1 - elapsed_ / patience_, 0.0, 1.0) : 0; }

void GateRing::draw(SDL_Renderer* renderer) const {
    if (!up_) return;
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer, &view);
    const eng::sdl::ExactFit fit{static_cast<float>(view.w), static_cast<float>(view.h)};
    std::vector<SDL_Vertex> v;
    band(v, fit, 1.0, kTrack);
    if (left() > 0) band(v, fit, left(), kTime);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

}  // namespace window
