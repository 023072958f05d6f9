// What a child sees: the pack's pictures, placed where the running game places them, must not
// fight the layout. Each check reads the pictures' visible pixels (alpha above a threshold)
// and looks for one kind of misfit: items under the coin counter's plate, tools under it,
// icons spilling over their frames, worn items off the animal or across each other, animals
// of the selection reaching into one another's touch areas, pictures over the logo's letters.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/button_menu.h"
#include "engine/picture.h"
#include "app/animals.h"
#include "runner.h"
#include "stages/bath/bath_tool.h"
#include "stages/dressup/dressup_tables.h"

namespace {

constexpr int kVisible = 128;  // alpha from which a pixel counts as seen
constexpr int kLetter = 230;   // the logo's letters are opaque; its backing plate is not

// The alpha (and colour) of one pack picture, loaded once.
struct Mask {
    int w = 0, h = 0;
    std::vector<std::uint32_t> argb;  // premultiplied, row 0 at the top
    int alpha(int u, int v) const {
        if (u < 0 || v < 0 || u >= w || v >= h) return 0;
        return static_cast<int>(argb[static_cast<size_t>(v * w + u)] >> 24);
    }
};

const Mask& maskOf(const std::string& file) {
    static std::map<std::string, Mask> cache;
    auto [it, fresh] = cache.try_emplace(file);
    if (!fresh) return it->second;
    cairo_surface_t* s = cairo_image_surface_create_from_png((std::string(FURBISH_ASSET_DIR) + "/" + file).c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << file;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        Mask& m = it->second;
        m.w = cairo_image_surface_get_width(s);
        m.h = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        m.argb.resize(static_cast<size_t>(m.w * m.h));
        for (int v = 0; v < m.h; ++v) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + v * stride);
            std::copy(row, row + m.w, m.argb.begin() + v * m.w);
        }
    }
    cairo_surface_destroy(s);
    return it->second;
}

// A picture as the game shows it: its file and the transform from its own points to design
// space. Row 0 of the file is at the top of the picture (local y = height).
struct Shown {
    std::string file;
    eng::Affine toWorld;

    const Mask& mask() const { return maskOf(file); }
    int alphaAt(eng::Vec2 p) const {
        const eng::Vec2 l = toWorld.inverse().apply(p);
        const Mask& m = mask();
        return m.alpha(static_cast<int>(std::floor(l.x)), static_cast<int>(std::floor(m.h - l.y)));
    }
    bool seenAt(eng::Vec2 p) const { return alphaAt(p) >= kVisible; }
    eng::Rect box() const {
        const Mask& m = mask();
        const eng::Vec2 c[4] = {toWorld.apply({0, 0}), toWorld.apply({static_cast<float>(m.w), 0}),
                                toWorld.apply({0, static_cast<float>(m.h)}),
                                toWorld.apply({static_cast<float>(m.w), static_cast<float>(m.h)})};
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (const auto& q : c) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        return {x0, y0, x1 - x0, y1 - y0};
    }
    Shown movedBy(eng::Vec2 d) const {
        Shown s = *this;
        s.toWorld.tx += d.x;
        s.toWorld.ty += d.y;
        return s;
    }
};

Shown placedAt(const std::string& file, eng::Vec2 centre) {
    const Mask& m = maskOf(file);
    return {file, {1, 0, 0, 1, centre.x - m.w / 2.0f, centre.y - m.h / 2.0f}};
}

eng::Rect meet(eng::Rect a, eng::Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Design points (pixel centres) inside `r` for which `hit` holds.
int count(eng::Rect r, const std::function<bool(eng::Vec2)>& hit) {
    int n = 0;
    for (float y = std::floor(r.y) + 0.5f; y < r.y + r.h; y += 1)
        for (float x = std::floor(r.x) + 0.5f; x < r.x + r.w; x += 1) n += hit({x, y}) ? 1 : 0;
    return n;
}

int seenInside(const Shown& s, eng::Rect r) {
    return count(meet(s.box(), r), [&](eng::Vec2 p) { return s.seenAt(p); });
}

int seenTogether(const Shown& a, const Shown& b) {
    return count(meet(a.box(), b.box()), [&](eng::Vec2 p) { return a.seenAt(p) && b.seenAt(p); });
}

// The game, run headlessly on the real pack from a scene, for a while.
struct GameRun {
    GameRun(const std::string& scene, int animalIndex, double seconds)
        : runner(sim::Options{.dataDir = FURBISH_ASSET_DIR, .settingsPath = {}, .seed = 1u, .start = scene,
                              .presetInts = {{"level", animalIndex - 1}}, .out = nullptr}) {
        const auto launched = runner.launch();
        EXPECT_TRUE(launched) << (launched ? "" : launched.error().message);
        runner.wait(seconds);
    }

    // Every picture or button drawn, in drawing order, as the window draws them.
    std::vector<Shown> drawn() {
        std::vector<Shown> out;
        if (eng::Scene* s = runner.engine().runningScene()) walk(*s, eng::Affine{}, out);
        return out;
    }
    Shown one(const std::string& file) {
        for (const Shown& s : drawn())
            if (s.file == file) return s;
        ADD_FAILURE() << "nothing shows " << file;
        return placedAt(file, {-5000, -5000});
    }

    sim::Runner runner;

private:
    static void walk(const eng::Node& n, const eng::Affine& parent, std::vector<Shown>& out) {
        if (!n.visible() || n.dying()) return;
        const eng::Affine m = n.toParent().then(parent);
        const auto& order = n.drawOrder();
        const auto front = std::find_if(order.begin(), order.end(), [](const eng::Node* c) { return c->z() >= 0; });
        for (auto it = order.begin(); it != front; ++it) walk(**it, m, out);
        if (n.opacity() > 0) {
            if (auto* p = dynamic_cast<const eng::Picture*>(&n)) out.push_back({p->file(), m});
            if (auto* b = dynamic_cast<const eng::Button*>(&n)) out.push_back({b->file(), m});
        }
        for (auto it = front; it != order.end(); ++it) walk(**it, m, out);
    }
};

std::string animalFile(int animal, std::string_view suffix) {
    return "p1_chr_" + std::to_string(animal) + std::string(suffix);
}

// The worn pictures of one category of one animal, at the overlay's place.
std::vector<Shown> wornItems(int animal, int k) {
    std::vector<Shown> out;
    if (dressup::kMissingCategory[animal] == k) return out;
    eng::Vec2 at = dressup::kWornAt;
    for (const auto& row : dressup::kOverlays)
        if (row.category == k) at = row.position;
    for (int n = 1; n <= dressup::kItemCount; ++n) {
        const auto& category = dressup::kCategories[animal][static_cast<size_t>(k)];
        const std::string file = animalFile(animal, category.worn) + std::to_string(n) + ".png";
        out.push_back(placedAt(file, at));
    }
    return out;
}

}  // namespace

TEST(AssetFit, NoWornItemReachesUnderTheDressUpCoinPlate) {
    for (int animal = 1; animal <= animals::kCount; ++animal) {
        GameRun play3("Play3", animal, 0.2);
        const eng::Rect plate = play3.one("c_coin_menu.png").box();
        for (int k = 0; k < dressup::kCategoryCount; ++k)
            for (const Shown& item : wornItems(animal, k)) EXPECT_EQ(seenInside(item, plate), 0) << item.file;
    }
}

TEST(AssetFit, NoToolAtHomeReachesUnderTheCoinPlate) {
    struct Stage {
        const char* scene;
        std::vector<std::pair<const char*, eng::Vec2>> tools;  // file, shift from where it waits to its home
    };
    const Stage stages[] = {
        {"Play1", {{"p1_btn_shave.png", {}}, {"p1_btn_spray.png", {}}, {"p1_btn_dryer.png", {}}}},
        {"Play2",
         {{"p2_btn_soap.png", {}}, {"p2_sower.png", {}}, {"p1_btn_dryer.png", eng::Vec2{} - bath::kDryerWaitingShift}}},
    };
    for (const Stage& s : stages) {
        GameRun run(s.scene, 1, 0.2);
        const eng::Rect plate = run.one("c_coin_menu.png").box();
        for (const auto& [file, shift] : s.tools) {
            EXPECT_EQ(seenInside(run.one(file).movedBy(shift), plate), 0) << s.scene << " " << file;
        }
    }
}

namespace {

// A seen pixel's colour, alpha taken out (0xRRGGBB).
std::uint32_t colourOf(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    std::uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) out = out << 8 | std::min(255u, ((argb >> shift) & 0xFF) * 255 / a);
    return out;
}

// The colours of the first two seen pixels of a scan from the picture's edge inwards (none
// when the scan meets nothing). A frame drawn round the picture is what every scan meets first.
std::vector<std::uint32_t> firstColours(const Mask& m, int u, int v, int du, int dv) {
    std::vector<std::uint32_t> out;
    for (; u >= 0 && v >= 0 && u < m.w && v < m.h && out.size() < 2; u += du, v += dv) {
        if (m.alpha(u, v) >= kVisible) out.push_back(colourOf(m.argb[static_cast<size_t>(v * m.w + u)]));
    }
    return out;
}

bool near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > 40) return false;
    }
    return true;
}

}  // namespace

TEST(AssetFit, ThumbnailsAndCategoryIconsStayInsideTheirFrames) {
    std::vector<std::string> files;
    for (int k = 1; k <= 5; ++k) {
        files.push_back("p3_btn_" + std::to_string(k) + ".png");
        for (int n = 1; n <= 4; ++n) files.push_back("p3_btn_" + std::to_string(k) + "_" + std::to_string(n) + ".png");
    }
    for (const std::string& file : files) {
        const Mask& m = maskOf(file);
        std::vector<std::vector<std::uint32_t>> scans;
        for (int i = 0; i < m.w; ++i) {
            scans.push_back(firstColours(m, i, 0, 0, 1));
            scans.push_back(firstColours(m, i, m.h - 1, 0, -1));
        }
        for (int i = 0; i < m.h; ++i) {
            scans.push_back(firstColours(m, 0, i, 1, 0));
            scans.push_back(firstColours(m, m.w - 1, i, -1, 0));
        }
        std::erase_if(scans, [](const auto& s) { return s.empty(); });
        ASSERT_FALSE(scans.empty()) << file;
        // The frame's colour is the one most scans meet first; every scan must meet it first
        // (or second, past an edge pixel blended with what lies inside).
        std::map<std::uint32_t, int> votes;
        for (const auto& scan : scans) ++votes[scan.front()];
        const std::uint32_t frame =
            std::max_element(votes.begin(), votes.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        const auto off = std::count_if(scans.begin(), scans.end(), [&](const auto& scan) {
            return std::none_of(scan.begin(), scan.end(), [&](std::uint32_t c) { return near(c, frame); });
        });
        EXPECT_EQ(off, 0) << file << ": scans from the edge that meet the icon before the frame";
    }
}

TEST(AssetFit, WornItemsSitOnTheAnimalAndBellsNeverCrossEachOther) {
    for (int animal = 1; animal <= animals::kCount; ++animal) {
        GameRun play3("Play3", animal, 0.2);
        std::vector<Shown> body;
        for (const Shown& s : play3.drawn())
            if (s.file.rfind(animalFile(animal, "_"), 0) == 0 || s.file == animalFile(animal, ".png")) body.push_back(s);
        ASSERT_GE(body.size(), 3u) << animal;
        std::vector<std::vector<Shown>> bells;
        for (int k = 0; k < dressup::kCategoryCount; ++k) {
            const auto items = wornItems(animal, k);
            for (const Shown& item : items) {
                int on = 0;
                for (const Shown& part : body) on += seenTogether(item, part);
                EXPECT_GE(on, 40) << item.file << " does not touch the animal";
            }
            if (!items.empty() && items.front().file.find("_bell") != std::string::npos) bells.push_back(items);
        }
        for (size_t a = 0; a < bells.size(); ++a)
            for (size_t b = a + 1; b < bells.size(); ++b)
                for (const Shown& x : bells[a])
                    for (const Shown& y : bells[b]) EXPECT_EQ(seenTogether(x, y), 0) << x.file << " crosses " << y.file;
    }
}

TEST(AssetFit, SelectionAnimalsStayOutOfEachOthersTouchAreas) {
    GameRun selection("Selection1", 1, 0.1);  // before the first hop
    std::vector<Shown> animals;
    for (int i = 1; i <= animals::kCount; ++i) animals.push_back(selection.one("s1_chr_" + std::to_string(i) + ".png"));
    for (const Shown& a : animals) {
        for (const Shown& b : animals) {
            if (&a == &b) continue;
            EXPECT_EQ(seenInside(a, b.box()), 0) << a.file << " reaches into the touch area of " << b.file;
        }
    }
}

TEST(AssetFit, NothingCoversTheLogosLettersOnTheHomeMenu) {
    GameRun home("Home", 1, 2.6);  // the intro is over at 2.5 s
    // A second of rest covers a whole pulse of the play button.
    for (int step = 0; step < 10; ++step, home.runner.wait(0.1)) {
        const auto drawn = home.drawn();
        const auto logo = std::find_if(drawn.begin(), drawn.end(), [](const Shown& s) { return s.file == "h_logo.png"; });
        ASSERT_NE(logo, drawn.end());
        for (auto above = logo + 1; above != drawn.end(); ++above) {
            const int covered = count(meet(logo->box(), above->box()), [&](eng::Vec2 p) {
                return logo->alphaAt(p) >= kLetter && above->seenAt(p);
            });
            EXPECT_EQ(covered, 0) << above->file << " covers the logo's letters at " << home.runner.time() << " s";
        }
    }
}

namespace {

// No seen pixel of `a` meets one of `b`, nor would with `a` moved `gap` points any way.
bool keepApart(const Shown& a, const Shown& b, float gap) {
    for (const eng::Vec2 d : {eng::Vec2{0, 0}, eng::Vec2{gap, 0}, eng::Vec2{-gap, 0}, eng::Vec2{0, gap}, eng::Vec2{0, -gap}})
        if (seenTogether(a.movedBy(d), b) > 0) return false;
    return true;
}

// The animal's own pictures among those drawn.
std::vector<Shown> animalParts(GameRun& run, int animal) {
    std::vector<Shown> body;
    for (const Shown& s : run.drawn())
        if (s.file.rfind(animalFile(animal, "_"), 0) == 0 || s.file == animalFile(animal, ".png")) body.push_back(s);
    return body;
}

constexpr std::uint32_t kFirstBand = 0x3373E6;  // the band of the first bell of every animal

// Seen pixels of `s` near the colour `rgb` (0xRRGGBB); with `body`, only those off the animal.
int seenInColour(const Shown& s, std::uint32_t rgb, const std::vector<Shown>* body = nullptr) {
    const Mask& m = s.mask();
    return count(s.box(), [&](eng::Vec2 p) {
        if (!s.seenAt(p)) return false;
        const eng::Vec2 l = s.toWorld.inverse().apply(p);
        const int u = static_cast<int>(std::floor(l.x)), v = static_cast<int>(std::floor(m.h - l.y));
        if (!near(colourOf(m.argb[static_cast<size_t>(v * m.w + u)]), rgb)) return false;
        return body == nullptr || std::none_of(body->begin(), body->end(), [&](const Shown& b) { return b.seenAt(p); });
    });
}

}  // namespace

// The shower hangs at rest above every animal, clear of its head, ears and tuft.
TEST(AssetFit, ShowerAtRestKeepsClearOfEveryAnimal) {
    for (int animal = 1; animal <= animals::kCount; ++animal) {
        GameRun play2("Play2", animal, 0.2);
        const Shown shower = play2.one("p2_sower.png");
        const auto body = animalParts(play2, animal);
        ASSERT_GE(body.size(), 3u) << animal;
        for (const Shown& part : body) EXPECT_TRUE(keepApart(shower, part, 6)) << "the shower touches " << part.file;
    }
}

// Worn ties and bells keep off the mouth (open or closed), and lie on the animal: a collar
// goes round the neck rather than standing out in front of it.
TEST(AssetFit, WornTiesAndBellsKeepOffTheMouthAndLieOnTheNeck) {
    for (int animal = 1; animal <= animals::kCount; ++animal) {
        GameRun play3("Play3", animal, 0.2);
        const auto body = animalParts(play3, animal);
        std::vector<Shown> mouths;
        for (const Shown& s : body) {
            if (s.file != animalFile(animal, "_mouth.png") && s.file != animalFile(animal, "_smile.png")) continue;
            const eng::Rect b = s.box();
            const eng::Vec2 centre{b.x + b.w / 2, b.y + b.h / 2};
            for (const char* suffix : {"_mouth.png", "_smile.png"}) {  // the other one shows when it smiles
                const std::string file = animalFile(animal, suffix);
                if (std::filesystem::exists(std::string(FURBISH_ASSET_DIR) + "/" + file)) mouths.push_back(placedAt(file, centre));
            }
        }
        ASSERT_FALSE(mouths.empty()) << animal << " shows no mouth";
        for (int k = 0; k < dressup::kCategoryCount; ++k) {
            const std::string_view worn = dressup::kCategories[animal][static_cast<size_t>(k)].worn;
            if (worn != "_tie_" && worn != "_bell_" && worn != "_bell1_") continue;
            const auto items = wornItems(animal, k);
            for (const Shown& item : items)
                for (const Shown& mouth : mouths) EXPECT_TRUE(keepApart(item, mouth, 3)) << item.file << " covers " << mouth.file;
            if (worn == "_tie_" || items.empty()) continue;
            // The first bell's band is blue; all bells of a category share their seat.
            const int band = seenInColour(items.front(), kFirstBand), off = seenInColour(items.front(), kFirstBand, &body);
            EXPECT_GT(band, 40) << items.front().file;
            EXPECT_LE(off * 10, band) << items.front().file << ": " << off << " of " << band
                                      << " points of the band stand off the animal";
        }
    }
}

// The selection's sign stands clear of every animal.
TEST(AssetFit, SelectionSignKeepsClearOfEveryAnimal) {
    GameRun selection("Selection1", 1, 0.1);  // before the first hop
    const Shown sign = selection.one("s1_board.png");
    for (int i = 1; i <= animals::kCount; ++i) {
        const Shown animal = selection.one("s1_chr_" + std::to_string(i) + ".png");
        EXPECT_TRUE(keepApart(sign, animal, 6)) << "the sign touches " << animal.file;
    }
}
