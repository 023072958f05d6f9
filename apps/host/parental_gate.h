// The way a link (or the grown-ups' corner) opens: a grown-up first answers a sum of two
// two-digit numbers on one of four large buttons. The right answer opens the link; a wrong
// one, the back key or 10 s without an answer close the panel and open nothing. Each asking
// has a new question. Switched off, links open at once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/platform.h"
#include "panel.h"

namespace host {

struct GateQuestion {
    int a = 0;
    int b = 0;
    std::array<int, 4> answers{};
    int right = 0;  // the index of a + b in `answers`
    friend bool operator==(const GateQuestion&, const GateQuestion&) = default;
};

class ParentalGate : public eng::Platform, public Panel {
public:
    static constexpr double kPatience = 10.0;

    // `opener` opens the links that pass; `seed` chooses the questions.
    ParentalGate(Cover& cover, eng::Platform& opener, std::uint32_t seed);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    // A link asked for while the panel is up is dropped: the first one waits for its answer.
    void openUrl(const std::string& url) override;
    // Asks the sum before something of the host's own: `passed` runs on the right answer;
    // `opens` finishes the line "The right answer opens …".
    void askFor(std::string opens, std::function<void()> passed);
    bool allDataIn() const override { return opener_.allDataIn(); }

    const GateQuestion& question() const { return question_; }
    static eng::Rect answerBox(int index);

    void advance(double dt) override;
    void draw(PanelPainter& painter) const override;
    void back() override { close(); }

private:
    int buttonAt(eng::Vec2 p) const override;
    void pressButton(int button) override;
    GateQuestion newQuestion();
    int pick(int below) { return static_cast<int>(random_() % static_cast<std::uint32_t>(below)); }

    eng::Platform& opener_;
    std::mt19937 random_;
    bool enabled_ = true;
    GateQuestion question_;
    std::string url_;
    std::string opens_ = "the store";
    std::function<void()> passed_;  // in place of opening `url_`
    double elapsed_ = 0;
};

}  // namespace host
