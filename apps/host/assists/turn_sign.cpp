#include "turn_sign.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace host {

namespace {

// A rectangle of `w` × `h` centred on (cx, cy), turned by `angle` radians, as two triangles.
void box(std::vector<SDL_Vertex>& v, float cx, float cy, float w, float h, float angle, SDL_Color c) {
    const float s = std::sin(angle), k = std::cos(angle);
    const std::array<SDL_FPoint, 4> corners{{{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}};
    std::array<SDL_FPoint, 4> p{};
    for (size_t i = 0; i < 4; ++i) p[i] = {cx + corners[i].x * k - corners[i].y * s, cy + corners[i].x * s + corners[i].y * k};
    for (const size_t i : {0u, 1u, 2u, 0u, 2u, 3u}) v.push_back({p[i], c, {0, 0}});
}

// From 0 to 1 and back, eased, over the cycle: a rest upright, the turn, a rest on its side.
double turnShare(double t) {
    const double u = std::fmod(t, TurnSign::kCycleSeconds) / TurnSign::kCycleSeconds;
    const auto ease = [](double x) { return 0.5 - 0.5 * std::cos(M_PI * std::clamp(x, 0.0, 1.0)); };
    if (u < 0.25) return 0;
    if (u < 0.5) return ease((u - 0.25) / 0.25);
    if (u < 0.85) return 1;
    return 1 - ease((u - 0.85) / 0.15);
}

}  // namespace

double TurnSign::turn() const { return 90 * turnShare(time_); }

void TurnSign::draw(SDL_Renderer* renderer) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 20, 24, 32, 215);
    SDL_RenderFillRect(renderer, nullptr);
    const float side = static_cast<float>(std::min(w, h));
    const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
    const float ph = side * 0.5f, pw = ph * 0.55f;
    const float angle = static_cast<float>(turn() * M_PI / 180);
    std::vector<SDL_Vertex> v;
    box(v, cx, cy, pw, ph, angle, {255, 255, 255, 240});                      // the body
    box(v, cx, cy, pw * 0.82f, ph * 0.74f, angle, {90, 170, 230, 255});       // its screen
    // The button below the screen, turning with it.
    const float off = ph * 0.43f;
    box(v, cx - off * std::sin(angle), cy + off * std::cos(angle), pw * 0.14f, pw * 0.14f, angle, {150, 160, 175, 255});
    SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

}  // namespace host
