#include "gate_ring.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/exact_fit.h"
#include "panel_painter.h"

namespace host {

namespace {

// In design points: on the board's top right, clear of the sum and the answers.
constexpr eng::Vec2 kCentre{878, 512};
constexpr float kOuter = 38, kInner = 27;
constexpr SDL_Color kTrack{220, 214, 200, 255};
constexpr SDL_Color kTime{70, 130, 200, 255};

// Every picture of every ring gets a serial of its own: a painter tells them apart by it.
std::uint32_t nextSerial() {
    static std::uint32_t last = 0;
    return ++last;
}

}  // namespace

GateRing::~GateRing() {
    if (picture_) SDL_FreeSurface(picture_);
}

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

// Each window pixel whose centre lies between the two radii: the time's colour from the top,
// clockwise, over the part of the patience left, the track's elsewhere; clear outside.
void GateRing::makePicture(int viewW, int viewH) {
    const eng::sdl::ExactFit fit{static_cast<float>(viewW), static_cast<float>(viewH)};
    const eng::Vec2 topLeft = fit.toWindow({kCentre.x - kOuter, kCentre.y + kOuter});
    const eng::Vec2 bottomRight = fit.toWindow({kCentre.x + kOuter, kCentre.y - kOuter});
    const int x0 = static_cast<int>(std::floor(topLeft.x)), y0 = static_cast<int>(std::floor(topLeft.y));
    const int w = static_cast<int>(std::ceil(bottomRight.x)) - x0, h = static_cast<int>(std::ceil(bottomRight.y)) - y0;
    if (picture_ && (picture_->w != w || picture_->h != h)) SDL_FreeSurface(picture_), picture_ = nullptr;
    if (!picture_) picture_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_RGBA32);
    if (!picture_) return;
    pictureX_ = x0, pictureY_ = y0, viewW_ = viewW, viewH_ = viewH, pictureLeft_ = left();
    serial_ = nextSerial();
    const double timeTurn = 2 * M_PI * pictureLeft_;
    for (int y = 0; y < picture_->h; ++y)
        for (int x = 0; x < picture_->w; ++x) {
            const eng::Vec2 p = fit.toDesign({static_cast<float>(x0 + x) + 0.5f, static_cast<float>(y0 + y) + 0.5f});
            const double dx = p.x - kCentre.x, dy = p.y - kCentre.y, r = std::hypot(dx, dy);
            double a = std::atan2(dx, dy);
            if (a < 0) a += 2 * M_PI;
            const bool onRing = r >= kInner && r <= kOuter;
            const SDL_Color c = !onRing ? SDL_Color{0, 0, 0, 0} : (pictureLeft_ > 0 && a <= timeTurn) ? kTime : kTrack;
            static_cast<SDL_Color*>(picture_->pixels)[y * picture_->pitch / 4 + x] = c;
        }
}

void GateRing::paint(SDL_Renderer* renderer, PanelPainter& painter) {
    if (!up_) return;
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer, &view);
    if (!picture_ || view.w != viewW_ || view.h != viewH_ || left() != pictureLeft_) makePicture(view.w, view.h);
    if (!picture_) return;
    painter.picture(picture_, {pictureX_, pictureY_, pictureX_ + picture_->w, pictureY_ + picture_->h}, serial_);
}

}  // namespace host
