// The rewarded-video source: a full-screen card that plays a 5-second stand-in
// "video" with a skip button. Watched to the end it reports "video_watched"; skipped (the
// button or the back key) it reports "skipped". The result is handed over after the card has
// closed, so the game is back in the foreground when it gets it.
#pragma once

#include <functional>
#include <vector>

#include "engine/platform.h"
#include "panel.h"

namespace host {

class VideoCard : public eng::VideoSource, public Panel {
public:
    static constexpr double kLength = 5.0;
    static constexpr eng::Rect kSkipBox{836, 20, 240, 128};

    explicit VideoCard(Cover& cover) : Panel(cover) {}

    // A request while a video plays waits for that video's result.
    void play(std::function<void(const Result&)> done) override;

    void advance(double dt) override;
    void draw(PanelPainter& painter) const override;
    void back() override { finish("skipped"); }

private:
    int buttonAt(eng::Vec2 p) const override { return kSkipBox.contains(p) ? 0 : -1; }
    void pressButton(int) override { finish("skipped"); }
    void finish(const char* response);

    double elapsed_ = 0;
    std::vector<std::function<void(const Result&)>> waiting_;
};

}  // namespace host
