// The ad plug-in: house ads for our own games. A cached placement is loaded after
// a short delay on the frame clock; showing a loaded one puts a full-screen card over the
// game until its close button (large, there at once) or the back key closes it. A show of a
// placement with nothing loaded shows nothing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "panel.h"

namespace host {

struct HouseGame {
    const char* title;
    const char* tagline;
    eng::Color colour;
};

class HouseAds : public eng::AdPlugin, public Panel {
public:
    static constexpr eng::Rect kCloseBox{948, 492, 128, 128};

    HouseAds(Cover& cover, std::vector<HouseGame> games, double loadDelay);

    void init() override {}
    void cache(const std::string& placement) override;
    bool isLoaded(const std::string& placement) override;
    void show(const std::string& placement) override;
    // From now on the placement reports loaded / not loaded (scripts).
    void force(const std::string& placement, bool loaded);

    // The placement on the card, while it is up.
    const std::string& shownPlacement() const { return shown_; }

    void advance(double dt) override;
    void draw(PanelPainter& painter) const override;
    void back() override { close(); }

private:
    struct Placement {
        bool loaded = false;
        double loadingLeft = -1;  // seconds until loaded; negative: not loading
        enum class Forced { None, Loaded, Empty } forced = Forced::None;
    };

    int buttonAt(eng::Vec2 p) const override { return kCloseBox.contains(p) ? 0 : -1; }
    void pressButton(int) override { close(); }

    std::vector<HouseGame> games_;
    double loadDelay_;
    std::map<std::string, Placement> placements_;
    std::string shown_;
    size_t shows_ = 0;  // the card shows the games in turn
};

}  // namespace host
