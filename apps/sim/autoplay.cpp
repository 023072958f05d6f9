#include "autoplay.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "app/animals.h"
#include "engine/button_menu.h"
#include "engine/emitter.h"
#include "engine/picture.h"

namespace sim {

namespace {

constexpr eng::Rect kScreen{0, 0, 1096, 640};

const std::string& fileOf(const eng::Node& n) {
    static const std::string none;
    if (auto* p = dynamic_cast<const eng::Picture*>(&n)) return p->file();
    if (auto* b = dynamic_cast<const eng::Button*>(&n)) return b->file();
    return none;
}

// The node's outline in design space.
eng::Rect worldBox(const eng::Node& n) {
    const eng::Affine m = n.toWorld();
    const eng::Size s = n.contentSize();
    const eng::Vec2 c[4] = {m.apply({0, 0}), m.apply({s.w, 0}), m.apply({0, s.h}), m.apply({s.w, s.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return {x0, y0, x1 - x0, y1 - y0};
}

eng::Rect clip(eng::Rect a, eng::Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

eng::Vec2 centre(eng::Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

void visit(eng::Node& n, const std::function<void(eng::Node&)>& fn) {
    if (n.dying()) return;
    fn(n);
    for (const auto& c : n.children()) visit(*c, fn);
}

}  // namespace

int animalIndexNamed(const std::string& name) {
    for (int i = 1; i <= animals::kCount; ++i)
        if (animals::nameWord(i) == name) return i;
    return 0;
}

namespace {

// The first visible node showing `file` in the running scene.
eng::Node* findShown(eng::Engine& e, const std::string& file) {
    eng::Node* found = nullptr;
    if (eng::Scene* s = e.runningScene())
        visit(*s, [&](eng::Node& n) {
            if (!found && fileOf(n) == file && n.visibleInTree()) found = &n;
        });
    return found;
}

}  // namespace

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
    eng::Node* n = findShown(r_.engine(), file);
    if (!n) return false;
    const eng::Vec2 p = centre(clip(worldBox(*n), kScreen));
    r_.down(p);
    r_.frame();
    r_.up(p);
    return true;
}

// Picks the tool up, scrubs it over every picture of the animal until it flies off.
app::Expected<void> Autoplay::workTool(const std::string& file) {
    for (int attempt = 0; attempt < 40 && !r_.finished(); ++attempt) {
        eng::Node* tool = findShown(r_.engine(), file);
        if (!tool) return app::Error{"no tool " + file};
        const eng::Rect home = worldBox(*tool);
        if (home.x >= kScreen.w) return {};  // sent away: its work is done
        const eng::Vec2 grip = centre(clip(home, kScreen));
        r_.down(grip);
        r_.move(grip);
        r_.frame();
        const bool held = !(worldBox(*tool) == home);  // a held tool follows the finger
        if (!held) {
            r_.up(grip);
            r_.wait(0.25);
            continue;
        }
        // Zig-zag over each picture of the animal, its outline widened below and above,
        // where the grooming areas lie.
        std::vector<eng::Rect> parts;
        visit(*r_.engine().runningScene(), [&](eng::Node& n) {
            const std::string& f = fileOf(n);
            if (f.rfind("p1_chr_", 0) == 0 && n.parent() && dynamic_cast<eng::Layer*>(n.parent())) {
                eng::Rect b = worldBox(n);
                if (b.w < 1096 && b.h < 640) parts.push_back({b.x, b.y - 70, b.w, b.h + 170});
            }
        });
        for (const eng::Rect& part : parts) {
            const eng::Rect area = clip(part, {10, 10, 1076, 620});
            if (area.w <= 0 || area.h <= 0) continue;
            const int rows = std::max(2, static_cast<int>(area.h / 12));
            for (int row = 0; row <= rows && !r_.finished(); ++row) {
                const float y = area.y + area.h * static_cast<float>(row) / static_cast<float>(rows);
                for (int step = 0; step <= 12; ++step) {
                    const float t = static_cast<float>(step) / 12.0f;
                    const float x = row % 2 ? area.x + area.w * (1 - t) : area.x + area.w * t;
                    r_.move({x, y});
                    r_.frame();
                }
            }
        }
        r_.up(grip);
        r_.wait(1.2);
    }
    return app::Error{"the tool " + file + " was never finished"};
}

app::Expected<void> Autoplay::groom(const char* const tools[3], const std::string& stage) {
    r_.wait(0.6);
    for (int i = 0; i < 3; ++i) {
        if (auto worked = workTool(tools[i]); !worked) return worked;
    }
    const double until = r_.time() + 5;
    while (r_.time() < until && !findShown(r_.engine(), "c_btn_next.png")) r_.frame();
    r_.wait(0.1);
    if (!tapPicture("c_btn_next.png")) return app::Error{"no next button in " + stage};
    return {};
}

app::Expected<int> Autoplay::dressUp() {
    r_.wait(0.3);
    static const int kPrices[3] = {50, 200, 150};
    int spent = 0;
    bool bought = false;
    // Every category button on show: "p3_btn_1.png" … "p3_btn_4.png", the lion's own "p3_btn_5.png".
    for (int k = 1; k <= 5; ++k) {
        const std::string category = "p3_btn_" + std::to_string(k) + ".png";
        if (!tapPicture(category)) continue;
        r_.frame();
        const std::string item = "p3_btn_" + std::to_string(k) + "_";
        tapPicture(item + "1.png");
        r_.wait(0.5);
        if (bought) continue;
        // The cheapest locked item the balance covers, if any.
        int choice = 0;
        for (int i = 1; i <= 3; ++i) {
            const bool locked = findShown(r_.engine(), "c_coin_" + std::to_string(i) + ".png") != nullptr;
            if (locked && balance() >= kPrices[i - 1] && (!choice || kPrices[i - 1] < kPrices[choice - 1])) choice = i;
        }
        if (!choice) continue;
        const int before = balance();
        tapPicture(item + std::to_string(choice + 1) + ".png");
        r_.wait(1.1);
        tapPicture("c_coin_buy.png");
        r_.wait(0.7);
        spent += before - balance();
        bought = before != balance();
        tapPicture(item + std::to_string(choice + 1) + ".png");
        r_.wait(0.5);
    }
    r_.wait(0.2);
    if (!tapPicture("c_btn_next.png")) return app::Error{"the dress-up stage's next button never came"};
    r_.wait(4.5);
    if (!tapPicture("c_home.png")) return app::Error{"no home button on the completion overlay"};
    if (!waitForScene("Home", 3)) return app::Error{"the home menu never came back"};
    return spent;
}

app::Expected<GameSummary> Autoplay::playGame(int animalIndex) {
    GameSummary out;
    out.animal = animals::nameWord(animalIndex);
    const double start = r_.time();
    if (!waitForScene("Home", 10)) return app::Error{"the home menu never came"};
    r_.wait(2.6);  // the play button flies in
    if (!tapPicture("h_btn_play.png")) return app::Error{"no play button"};
    if (!waitForScene("Selection1", 5)) return app::Error{"the animal selection never came"};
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
    if (!waitForScene("Play1", 12)) return app::Error{"the salon stage never came"};
    const int beforeSalon = balance();
    static const char* const kSalon[3] = {"p1_btn_shave.png", "p1_btn_spray.png", "p1_btn_dryer.png"};
    if (auto groomed = groom(kSalon, "the salon"); !groomed) return groomed.error();
    out.salon = balance() - beforeSalon;
    if (!waitForScene("Play2", 5)) return app::Error{"the bath stage never came"};
    const int beforeBath = balance();
    static const char* const kBath[3] = {"p2_btn_soap.png", "p2_sower.png", "p1_btn_dryer.png"};
    if (auto groomed = groom(kBath, "the bath"); !groomed) return groomed.error();
    out.bath = balance() - beforeBath;
    if (!waitForScene("Play3", 5)) return app::Error{"the dress-up stage never came"};
    const auto spent = dressUp();
    if (!spent) return spent.error();
    out.spent = *spent;
    out.balance = balance();
    out.seconds = r_.time() - start;
    return out;
}

}  // namespace sim
