/*
 * Stands between the player and the engine: input goes to the front-most panel that is up, or to
 * the engine when there is none. A flag set at each press ties the rest of that touch to the side
 * where it began. Drawing runs from back to front and the search for the front panel runs the
 * other way, so the two orders must stay mirrored.
 */
#include "platform_panels.h"

#include "panel_painter.h"
#include "engine/input.h"

namespace host {

namespace {

// Our own games, shown on the house ads in turn.
const std::vector<HouseGame> kHouseGames = {
    {"Puppy Spa", "Bubbles, brushes and a very happy puppy", {60, 140, 210}},
    {"Kitten Cafe", "Bake treats for hungry kittens", {214, 96, 140}},
    {"Pony Parade", "Braid manes and win rosettes", {120, 90, 200}},
    {"Bunny Bakery", "Carrot cakes for every bunny", {230, 130, 50}},
};

}  // namespace

PlatformPanels::PlatformPanels(eng::Platform& opener, const PanelSettings& settings)
    : ads_(cover_, kHouseGames, settings.adLoadDelay), video_(cover_), gate_(cover_, opener, settings.gateSeed) {
    gate_.setEnabled(settings.parentalGate);
}

void PlatformPanels::advance(double dt) {
    ads_.advance(dt);
    video_.advance(dt);
    gate_.advance(dt);
    if (corner_) corner_->advance(dt);
}

void PlatformPanels::draw(PanelPainter& painter) const {
    if (!up()) return;
    painter.begin();
    ads_.draw(painter);
    video_.draw(painter);
    if (corner_) corner_->draw(painter);
    gate_.draw(painter);
}

Panel* PlatformPanels::frontMost() {
    for (Panel* p : {static_cast<Panel*>(&gate_), corner_, static_cast<Panel*>(&video_), static_cast<Panel*>(&ads_)})
        if (p && p->isUp()) return p;
    return nullptr;
}

void PlatformPanels::touchDown(eng::Engine& engine, eng::Vec2 p) {
    Panel* panel = frontMost();
    touchOnPanel_ = panel != nullptr;
    if (panel) return panel->touchDown(p);
    engine.touchDown(p);
}

// A panel can open in the middle of a game touch; its moves then stop here, while `touchUp` still
// gives the engine the release.
void PlatformPanels::touchMove(eng::Engine& engine, eng::Vec2 p) {
    if (touchOnPanel_ || up()) return;
    engine.touchMove(p);
}

void PlatformPanels::touchUp(eng::Engine& engine, eng::Vec2 p) {
    if (!touchOnPanel_) return engine.touchUp(p);
    touchOnPanel_ = false;
    // The panel pressed may have closed by itself since; the release then goes to whichever panel
    // is in front now, or nowhere.
    if (Panel* panel = frontMost()) panel->touchUp(p);
}

void PlatformPanels::keyUp(eng::Engine& engine, int key) {
    Panel* panel = frontMost();
    if (!panel) return engine.keyUp(key);
    if (key == eng::kKeyBack) panel->back();
}

}  // namespace host
