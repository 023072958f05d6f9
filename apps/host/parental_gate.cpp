/*
 * Puts a sum with four answers between a request and what it opens. openUrl() and askFor() differ
 * only in what they store for later: a link, or a callback that takes precedence over it. A right
 * answer carries the request out, while a wrong one, the back key or running out of time closes
 * the gate and does nothing.
 */
#include "parental_gate.h"

#include <algorithm>
#include <cmath>

#include "panel_painter.h"

namespace host {

namespace {

// Frame times add up with small rounding errors; this keeps them from delaying the closing by a
// frame.
constexpr double kTimeEpsilon = 1e-6;
constexpr eng::Rect kBoard{148, 60, 800, 520};
constexpr float kAnswerWidth = 170, kAnswerHeight = 150, kAnswerGap = 20, kAnswerBottom = 170;
// Wrong answers lie close to the right one, so a guess from the digits' look does not help.
constexpr std::array<int, 8> kNearMisses = {-11, -10, -9, -1, 1, 9, 10, 11};
constexpr eng::Color kBoardColour{250, 246, 236};
constexpr eng::Color kInk{50, 50, 70};
constexpr eng::Color kAnswerColour{70, 130, 200};

}  // namespace

ParentalGate::ParentalGate(Cover& cover, eng::Platform& opener, std::uint32_t seed)
    : Panel(cover), opener_(opener), random_(seed) {}

eng::Rect ParentalGate::answerBox(int index) {
    // The row is 4 × 170 + 3 × 20 = 740 points wide and centred, so it begins 370 left of the
    // middle, with 190 from one answer to the next.
    const float row = 4 * kAnswerWidth + 3 * kAnswerGap;
    const float x = eng::kDesignSize.w / 2 - row / 2 + static_cast<float>(index) * (kAnswerWidth + kAnswerGap);
    return {x, kAnswerBottom, kAnswerWidth, kAnswerHeight};
}

void ParentalGate::openUrl(const std::string& url) {
    if (!enabled_) return opener_.openUrl(url);
    // A request made while a question is up is dropped, not queued.
    if (isUp()) return;
    url_ = url;
    opens_ = "the store";
    // Closing unanswered leaves the callback of an earlier askFor() in place; it would run instead
    // of opening this link.
    passed_ = nullptr;
    question_ = newQuestion();
    elapsed_ = 0;
    open();
}

void ParentalGate::askFor(std::string opens, std::function<void()> passed) {
    // With the gate off the callback runs before this returns, so it must not be empty.
    if (!enabled_) return passed();
    if (isUp()) return;
    url_.clear();
    opens_ = std::move(opens);
    passed_ = std::move(passed);
    question_ = newQuestion();
    elapsed_ = 0;
    open();
}

GateQuestion ParentalGate::newQuestion() {
    GateQuestion q;
    do {
        q.a = 10 + pick(90);
        q.b = 10 + pick(90);
    } while (q.a == question_.a && q.b == question_.b);
    std::array<int, 8> misses = kNearMisses;
    // Three steps of a shuffle put three different misses in front. This relies on pick(n) staying
    // below n.
    for (int i = 0; i < 3; ++i) std::swap(misses[static_cast<size_t>(i)], misses[static_cast<size_t>(i + pick(8 - i))]);
    q.right = pick(4);
    // For 47 + 36 with the right place 2 and misses -10, 1 and 11, the answers are 73, 84, 83 and
    // 94. No miss is zero, so exactly one answer is right.
    for (int i = 0, miss = 0; i < 4; ++i)
        q.answers[static_cast<size_t>(i)] = q.a + q.b + (i == q.right ? 0 : misses[static_cast<size_t>(miss++)]);
    return q;
}

int ParentalGate::buttonAt(eng::Vec2 p) const {
    for (int i = 0; i < 4; ++i)
        if (answerBox(i).contains(p)) return i;
    return -1;
}

void ParentalGate::pressButton(int button) {
    const bool right = button == question_.right;
    // Closed before acting, so the game is uncovered first and the callback can open the gate
    // again.
    close();
    if (!right) return;
    // Moved out first, because the callback may call askFor() and replace passed_ while it runs.
    if (auto passed = std::move(passed_)) passed();
    else opener_.openUrl(url_);
}

void ParentalGate::advance(double dt) {
    if (!isUp()) return;
    elapsed_ += dt;
    if (elapsed_ + kTimeEpsilon >= kPatience) close();
}

void ParentalGate::draw(PanelPainter& painter) const {
    if (!isUp()) return;
    painter.fillAll(eng::kBlack, 170);
    painter.fill(kBoard, kBoardColour);
    painter.text("Ask a grown-up", {548, 530}, 40, kInk);
    painter.text("What is " + std::to_string(question_.a) + " + " + std::to_string(question_.b) + "?", {548, 430}, 60,
                 kInk);
    for (int i = 0; i < 4; ++i) {
        const eng::Rect box = answerBox(i);
        painter.fill(box, kAnswerColour, pressed() == i ? 170 : 255);
        painter.text(std::to_string(question_.answers[static_cast<size_t>(i)]), {box.x + box.w / 2, box.y + box.h / 2},
                     56, eng::kWhite);
    }
    // Rounds up, so the last second still reads 1; taking off the epsilon keeps a remainder just
    // above 3 from showing as 4.
    const int left = std::max(0, static_cast<int>(std::ceil(kPatience - elapsed_ - kTimeEpsilon)));
    painter.text("The right answer opens " + opens_ + ". Closes in " + std::to_string(left) + " s", {548, 110}, 24, kInk);
}

}  // namespace host
