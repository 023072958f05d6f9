#include "engine/backends/sdl/sdl_drawing.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "engine/button_menu.h"
#include "engine/emitter.h"
#include "engine/picture.h"
#include "engine/text_label.h"

#if ENGINE_SOFT_DRAWING
#include "engine/backends/sdl/sprite_drawer.h"
#else
namespace eng::sdl {
class SpriteDrawer {};  // not in this build: frames go through the renderer
inline constexpr Uint32 kFrameSdlLayout = SDL_PIXELFORMAT_RGB888;
}  // namespace eng::sdl
#endif

namespace eng::sdl {

namespace {

// Label pictures not drawn for this many frames are let go (hidden or freed labels).
constexpr long kLabelKeepFrames = 120;
// More separate areas to draw again than this are drawn as the one box around them.
constexpr size_t kMostAreas = 8;
// More nodes moved in the draw order than this in one frame are drawn as a whole frame.
constexpr size_t kMostMoved = 32;

// A picture of 32-bit RGBA pixels made by `pixel(x, y)`.
template <class F>
std::unique_ptr<LoadedImage> makeImage(SDL_Renderer* r, int w, int h, bool nearest, F pixel) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) static_cast<SDL_Color*>(s->pixels)[y * s->pitch / 4 + x] = pixel(x, y);
    auto image = LoadedImage::make(r, s, false, nearest);
    SDL_FreeSurface(s);
    return image;
}

// Magenta and dark grey squares: a missing picture shows plainly.
std::unique_ptr<LoadedImage> makePlaceholder(SDL_Renderer* r) {
    return makeImage(r, 8, 8, true, [](int x, int y) {
        return ((x / 2 + y / 2) % 2 == 0) ? SDL_Color{255, 0, 255, 255} : SDL_Color{40, 40, 40, 255};
    });
}

// A soft round particle, white: drawn in its colour.
std::unique_ptr<LoadedImage> makeDot(SDL_Renderer* r) {
    constexpr int n = 32;
    return makeImage(r, n, n, false, [](int x, int y) {
        const float dx = (static_cast<float>(x) + 0.5f) / (n / 2.0f) - 1, dy = (static_cast<float>(y) + 0.5f) / (n / 2.0f) - 1;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        return SDL_Color{255, 255, 255, static_cast<Uint8>(std::lround(255.0f * std::sqrt(a)))};
    });
}

Uint8 mix(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<Uint8>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
}

// The window pixels that picture pixels `part` transformed may reach, with a pixel to spare
// for the linear filter's reach past its edges.
PixelBox reach(const Affine& m, PixelBox part) {
    const auto u0 = static_cast<float>(part.x0), v0 = static_cast<float>(part.y0), u1 = static_cast<float>(part.x1),
               v1 = static_cast<float>(part.y1);
    const Vec2 p[4] = {m.apply({u0, v0}), m.apply({u1, v0}), m.apply({u1, v1}), m.apply({u0, v1})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    const auto lo = [](float v) { return static_cast<int>(std::clamp(std::floor(v) - 1, -1e6f, 1e6f)); };
    const auto hi = [](float v) { return static_cast<int>(std::clamp(std::ceil(v) + 1, -1e6f, 1e6f)); };
    return {lo(x0), lo(y0), hi(x1), hi(y1)};
}

// Of picture pixels [k0, k1) of `whole`, shown over `size` window pixels, those they may
// change relative to the first (mirrored when `flip`): worked out from the sizes alone, so the
// same wherever the picture is. At its own size exactly those pixels (copied, so that the
// drawer reads no pixel outside them); stretched, a pixel to spare on each side for the
// linear filter.
std::pair<int, int> keptSpan(int k0, int k1, int whole, int size, bool flip) {
    const double scale = static_cast<double>(size) / whole;
    const int spare = size == whole ? 0 : 1;
    const int lo = std::max(0, static_cast<int>(std::floor(k0 * scale)) - spare);
    const int hi = std::min(size, static_cast<int>(std::ceil(k1 * scale)) + spare);
    return flip ? std::pair{size - hi, size - lo} : std::pair{lo, hi};
}

// The window pixels an upright picture over `edges` may change: those of the part it kept.
PixelBox keptOnPixels(const LoadedImage& image, PixelBox edges, bool flipX, bool flipY) {
    const PixelBox k = image.kept();
    const auto [x0, x1] = keptSpan(k.x0, k.x1, image.w, edges.x1 - edges.x0, flipX);
    const auto [y0, y1] = keptSpan(k.y0, k.y1, image.h, edges.y1 - edges.y0, flipY);
    return {edges.x0 + x0, edges.y0 + y0, edges.x0 + x1, edges.y0 + y1};
}

// Not turned, or turned by a whole number of half turns: a turn of 360° leaves sines of
// about 1e-16, which move no corner of the picture by a 64th of a pixel.
bool upright(const Affine& toWindow, float w, float h) {
    constexpr float kLeast = 1.0f / 64;
    return std::fabs(toWindow.c) * h < kLeast && std::fabs(toWindow.b) * w < kLeast;
}

#if ENGINE_SOFT_DRAWING
int threadsForDrawing() { return std::min(BandPool::usableCores() - 1, kMostWorkers - 1); }
#endif

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, FontBook& fonts)
    : renderer_(renderer), fonts_(fonts), placeholder_(makePlaceholder(renderer)), dot_(makeDot(renderer)) {
#if ENGINE_SOFT_DRAWING
    if (drawsInSoftware(renderer)) sprites_ = std::make_unique<SpriteDrawer>(threadsForDrawing());
#endif
    areas_.reserve(kMostAreas + 1);
    moved_.reserve(kMostMoved);
}

SceneDrawer::~SceneDrawer() {
    if (shown_) SDL_DestroyTexture(shown_);
    if (canvas_) SDL_DestroyTexture(canvas_);
}

const std::vector<PixelBox>& SceneDrawer::draw(const Engine& engine, bool onlyChanges, const OverPaint* over) {
    ++frame_;
    // The viewport: the whole output, or the game's area when the front end keeps its shape.
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer_, &view);
    const int w = view.w, h = view.h;
    const bool resized = w != w_ || h != h_;
    w_ = w, h_ = h;
    fit_ = {static_cast<float>(w), static_cast<float>(h), engine.designSize()};
    list(engine);
    firstOver_ = items_.size();
    if (over) listOver(*over);
    if (resized) drawnBefore_ = false;
    SDL_Surface* window = sprites_ && w > 0 && h > 0 ? windowPixels(view) : nullptr;
    seeFade(window != nullptr);
    if (sprites_) {
        // Drawn straight into the window only onto the last frame there; drawn into the kept
        // frame only when that holds the last frame.
        const bool straight = window && onlyChanges && !darkenOnTheWayOut_;
        if (straight && shownAt_ != window->pixels) drawnBefore_ = false;
        if (!straight && keptBehind_) drawnBefore_ = false;
    }
    findChangedAreas();
    drawnPixels_ = 0;
    for (const PixelBox& a : areas_) drawnPixels_ += a.area();
    if (w > 0 && h > 0) {
        if (sprites_) drawWithSprites(onlyChanges, window, view);
        else drawWithGeometry();
    }
    std::swap(items_, lastItems_);
    lastFade_ = fade_, lastFading_ = fading_, lastFirstOver_ = firstOver_;
    drawnBefore_ = true;
    forgetUnusedLabels();
    if (!sprites_ || !onlyChanges) areas_.assign(1, PixelBox{0, 0, w_, h_});
    return areas_;
}

// --- listing the frame ---

void SceneDrawer::list(const Engine& engine) {
    items_.clear();
    const Scene* shown = engine.shownScene();
    const Scene* covered = engine.coveredScene();
    if (covered && covered != shown) listNode(*covered, Affine{});
    if (shown) listNode(*shown, Affine{});
    fade_ = static_cast<int>(std::lround(std::clamp(engine.fadeDarkness(), 0.0f, 1.0f) * 255.0f));
    fading_ = engine.fading();
}

void SceneDrawer::listNode(const Node& node, const Affine& parent) {
    if (!node.visible() || node.dying()) return;
    const Affine m = node.toParent().then(parent);
    const auto& order = node.drawOrder();
    const auto firstFront = std::find_if(order.begin(), order.end(), [](const Node* c) { return c->z() >= 0; });
    for (auto it = order.begin(); it != firstFront; ++it) listNode(**it, m);
    listSelf(node, m);
    for (auto it = firstFront; it != order.end(); ++it) listNode(**it, m);
}

void SceneDrawer::listSelf(const Node& node, const Affine& m) {
    if (node.opacity() <= 0) return;
    const auto picture = [&](const Texture& t) {
        const auto* image = t.placeholder ? placeholder_.get() : static_cast<const LoadedImage*>(t.handle);
        listPicture(node, image, t.size, m, node.tint(), node.opacity(), false);
    };
    if (auto* b = dynamic_cast<const Button*>(&node)) return picture(b->texture());
    if (auto* p = dynamic_cast<const Picture*>(&node)) return picture(p->texture());
    if (auto* l = dynamic_cast<const TextLabel*>(&node))
        return listPicture(node, labelImage(*l), node.contentSize(), m, node.tint(), node.opacity(), true, l->revision());
    if (auto* e = dynamic_cast<const Emitter*>(&node)) listParticles(*e, m);
}

void SceneDrawer::listPicture(const Node& node, const LoadedImage* image, Size size, const Affine& m, Color tint,
                              int opacity, bool colourOnly, std::uint32_t extra) {
    if (!image || image->w <= 0 || image->h <= 0) return;
    const float w = static_cast<float>(image->w), h = static_cast<float>(image->h);
    // Picture pixels (y down) to the node's own space (y up), then to the window (y down).
    const Affine own{size.w / w, 0, 0, -size.h / h, 0, size.h};
    const Affine window{fit_.scaleX(), 0, 0, -fit_.scaleY(), 0, fit_.design.h * fit_.scaleY()};
    DrawItem item{&node, image, own.then(m).then(window), {}, tint, static_cast<std::uint8_t>(std::clamp(opacity, 0, 255)),
                  false, colourOnly, extra};
    if (upright(item.toWindow, w, h)) {
        // Not turned: edges rounded to whole pixels, so pictures that meet leave no seam and
        // the design's edges are the window's.
        const Vec2 p0 = item.toWindow.apply({0, 0}), p1 = item.toWindow.apply({w, h});
        const float x0 = std::round(p0.x), x1 = std::round(p1.x), y0 = std::round(p0.y), y1 = std::round(p1.y);
        if (x0 == x1 || y0 == y1 || !std::isfinite(x0 + x1 + y0 + y1)) return;
        item.toWindow = {(x1 - x0) / w, 0, 0, (y1 - y0) / h, x0, y0};
        item.edges = {static_cast<int>(std::min(x0, x1)), static_cast<int>(std::min(y0, y1)),
                      static_cast<int>(std::max(x0, x1)), static_cast<int>(std::max(y0, y1))};
        // A picture that kept only a part of its pixels changes only the window pixels of that part.
        item.box = image->trimmed() ? keptOnPixels(*image, item.edges, x1 < x0, y1 < y0) : item.edges;
        item.onPixels = true;
    } else {
        item.box = reach(item.toWindow, image->kept());
    }
    items_.push_back(item);
}

void SceneDrawer::listParticles(const Emitter& emitter, const Affine& m) {
    if (!dot_) return;
    const EmitterDef& d = emitter.def();
    const float opacity = static_cast<float>(emitter.opacity()) / 255.0f;
    // Round dots: only the emitter's scale matters, not its turn.
    const float scale = std::sqrt(m.a * m.a + m.b * m.b);
    const float n = static_cast<float>(dot_->w);
    for (const Particle& p : emitter.particles()) {
        const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
        const float size = (d.sizeStart + (d.sizeEnd - d.sizeStart) * t) * scale;
        if (!(size > 0)) continue;
        const Vec2 centre = fit_.toWindow(m.apply(p.pos));
        const float w = size * fit_.scaleX(), h = size * fit_.scaleY();
        const Affine toWindow{w / n, 0, 0, h / n, centre.x - w / 2, centre.y - h / 2};
        const Color colour{mix(d.colorStart[0], d.colorEnd[0], t), mix(d.colorStart[1], d.colorEnd[1], t),
                           mix(d.colorStart[2], d.colorEnd[2], t)};
        const auto alpha = static_cast<std::uint8_t>(std::lround(mix(d.colorStart[3], d.colorEnd[3], t) * opacity));
        // Live particles change every frame: their whole area is drawn again.
        items_.push_back({&emitter, dot_.get(), toWindow, reach(toWindow, dot_->kept()), colour, alpha, false, true,
                          static_cast<std::uint32_t>(frame_)});
    }
}

// The paint over the game, each entry an item of its own place. A box that hides the whole
// frame leaves out everything before it.
void SceneDrawer::listOver(const OverPaint& over) {
    const auto& entries = over.entries();
    for (size_t k = 0; k < entries.size(); ++k) {
        const OverPaint::Entry& e = entries[k];
        if (e.box.empty() || (e.image && (e.image->w <= 0 || e.image->h <= 0))) continue;
        DrawItem item{&overPlaces_[std::min(k, overPlaces_.size() - 1)], e.image, {}, e.box, e.colour, e.alpha, true, false,
                      e.serial, !e.image};
        if (e.image) {
            const float w = static_cast<float>(e.box.x1 - e.box.x0), h = static_cast<float>(e.box.y1 - e.box.y0);
            item.toWindow = {w / static_cast<float>(e.image->w), 0, 0, h / static_cast<float>(e.image->h),
                             static_cast<float>(e.box.x0), static_cast<float>(e.box.y0)};
        }
        const bool hidesAll = item.solid && e.alpha == 255 && e.box.x0 <= 0 && e.box.y0 <= 0 && e.box.x1 >= w_ && e.box.y1 >= h_;
        if (hidesAll) items_.clear(), firstOver_ = 0;
        items_.push_back(item);
    }
}

// --- what changed ---

// A fade darkens the whole game, and the frame after it has none: both are shown whole,
// unless a box painted over it all hides the game in both. Drawn into a window's pixels, with
// nothing painted over the game, the fade is put on the kept frame on its way out.
void SceneDrawer::seeFade(bool intoWindow) {
    const bool fadeShown = firstOver_ > 0 && (fade_ > 0 || fading_);
    const bool lastFadeShown = lastFirstOver_ > 0 && (lastFade_ > 0 || lastFading_);
    showWhole_ = fadeShown || lastFadeShown;
    darkenOnTheWayOut_ = intoWindow && showWhole_ && firstOver_ == items_.size();
}

// This frame's list against the last one, a node's items at a time (an emitter's particles
// come and go): a node that looks otherwise is drawn again where it was and where it is; a
// node added, removed or moved in the draw order is drawn again where it is or was.
// A fade shown whole is drawn whole, unless it is put on the kept frame on its way out: then
// only what changed under it is drawn.
void SceneDrawer::findChangedAreas() {
    areas_.clear();
    const bool all = !incremental_ || !drawnBefore_ || keptDark_ || (!darkenOnTheWayOut_ && showWhole_) || !compareLists();
    if (all) areas_.assign(1, PixelBox{0, 0, w_, h_});
}

// The end of the run of items of one node beginning at `from`, and the box they reach.
size_t SceneDrawer::groupEnd(const std::vector<DrawItem>& items, size_t from, PixelBox& box) {
    const void* who = items[from].who;
    size_t end = from;
    for (; end < items.size() && items[end].who == who; ++end) box = box.join(items[end].box);
    return end;
}

// Where each node's run of items begins, sorted by node; false when a node has two runs.
bool SceneDrawer::indexRuns(const std::vector<DrawItem>& items, std::vector<RunAt>& index) {
    index.clear();
    for (size_t k = 0; k < items.size(); ++k)
        if (k == 0 || items[k].who != items[k - 1].who) index.push_back({items[k].who, k});
    std::sort(index.begin(), index.end(), [](const RunAt& x, const RunAt& y) { return x.who < y.who; });
    return std::adjacent_find(index.begin(), index.end(), [](const RunAt& x, const RunAt& y) { return x.who == y.who; }) ==
           index.end();
}

// Where the run of `who` begins in an index's list, or npos.
size_t SceneDrawer::runOf(const std::vector<RunAt>& index, const void* who) {
    const auto it = std::lower_bound(index.begin(), index.end(), who, [](const RunAt& x, const void* w) { return x.who < w; });
    return it != index.end() && it->who == who ? it->at : std::string::npos;
}

// Adds the areas where this frame's list and the last one differ; false when they are best
// drawn whole (too much moved in the draw order). The lists are walked side by side; where
// their nodes differ, a node new or gone is drawn again where it is or was, and of two nodes
// both in the other list further on, the one nearer its place there stays and the other is
// taken as moved (drawn again where it was and where it is), so that the nodes left hold the
// same order in both lists.
bool SceneDrawer::compareLists() {
    const size_t n = items_.size(), m = lastItems_.size();
    constexpr size_t kNone = std::string::npos;
    bool indexed = false;
    moved_.clear();
    const auto isMoved = [&](const void* who) { return std::find(moved_.begin(), moved_.end(), who) != moved_.end(); };
    const auto move = [&](const void* who) {
        if (moved_.size() == kMostMoved) return false;
        moved_.push_back(who);
        return true;
    };
    for (size_t i = 0, j = 0; i < n || j < m;) {
        if (i < n && j < m && items_[i].who == lastItems_[j].who) {
            PixelBox now, was;
            const size_t i2 = groupEnd(items_, i, now), j2 = groupEnd(lastItems_, j, was);
            bool same = i2 - i == j2 - j;
            for (size_t k = 0; same && k < i2 - i; ++k) same = items_[i + k].looksLike(lastItems_[j + k]);
            if (!same) addArea(now.join(was));
            i = i2, j = j2;
            continue;
        }
        if (!indexed && !(indexRuns(items_, nowIndex_) && indexRuns(lastItems_, lastIndex_))) return false;
        indexed = true;
        PixelBox box;
        if (i < n) {
            const void* now = items_[i].who;
            const size_t was = isMoved(now) ? kNone : runOf(lastIndex_, now);
            bool skip = j == m || was == kNone;
            if (!skip && !isMoved(lastItems_[j].who)) {
                const size_t ahead = runOf(nowIndex_, lastItems_[j].who);
                skip = ahead != kNone && was - j > ahead - i;
                if (skip && !move(now)) return false;
            }
            if (skip) {
                i = groupEnd(items_, i, box);
                addArea(box);
                continue;
            }
        }
        const void* was = lastItems_[j].who;
        if (!isMoved(was) && runOf(nowIndex_, was) != kNone && !move(was)) return false;
        j = groupEnd(lastItems_, j, box);
        addArea(box);
    }
    return true;
}

// Overlapping areas become one; too many become the box around them all.
void SceneDrawer::addArea(PixelBox box) {
    box = box.meet({0, 0, w_, h_});
    if (box.empty()) return;
    for (size_t k = 0; k < areas_.size();) {
        if (!areas_[k].touches(box)) {
            ++k;
            continue;
        }
        box = box.join(areas_[k]);
        areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(k));
        k = 0;
    }
    areas_.push_back(box);
    if (areas_.size() <= kMostAreas) return;
    PixelBox all;
    for (const PixelBox& a : areas_) all = all.join(a);
    areas_.assign(1, all);
}

// --- drawing ---

// The renderer's output when it is a window's own pixels in the kept frame's layout, holding
// the viewport: the frame is then drawn or copied there directly, not through a texture.
SDL_Surface* SceneDrawer::windowPixels(const SDL_Rect& view) const {
    if (SDL_GetRenderTarget(renderer_)) return nullptr;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    SDL_Surface* s = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!s || !s->pixels || s->format->format != kFrameSdlLayout || SDL_MUSTLOCK(s) || s->pitch % 4 != 0)
        return nullptr;
    if (view.x < 0 || view.y < 0 || view.x + view.w > s->w || view.y + view.h > s->h) return nullptr;
    return s;
}

void SceneDrawer::drawWithSprites(bool onlyChanges, SDL_Surface* window, const SDL_Rect& view) {
#if ENGINE_SOFT_DRAWING
    using Into = SpriteDrawer::Into;
    if (sprites_->width() != w_ || sprites_->height() != h_) {
        if (shown_) SDL_DestroyTexture(shown_);
        shown_ = nullptr;
        sprites_->resize(w_, h_);
    }
    sprites_->prepare(items_);
    if (window) {
        // What the renderer was asked to draw before this frame lands first.
        SDL_RenderFlush(renderer_);
        const int stride = window->pitch / 4;
        sprites_->setOutside(static_cast<std::uint32_t*>(window->pixels) + static_cast<std::ptrdiff_t>(view.y) * stride + view.x,
                             stride);
        shownAt_ = window->pixels;
        const bool straight = onlyChanges && !darkenOnTheWayOut_;
        keptBehind_ = straight;
        const int fadeDrawn = darkenOnTheWayOut_ ? 0 : fade_;
        for (const PixelBox& a : areas_)
            sprites_->draw(items_, a, fadeDrawn, firstOver_, straight ? Into::Outside : Into::Kept);
        keptDark_ = !straight && fadeDrawn > 0;
        if (!straight) sprites_->copyOut({0, 0, w_, h_}, darkenOnTheWayOut_ ? fade_ : 0);
        if (showWhole_) areas_.assign(1, PixelBox{0, 0, w_, h_});
        return;
    }
    shownAt_ = nullptr;
    keptBehind_ = false;
    if (!shown_) {
        // The window surface's own layout: showing the frame is a plain copy.
        shown_ = SDL_CreateTexture(renderer_, kFrameSdlLayout, SDL_TEXTUREACCESS_STREAMING, w_, h_);
        if (!shown_) return;
        SDL_SetTextureBlendMode(shown_, SDL_BLENDMODE_NONE);
    }
    for (const PixelBox& a : areas_) sprites_->draw(items_, a, fade_, firstOver_);
    keptDark_ = fade_ > 0;
    for (const PixelBox& a : areas_) {
        const SDL_Rect r{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
        SDL_UpdateTexture(shown_, &r, sprites_->pixels() + static_cast<size_t>(a.y0) * static_cast<size_t>(w_) + a.x0,
                          sprites_->pitch());
        if (onlyChanges) SDL_RenderCopy(renderer_, shown_, &r, &r);
    }
    if (!onlyChanges) SDL_RenderCopy(renderer_, shown_, nullptr, nullptr);
#else
    (void)onlyChanges, (void)window, (void)view;  // without the sprite drawer every frame goes through the geometry
#endif
}

void SceneDrawer::drawWithGeometry() {
    const PixelBox whole{0, 0, w_, h_};
    if (incremental_ && (!canvas_ || !drawnBefore_)) {
        if (canvas_) SDL_DestroyTexture(canvas_);
        canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_);
        if (canvas_) SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
        else incremental_ = false;
        areas_.assign(1, whole);
    }
    if (!incremental_) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        drawRuns(whole);
        return;
    }
    SDL_SetRenderTarget(renderer_, canvas_);
    for (const PixelBox& a : areas_) {
        const SDL_Rect clip{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
        SDL_RenderSetClipRect(renderer_, &clip);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &clip);
        drawRuns(a);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
}

// The game's items that reach `area`, then the fade's black, then what is painted over them.
void SceneDrawer::drawRuns(PixelBox area) {
    drawRun(area, 0, firstOver_);
    if (fade_ > 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, static_cast<Uint8>(fade_));
        SDL_RenderFillRect(renderer_, nullptr);
    }
    drawRun(area, firstOver_, items_.size());
}

// Items [first, end) that reach `area`: one geometry call per run of them sharing a texture,
// filled boxes on their own.
void SceneDrawer::drawRun(PixelBox area, size_t first, size_t end) {
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_Texture* run = nullptr;
    const auto flush = [&] {
        if (run && !indices_.empty())
            SDL_RenderGeometry(renderer_, run, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size()));
        vertices_.clear(), indices_.clear();
    };
    for (size_t i = first; i < end; ++i) {
        const DrawItem& item = items_[i];
        if (item.box.meet(area).empty()) continue;
        if (item.solid) {
            flush();
            run = nullptr;
            const SDL_Rect r{item.box.x0, item.box.y0, item.box.x1 - item.box.x0, item.box.y1 - item.box.y0};
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, item.tint.r, item.tint.g, item.tint.b, item.alpha);
            SDL_RenderFillRect(renderer_, &r);
            continue;
        }
        if (!item.image || !item.image->texture) continue;
        SDL_Texture* texture = item.image->texture;
        if (texture != run) {
            flush();
            run = texture;
            SDL_SetTextureColorMod(run, 255, 255, 255);
            SDL_SetTextureAlphaMod(run, 255);
        }
        // The texture holds the picture's kept part.
        const PixelBox k = item.image->kept();
        const auto x0 = static_cast<float>(k.x0), y0 = static_cast<float>(k.y0), x1 = static_cast<float>(k.x1),
                   y1 = static_cast<float>(k.y1);
        const SDL_Color c{item.tint.r, item.tint.g, item.tint.b, item.alpha};
        const int first = static_cast<int>(vertices_.size());
        const Vec2 corner[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            const Vec2 p = item.toWindow.apply(corner[k]);
            vertices_.push_back({{p.x, p.y}, c, uv[k]});
        }
        for (int k : kQuad) indices_.push_back(first + k);
    }
    flush();
}

// --- labels ---

const LoadedImage* SceneDrawer::labelImage(const TextLabel& label) {
    LabelEntry& e = labels_[&label];
    e.lastUsed = frame_;
    const TextStyle& s = label.style();
    // The address of a freed label may come back: the text and font tell the entries apart.
    const bool current = e.revision == label.revision() && e.text == label.text() && e.font == s.font && e.size == s.size;
    if (current && (e.image || label.text().empty())) return e.image.get();
    e = {label.revision(), label.text(), s.font, s.size, nullptr, frame_};
    TTF_Font* font = fonts_.font(s.font, s.size);
    if (!font || label.text().empty()) return nullptr;
    ++labelRenders_;
    // Rendered white; the label's tint gives its colour.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, label.text().c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    e.image = LoadedImage::make(renderer_, surface, false);
    SDL_FreeSurface(surface);
    return e.image.get();
}

void SceneDrawer::forgetUnusedLabels() {
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.lastUsed <= kLabelKeepFrames) ++it;
        else it = labels_.erase(it);
    }
}

}  // namespace eng::sdl
