/*
 * Works out the next move afresh from the running scene's tree, keeping no state between calls.
 * nextMove chooses the rules by the scene's name and its kind of play; those rules look for shown
 * pictures in a fixed order and turn the first that fits into a press point, with a zig-zag path
 * added for a grooming tool. When nothing fits, the default Move goes back, whose kind is Wait.
 */
#include "next_move.h"

#include <algorithm>
#include <array>

#include "app/scene_catalogue.h"
#include "engine/scene_query.h"
#include "stages/dressup/dressup_tables.h"

namespace assist {

namespace {

constexpr eng::Rect kScreen{0, 0, eng::kDesignSize.w, eng::kDesignSize.h};

// A popup of the dress-up stage and the button that closes it.
struct Popup {
    const char* picture;
    const char* close;
};
constexpr std::array<Popup, 2> kDressUpPopups = {{
    {"c_coin_bg.png", "c_coin_cancel.png"},
    {"c_store_bg.png", "c_btn_store_3.png"},
}};

// Category buttons are "p3_btn_" + number + ".png" for these numbers, tapped in this order.
constexpr int kFirstCategoryNumber = 1;
constexpr int kLastCategoryNumber = 5;

// Rectangles that do not overlap give a zero or negative width or height; strokeOverAnimal skips
// such areas.
eng::Rect clip(eng::Rect a, eng::Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

eng::Vec2 centre(eng::Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

Move tap(const eng::Node& node, const std::string& file) {
    return {.kind = Move::Kind::Tap, .target = file, .press = touchPoint(node), .path = {}};
}

// Takes the first tool in the stage's order that is shown and has not left the screen; the finish
// button is looked for only when no such tool remains.
Move groomingMove(eng::Engine& engine, const catalogue::Stage& stage) {
    for (const char* file : stage.tools) {
        const eng::Node* tool = findShown(engine, file);
        if (!tool || sentAway(*tool)) continue;
        return {.kind = Move::Kind::Stroke, .target = file, .press = touchPoint(*tool),
                .path = strokeOverAnimal(*engine.runningScene())};
    }
    const std::string finish(stage.finish);
    if (const eng::Node* next = findShown(engine, finish)) return tap(*next, finish);
    return {};
}

// The worn-picture part of the category whose button has this number, e.g. "_cap_".
std::string_view wornPartOf(int number) {
    if (number == dressup::kLionBell.fileNumber) return dressup::kLionBell.worn;
    for (const dressup::Category& c : dressup::kCatalogue)
        if (c.fileNumber == number) return c.worn;
    return {};
}

// Whether the animal wears (or is about to wear) an item of the category.
bool wearing(eng::Scene& scene, std::string_view worn) {
    bool found = false;
    eng::visit(scene, [&](eng::Node& n) {
        const std::string* f = eng::shownFile(n);
        found = found || (f && f->starts_with("p1_chr_") && f->find(worn) != std::string::npos && n.visibleInTree());
    });
    return found;
}

// The order matters: an open popup is closed first, then a shown finish button wins over more
// dressing, and only then are the categories tried by number.
Move dressUpMove(eng::Engine& engine, const catalogue::Stage& stage) {
    for (const Popup& popup : kDressUpPopups)
        if (findShown(engine, popup.picture))
            if (const eng::Node* close = findShown(engine, popup.close)) return tap(*close, popup.close);
    const std::string finish(stage.finish);
    if (const eng::Node* next = findShown(engine, finish)) return tap(*next, finish);
    for (int number = kFirstCategoryNumber; number <= kLastCategoryNumber; ++number) {
        const std::string category = "p3_btn_" + std::to_string(number);
        const eng::Node* button = findShown(engine, category + ".png");
        if (!button || wearing(*engine.runningScene(), wornPartOf(number))) continue;
        const std::string items = category + "_";
        // A shown first thumbnail means the category is already open, so the item is tapped,
        // otherwise its button: for number 2, "p3_btn_2_1.png" if shown, else "p3_btn_2.png".
        if (const eng::Node* item = findShown(engine, items + "1.png")) {
            Move m = tap(*item, items + "1.png");
            m.items = items;
            return m;
        }
        return tap(*button, category + ".png");
    }
    return {};
}

}  // namespace

eng::Node* findShown(eng::Engine& engine, const std::string& file) {
    eng::Scene* s = engine.runningScene();
    return s ? eng::findShown(*s, file) : nullptr;
}

// Clipping comes before the centre, so a node partly off the screen is still pressed on its
// visible part: a box from x = -40 to 60 is touched at x = 30, not 10.
eng::Vec2 touchPoint(const eng::Node& node) { return centre(clip(eng::worldBox(node), kScreen)); }

bool sentAway(const eng::Node& node) { return eng::worldBox(node).x >= kScreen.w; }

std::vector<eng::Vec2> strokeOverAnimal(eng::Scene& scene) {
    std::vector<eng::Rect> parts;
    eng::visit(scene, [&](eng::Node& n) {
        const std::string* f = eng::shownFile(n);
        // Only pictures directly under a layer count; those nested in another picture add no area
        // of their own.
        if (f && f->starts_with("p1_chr_") && n.parent() && dynamic_cast<eng::Layer*>(n.parent())) {
            eng::Rect b = eng::worldBox(n);
            // Boxes as wide or as high as the screen are left out. The rest grow by 70 below and
            // 100 above, which makes the 170 in the height.
            if (b.w < kScreen.w && b.h < kScreen.h) parts.push_back({b.x, b.y - 70, b.w, b.h + 170});
        }
    });
    std::vector<eng::Vec2> path;
    for (const eng::Rect& part : parts) {
        const eng::Rect area = clip(part, {10, 10, kScreen.w - 20, kScreen.h - 20});
        if (area.w <= 0 || area.h <= 0) continue;
        // Rows lie about 12 points apart: a height of 300 gives 25 rows, so 26 lines of 13 points,
        // 338 in all. The minimum of 2 keeps a low area from dividing by zero.
        const int rows = std::max(2, static_cast<int>(area.h / 12));
        for (int row = 0; row <= rows; ++row) {
            const float y = area.y + area.h * static_cast<float>(row) / static_cast<float>(rows);
            for (int step = 0; step <= 12; ++step) {
                const float t = static_cast<float>(step) / 12.0f;
                // Odd rows run right to left, so each line starts on the side where the last one
                // ended.
                const float x = row % 2 ? area.x + area.w * (1 - t) : area.x + area.w * t;
                path.push_back({x, y});
            }
        }
    }
    return path;
}

Move nextMove(eng::Engine& engine) {
    eng::Scene* scene = engine.runningScene();
    if (!scene || engine.fading()) return {};
    const catalogue::Stage* stage = catalogue::stageNamed(scene->name());
    if (!stage) return {};
    return stage->play == catalogue::Play::Grooming ? groomingMove(engine, *stage) : dressUpMove(engine, *stage);
}

}  // namespace assist
