// The stand-ins for the phone's platform services, drawn over the game: house ads
// (the ad plug-in), the rewarded-video card (the video source) and the parental gate before
// links open. While a panel is up the game is in the background and its input goes to the
// front-most panel.
#pragma once

#include <cstdint>

#include "house_ads.h"
#include "panel.h"
#include "parental_gate.h"
#include "video_card.h"
#include "engine/engine.h"

namespace host {

struct PanelSettings {
    double adLoadDelay = 1.0;  // seconds from a cache request to a loaded placement
    bool parentalGate = true;
    std::uint32_t gateSeed = 1;
};

class PlatformPanels {
public:
    // Links that pass the gate open through `opener`.
    PlatformPanels(eng::Platform& opener, const PanelSettings& settings);

    // Told when the first panel opens and when the last one closes.
    Cover& cover() { return cover_; }
    HouseAds& ads() { return ads_; }
    VideoCard& video() { return video_; }
    ParentalGate& gate() { return gate_; }
    bool up() const { return cover_.up(); }
    // A panel of the host's own (the grown-ups' corner), under the gate and over the others.
    void attach(Panel* corner) { corner_ = corner; }

    void advance(double dt);
    void draw(PanelPainter& painter) const;

    // The player's input, for the panels or else the game. A touch that began in the game
    // still ends there (a covered game ignores it); one that began on a panel never reaches
    // the game.
    void touchDown(eng::Engine& engine, eng::Vec2 p);
    void touchMove(eng::Engine& engine, eng::Vec2 p);
    void touchUp(eng::Engine& engine, eng::Vec2 p);
    void keyUp(eng::Engine& engine, int key);

private:
    Panel* frontMost();

    Cover cover_;
    HouseAds ads_;
    VideoCard video_;
    ParentalGate gate_;
    Panel* corner_ = nullptr;
    bool touchOnPanel_ = false;
};

}  // namespace host
