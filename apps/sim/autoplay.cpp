#include "autoplay.h"

#include <vector>

#include "app/animals.h"
#include "engine/scene_query.h"
#include "next_move.h"

namespace sim {

using assist::findShown;
using catalogue::SceneId;

int GameSummary::earnedIn(std::string_view stage) const {
    for (const StageCoins& e : earned)
        if (e.stage == stage) return e.coins;
    return 0;
}

int GameSummary::earnedInAll() const {
    int all = 0;
    for (const StageCoins& e : earned) all += e.coins;
    return all;
}

int animalIndexNamed(const std::string& name) {
    for (int i = 1; i <= animals::kCount; ++i)
        if (animals::nameWord(i) == name) return i;
    return 0;
}

int Autoplay::balance() { return r_.store().getInt("coin", 0); }

bool Autoplay::waitForScene(const std::string& name, double maxSeconds) {
    const double until = r_.time() + maxSeconds;
    while (r_.time() < until && !r_.finished()) {
        eng::Scene* s = r_.engine().runningScene();
        if (s && s->name() == name && !r_.engine().fading()) return true;
        r_.frame();
    }
    return false;
}

bool Autoplay::tapPicture(const std::string& file) {
    const eng::Node* n = findShown(r_.engine(), file);
    if (!n) return false;
    tapAt(assist::touchPoint(*n));
    return true;
}

void Autoplay::tapAt(eng::Vec2 p) {
    r_.down(p);
    r_.frame();
    r_.up(p);
}

// Picks the tool up and scrubs it over the animal; a tool that does not follow the finger is
// let go and tried again later.
void Autoplay::stroke(const assist::Move& move) {
    const eng::Node* tool = findShown(r_.engine(), move.target);
    const eng::Rect home = eng::worldBox(*tool);
    r_.down(move.press);
    r_.move(move.press);
    r_.frame();
    const bool held = !(eng::worldBox(*tool) == home);  // a held tool follows the finger
    if (!held) {
        r_.up(move.press);
        r_.wait(0.25);
        return;
    }
    // Planned again once the tool is in the hand, from the animal as it is now.
    for (const eng::Vec2& p : assist::strokeOverAnimal(*r_.engine().runningScene())) {
        if (r_.finished()) break;
        r_.move(p);
        r_.frame();
    }
    r_.up(move.press);
    r_.wait(1.2);
}

// Works each tool until it flies off, then takes the next button.
app::Expected<void> Autoplay::groom(const catalogue::Stage& stage) {
    r_.wait(0.6);
    std::string tool;
    int attempts = 0;
    for (assist::Move m = assist::nextMove(r_.engine()); m.kind == assist::Move::Kind::Stroke && !r_.finished();
         m = assist::nextMove(r_.engine())) {
        if (m.target != tool) tool = m.target, attempts = 0;
        if (++attempts > kMostAttempts) return app::Error{"the tool " + tool + " was never finished"};
        stroke(m);
    }
    const double until = r_.time() + 5;
    const std::string finish(stage.finish);
    while (r_.time() < until && !findShown(r_.engine(), finish)) r_.frame();
    r_.wait(0.1);
    if (!tapPicture(finish)) return app::Error{"no next button in the " + std::string(stage.word)};
    return {};
}

// Buys the cheapest locked item of the open category (thumbnails `item` + n + ".png") that the
// balance covers, and wears it; false when nothing was bought.
bool Autoplay::buyCheapest(const std::string& item, GameSummary& out) {
    static const int kPrices[3] = {50, 200, 150};
    int choice = 0;
    for (int i = 1; i <= 3; ++i) {
        const bool locked = findShown(r_.engine(), "c_coin_" + std::to_string(i) + ".png") != nullptr;
        if (locked && balance() >= kPrices[i - 1] && (!choice || kPrices[i - 1] < kPrices[choice - 1])) choice = i;
    }
    if (!choice) return false;
    const int before = balance();
    tapPicture(item + std::to_string(choice + 1) + ".png");
    r_.wait(1.1);
    tapPicture("c_coin_buy.png");
    r_.wait(0.7);
    out.spent += before - balance();
    const bool bought = before != balance();
    tapPicture(item + std::to_string(choice + 1) + ".png");
    r_.wait(0.5);
    return bought;
}

app::Expected<void> Autoplay::dressUp(const catalogue::Stage& stage, GameSummary& out) {
    const std::string finish(stage.finish);
    r_.wait(0.3);
    bool bought = false;
    int moves = 0;
    // Every category on show, each dressed in its free first item; on the way, the cheapest
    // locked item the balance covers is bought once and worn.
    for (assist::Move m = assist::nextMove(r_.engine()); m.kind == assist::Move::Kind::Tap && m.target != finish;
         m = assist::nextMove(r_.engine())) {
        if (++moves > kMostAttempts || r_.finished()) break;
        tapAt(m.press);
        if (m.items.empty()) {  // a category opened: its thumbnails come
            r_.frame();
            continue;
        }
        r_.wait(0.5);
        if (!bought) bought = buyCheapest(m.items, out);
    }
    r_.wait(0.2);
    if (!tapPicture(finish)) return app::Error{"the " + std::string(stage.word) + " stage's next button never came"};
    r_.wait(4.5);
    if (!tapPicture("c_home.png")) return app::Error{"no home button on the completion overlay"};
    if (!waitForScene(catalogue::nameOf(SceneId::Home), 3)) return app::Error{"the home menu never came back"};
    return {};
}

// Waits for the stage (longer for the first, after the loading scene), then plays it.
app::Expected<void> Autoplay::playStage(const catalogue::Entry& entry, GameSummary& out) {
    const catalogue::Stage& stage = *entry.stage;
    const double longest = entry.id == catalogue::firstStage() ? 12 : 5;
    if (!waitForScene(entry.name, longest)) return app::Error{"the " + std::string(stage.word) + " stage never came"};
    if (stage.play == catalogue::Play::DressUp) return dressUp(stage, out);
    const int before = balance();
    if (auto groomed = groom(stage); !groomed) return groomed.error();
    out.earned.push_back({std::string(stage.word), balance() - before});
    return {};
}

app::Expected<GameSummary> Autoplay::playGame(int animalIndex) {
    GameSummary out;
    out.animal = animals::nameWord(animalIndex);
    const double start = r_.time();
    if (!waitForScene(catalogue::nameOf(SceneId::Home), 10)) return app::Error{"the home menu never came"};
    r_.wait(2.6);  // the play button flies in
    if (!tapPicture("h_btn_play.png")) return app::Error{"no play button"};
    if (!waitForScene(catalogue::nameOf(SceneId::Selection), 5)) return app::Error{"the animal selection never came"};
    // A point of the animal's resting outline that no earlier animal's outline covers.
    std::vector<eng::Rect> boxes;
    for (int i = 1; i <= animals::kCount; ++i) {
        eng::Node* n = findShown(r_.engine(), "s1_chr_" + std::to_string(i) + ".png");
        if (!n) return app::Error{"no animal " + std::to_string(i) + " to choose"};
        boxes.push_back(n->boundingBox());
    }
    const eng::Rect mine = boxes[static_cast<size_t>(animalIndex - 1)];
    bool tapped = false;
    for (int gy = 1; gy < 10 && !tapped; ++gy)
        for (int gx = 1; gx < 10 && !tapped; ++gx) {
            const eng::Vec2 p{mine.x + mine.w * static_cast<float>(gx) / 10, mine.y + mine.h * static_cast<float>(gy) / 10};
            bool covered = false;
            for (int j = 0; j < animalIndex - 1; ++j) covered = covered || boxes[static_cast<size_t>(j)].contains(p);
            if (covered) continue;
            r_.down(p);
            r_.up(p);
            tapped = true;
        }
    if (!tapped) return app::Error{"the animal cannot be touched"};
    for (const catalogue::Entry& entry : catalogue::entries())
        if (entry.stage)
            if (auto played = playStage(entry, out); !played) return played.error();
    out.balance = balance();
    out.seconds = r_.time() - start;
    return out;
}

}  // namespace sim
