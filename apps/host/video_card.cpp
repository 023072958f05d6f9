/*
 * Runs one card at a time for any number of requests, all of which get the same result when it
 * ends. Time gathered in `advance` drives the picture, the countdown and the ending. Running out
 * of time and skipping both end in `finish`, which closes the card before it calls anyone back.
 */
#include "video_card.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "panel_painter.h"

namespace host {

namespace {

constexpr double kTimeEpsilon = 1e-6;
constexpr eng::Rect kScreen{228, 170, 640, 360};
constexpr eng::Rect kProgress{228, 130, 640, 16};
constexpr eng::Color kNight{18, 22, 40};
constexpr eng::Color kSky{110, 180, 235};
constexpr eng::Color kGrass{90, 170, 80};
constexpr eng::Color kSun{250, 210, 70};
constexpr eng::Color kBall{235, 90, 80};

}  // namespace

// A request made while the card is up only joins the list; the clock is not restarted.
void VideoCard::play(std::function<void(const Result&)> done) {
    if (done) waiting_.push_back(std::move(done));
    if (isUp()) return;
    elapsed_ = 0;
    open();
}

void VideoCard::advance(double dt) {
    if (!isUp()) return;
    elapsed_ += dt;
    // Many small steps can add up to slightly less than 5; the tolerance keeps that from costing
    // another frame.
    if (elapsed_ + kTimeEpsilon >= kLength) finish("video_watched");
}

void VideoCard::finish(const char* response) {
    if (!isUp()) return;
    close();
    const Result result{{"test_response", response}};
    // The list is emptied before the calls, so a callback may call `play` again: its request
    // starts a new card instead of changing the list being walked.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) done(result);
}

void VideoCard::draw(PanelPainter& painter) const {
    if (!isUp()) return;
    const double t = std::clamp(elapsed_ / kLength, 0.0, 1.0);
    painter.fillAll(kNight);

    // The "video": a ball bouncing over a meadow under the sun, on the card's clock.
    painter.fill(kScreen, kSky);
    painter.fill({kScreen.x, kScreen.y, kScreen.w, 90}, kGrass);
    painter.fill({kScreen.x + kScreen.w - 130, kScreen.y + kScreen.h - 110, 80, 80}, kSun);
    const float bounce = static_cast<float>(std::abs(std::sin(elapsed_ * 3.0)));
    const float x = kScreen.x + 20 + static_cast<float>(t) * (kScreen.w - 100);
    painter.fill({x, kScreen.y + 90 + bounce * 170, 60, 60}, kBall);

    painter.fill(kProgress, {60, 64, 90});
    painter.fill({kProgress.x, kProgress.y, kProgress.w * static_cast<float>(t), kProgress.h}, kSun);
    // Rounded up, so 5 shows at the start, 4 from one second in, and 0 only at the end.
    const int left = std::max(0, static_cast<int>(std::ceil(kLength - elapsed_ - kTimeEpsilon)));
    painter.text("Watch to the end for 100 coins: " + std::to_string(left) + " s", {548, 585}, 34, eng::kWhite);

    painter.fill(kSkipBox, {90, 96, 130}, pressed() == 0 ? 160 : 255);
    painter.text("Skip", {kSkipBox.x + kSkipBox.w / 2, kSkipBox.y + kSkipBox.h / 2}, 48, eng::kWhite);
}

}  // namespace host
