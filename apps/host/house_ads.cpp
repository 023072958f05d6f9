/*
 * Keeps a loading state for each ad placement and shows one full-screen card at a time. cache()
 * starts a countdown, advance() runs it down frame by frame, and show() uses up the loaded ad, so
 * the placement must be cached again before its next show. A forced state overrides what
 * isLoaded() reports, and show() obeys it too.
 */
#include "house_ads.h"

#include <algorithm>

#include "panel_painter.h"

namespace host {

namespace {

// Seconds are counted in frames of 1/60 s; this absorbs their rounding.
constexpr double kTimeEpsilon = 1e-6;

// Halfway to white in each channel: 70 becomes 70 + 185 / 2 = 162, and 255 stays as it is.
eng::Color lighter(eng::Color c) {
    auto up = [](std::uint8_t v) { return static_cast<std::uint8_t>(v + (255 - v) / 2); };
    return {up(c.r), up(c.g), up(c.b)};
}

}  // namespace

HouseAds::HouseAds(Cover& cover, std::vector<HouseGame> games, double loadDelay)
    : Panel(cover), games_(std::move(games)), loadDelay_(std::max(0.0, loadDelay)) {}

void HouseAds::cache(const std::string& placement) {
    Placement& p = placements_[placement];
    // A repeated call neither restarts a running countdown nor reloads a ready ad.
    if (p.loaded || p.loadingLeft >= 0) return;
    p.loadingLeft = loadDelay_;
    // With no delay the ad is ready before this call returns, without waiting for a frame.
    if (p.loadingLeft <= kTimeEpsilon) {
        p.loaded = true;
        p.loadingLeft = -1;
    }
}

bool HouseAds::isLoaded(const std::string& placement) {
    const Placement& p = placements_[placement];
    if (p.forced != Placement::Forced::None) return p.forced == Placement::Forced::Loaded;
    return p.loaded;
}

void HouseAds::show(const std::string& placement) {
    if (isUp() || !isLoaded(placement)) return;
    // Only the real state is used up; a placement forced to loaded can be shown again at once.
    placements_[placement].loaded = false;
    shown_ = placement;
    ++shows_;
    open();
}

void HouseAds::force(const std::string& placement, bool loaded) {
    placements_[placement].forced = loaded ? Placement::Forced::Loaded : Placement::Forced::Empty;
}

void HouseAds::advance(double dt) {
    // Runs while the card is closed or up, so other placements go on loading behind it.
    for (auto& [name, p] : placements_) {
        if (p.loadingLeft < 0) continue;
        p.loadingLeft -= dt;
        if (p.loadingLeft > kTimeEpsilon) continue;
        p.loaded = true;
        p.loadingLeft = -1;
    }
}

void HouseAds::draw(PanelPainter& painter) const {
    if (!isUp()) return;
    // show() has already counted this card, hence the - 1: with 3 games the fourth show gives 3 %
    // 3 = 0, the first game again. The check for an empty list also keeps the remainder from
    // dividing by zero.
    const HouseGame game = games_.empty() ? HouseGame{"Furbish", "", {70, 110, 200}} : games_[(shows_ - 1) % games_.size()];
    const eng::Color ink = eng::kWhite;
    painter.fillAll(game.colour);
    painter.fill({40, 560, 84, 44}, eng::kBlack, 90);
    painter.text("Ad", {82, 582}, 26, ink);

    // The game's icon: its initial on a lighter tile with a shadow.
    painter.fill({152, 188, 260, 260}, eng::kBlack, 70);
    painter.fill({140, 200, 260, 260}, lighter(game.colour));
    painter.text(std::string(1, game.title[0]), {270, 330}, 170, game.colour);

    painter.text(game.title, {740, 380}, 64, ink);
    painter.text(game.tagline, {740, 300}, 30, ink);
    painter.text("A new game from the makers of Furbish", {740, 230}, 22, lighter(game.colour));

    const bool down = pressed() == 0;
    painter.fill(kCloseBox, eng::kBlack, down ? 160 : 110);
    painter.text("\u00d7", {kCloseBox.x + kCloseBox.w / 2, kCloseBox.y + kCloseBox.h / 2 + 6}, 120, ink);
}

}  // namespace host
