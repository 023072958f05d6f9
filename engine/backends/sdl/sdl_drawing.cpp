#include "sdl_drawing.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/button_menu.h"
#include "engine/emitter.h"
#include "engine/picture.h"
#include "engine/text_label.h"

namespace eng::sdl {

namespace {

// Label textures not drawn for this many frames are let go (hidden or freed labels).
constexpr long kLabelKeepFrames = 120;

// A texture of 32-bit RGBA pixels made by `pixel(x, y)`.
template <class F>
SDL_Texture* makeTexture(SDL_Renderer* r, int w, int h, SDL_ScaleMode mode, F pixel) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    std::vector<SDL_Color> pixels(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y * w + x)] = pixel(x, y);
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, mode);
    return t;
}

// Magenta and dark grey squares: a missing picture shows plainly.
SDL_Texture* makePlaceholder(SDL_Renderer* r) {
    return makeTexture(r, 8, 8, SDL_ScaleModeNearest, [](int x, int y) {
        return ((x / 2 + y / 2) % 2 == 0) ? SDL_Color{255, 0, 255, 255} : SDL_Color{40, 40, 40, 255};
    });
}

// A soft round particle.
SDL_Texture* makeDot(SDL_Renderer* r) {
    constexpr int n = 32;
    return makeTexture(r, n, n, SDL_ScaleModeLinear, [](int x, int y) {
        const float dx = (static_cast<float>(x) + 0.5f) / (n / 2.0f) - 1, dy = (static_cast<float>(y) + 0.5f) / (n / 2.0f) - 1;
        const float d = std::sqrt(dx * dx + dy * dy);
        const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
        return SDL_Color{255, 255, 255, static_cast<Uint8>(std::lround(255.0f * std::sqrt(a)))};
    });
}

Uint8 mix(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<Uint8>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
}

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, FontBook& fonts)
    : renderer_(renderer), fonts_(fonts), placeholder_(makePlaceholder(renderer)), dot_(makeDot(renderer)) {}

SceneDrawer::~SceneDrawer() {
    for (auto& [label, e] : labels_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    if (placeholder_) SDL_DestroyTexture(placeholder_);
    if (dot_) SDL_DestroyTexture(dot_);
    if (canvas_) SDL_DestroyTexture(canvas_);
}

void SceneDrawer::draw(const Engine& engine) {
    ++frame_;
    // The viewport: the whole output, or the game's area when the front end keeps its shape.
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer_, &view);
    fit_ = {static_cast<float>(view.w), static_cast<float>(view.h)};
    if (incremental_) {
        drawChanged(engine);
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        drawScenes(engine);
    }
    forgetUnusedLabels();
}

namespace {

SDL_FRect unite(const SDL_FRect& a, const SDL_FRect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

bool sameBox(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

}  // namespace

void SceneDrawer::mark(const void* what, const void* texture, std::uint32_t extra, SDL_Color c, SDL_FRect box) {
    const std::uint32_t colour = (std::uint32_t(c.r) << 24) | (std::uint32_t(c.g) << 16) | (std::uint32_t(c.b) << 8) | c.a;
    if (!marks_.empty() && marks_.back().what == what && what && texture == marks_.back().texture) {
        marks_.back().box = unite(marks_.back().box, box);  // the particles of one emitter
        return;
    }
    marks_.push_back({what, texture, extra, colour, box});
}

// Surveys the frame, compares it with the last one, and draws into the kept frame only the
// region that changed; a change of layout (nodes added, removed or reordered), a fade or a new
// output size draws everything.
void SceneDrawer::drawChanged(const Engine& engine) {
    const int w = static_cast<int>(fit_.scaleX() * kDesignSize.w + 0.5f), h = static_cast<int>(fit_.scaleY() * kDesignSize.h + 0.5f);
    // A frame darkened by a fade is drawn whole, and so is the first one after it: the still
    // parts of the kept frame hold the fade's last darkness.
    const bool faded = engine.fadeDarkness() > 0 || engine.fading();
    bool full = !canvas_ || w != canvasW_ || h != canvasH_ || faded || lastFaded_;
    lastFaded_ = faded;
    if (!canvas_ || w != canvasW_ || h != canvasH_) {
        if (canvas_) SDL_DestroyTexture(canvas_);
        canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        canvasW_ = w, canvasH_ = h;
        if (!canvas_) {
            incremental_ = false;
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            drawScenes(engine);
            return;
        }
        SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    }
    marks_.clear();
    surveying_ = true;
    drawScenes(engine);
    surveying_ = false;
    SDL_FRect dirty{0, 0, 0, 0};
    if (!full && marks_.size() != lastMarks_.size()) full = true;
    for (size_t i = 0; i < marks_.size() && !full; ++i) {
        const Mark& now = marks_[i];
        const Mark& was = lastMarks_[i];
        if (now.what != was.what) {
            full = true;
            break;
        }
        if (now.texture != was.texture || now.extra != was.extra || now.colour != was.colour || !sameBox(now.box, was.box))
            dirty = unite(dirty, unite(now.box, was.box));
    }
    std::swap(marks_, lastMarks_);

    SDL_SetRenderTarget(renderer_, canvas_);
    if (full || (dirty.w > 0 && dirty.h > 0)) {
        SDL_Rect clip{0, 0, w, h};
        if (!full) {
            const int x0 = std::max(0, static_cast<int>(std::floor(dirty.x)) - 1);
            const int y0 = std::max(0, static_cast<int>(std::floor(dirty.y)) - 1);
            const int x1 = std::min(w, static_cast<int>(std::ceil(dirty.x + dirty.w)) + 1);
            const int y1 = std::min(h, static_cast<int>(std::ceil(dirty.y + dirty.h)) + 1);
            clip = {x0, y0, x1 - x0, y1 - y0};
        }
        SDL_RenderSetClipRect(renderer_, &clip);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &clip);
        drawScenes(engine);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
}

void SceneDrawer::drawScenes(const Engine& engine) {
    const Scene* shown = engine.shownScene();
    const Scene* covered = engine.coveredScene();
    if (covered && covered != shown) drawNode(*covered, Affine{});
    if (shown) drawNode(*shown, Affine{});

    if (const float dark = engine.fadeDarkness(); dark > 0) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, static_cast<Uint8>(std::lround(std::clamp(dark, 0.0f, 1.0f) * 255.0f)));
        SDL_RenderFillRect(renderer_, nullptr);
    }
}

void SceneDrawer::drawNode(const Node& node, const Affine& parent) {
    if (!node.visible() || node.dying()) return;
    const Affine m = node.toParent().then(parent);
    const auto& order = node.drawOrder();
    const auto firstFront = std::find_if(order.begin(), order.end(), [](const Node* c) { return c->z() >= 0; });
    for (auto it = order.begin(); it != firstFront; ++it) drawNode(**it, m);
    drawSelf(node, m);
    for (auto it = firstFront; it != order.end(); ++it) drawNode(**it, m);
}

void SceneDrawer::drawSelf(const Node& node, const Affine& m) {
    if (node.opacity() <= 0) return;
    current_ = &node;
    if (auto* b = dynamic_cast<const Button*>(&node)) return drawTexture(b->texture(), m, node.tint(), node.opacity());
    if (auto* p = dynamic_cast<const Picture*>(&node)) return drawTexture(p->texture(), m, node.tint(), node.opacity());
    if (auto* l = dynamic_cast<const TextLabel*>(&node)) {
        if (SDL_Texture* t = labelTexture(*l)) drawQuad(t, node.contentSize(), m, node.tint(), node.opacity());
        return;
    }
    if (auto* e = dynamic_cast<const Emitter*>(&node)) drawParticles(*e, m);
}

void SceneDrawer::drawTexture(const Texture& t, const Affine& m, Color tint, int opacity) {
    SDL_Texture* handle = t.placeholder ? placeholder_ : static_cast<SDL_Texture*>(t.handle);
    if (!handle) return;
    // An opaque picture shown fully (most backgrounds) is copied, not blended: the software
    // renderer's blending would cost several times as much.
    if (t.opaque) SDL_SetTextureBlendMode(handle, opacity >= 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    drawQuad(handle, t.size, m, tint, opacity);
}

SDL_FPoint SceneDrawer::toWindow(const Affine& m, Vec2 p) const {
    const Vec2 w = fit_.toWindow(m.apply(p));
    return {w.x, w.y};
}

void SceneDrawer::drawQuad(SDL_Texture* texture, Size size, const Affine& m, Color tint, int opacity) {
    const SDL_Color c{tint.r, tint.g, tint.b, static_cast<Uint8>(std::clamp(opacity, 0, 255))};
    if (surveying_) {
        const SDL_FPoint p[4] = {toWindow(m, {0, 0}), toWindow(m, {size.w, 0}), toWindow(m, {size.w, size.h}),
                                 toWindow(m, {0, size.h})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const auto& q : p) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        const auto* label = dynamic_cast<const TextLabel*>(current_);
        mark(current_, texture, label ? label->revision() : 0, c, {x0, y0, x1 - x0, y1 - y0});
        return;
    }
    if (m.b == 0 && m.c == 0) {
        // Not turned: a plain stretched copy, exact and cheaper than two triangles (SDL's
        // software triangles also fault on quads whose edges lie on the window's edges).
        const SDL_FPoint a = toWindow(m, {0, 0}), b = toWindow(m, {size.w, size.h});
        // Edges rounded to whole pixels, so pictures that meet leave no seam and the
        // design's edges are the window's.
        const float x0 = std::round(std::min(a.x, b.x)), x1 = std::round(std::max(a.x, b.x));
        const float y0 = std::round(std::min(a.y, b.y)), y1 = std::round(std::max(a.y, b.y));
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        const int flip = (a.x > b.x ? SDL_FLIP_HORIZONTAL : 0) | (a.y < b.y ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // Own space has y up; the texture's first row is the top of the picture.
    const SDL_Vertex v[4] = {
        {toWindow(m, {0, 0}), c, {0, 1}},
        {toWindow(m, {size.w, 0}), c, {1, 1}},
        {toWindow(m, {size.w, size.h}), c, {1, 0}},
        {toWindow(m, {0, size.h}), c, {0, 0}},
    };
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, kIndices, 6);
}

void SceneDrawer::drawParticles(const Emitter& emitter, const Affine& m) {
    if (!dot_) return;
    if (surveying_ && emitter.particles().empty()) return;
    const EmitterDef& d = emitter.def();
    const float opacity = static_cast<float>(emitter.opacity()) / 255.0f;
    // Round dots: only the emitter's scale matters, not its turn.
    const float scale = std::sqrt(m.a * m.a + m.b * m.b);
    for (const Particle& p : emitter.particles()) {
        const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
        const float size = (d.sizeStart + (d.sizeEnd - d.sizeStart) * t) * scale;
        if (!(size > 0)) continue;
        const SDL_FPoint centre = toWindow(m, p.pos);
        const float w = size * fit_.scaleX(), h = size * fit_.scaleY();
        const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        if (surveying_) {
            // Live particles change every frame: their whole area is drawn again.
            mark(&emitter, dot_, frame_ & 0xffffffffu, SDL_Color{}, dst);
            continue;
        }
        SDL_SetTextureColorMod(dot_, mix(d.colorStart[0], d.colorEnd[0], t), mix(d.colorStart[1], d.colorEnd[1], t),
                               mix(d.colorStart[2], d.colorEnd[2], t));
        SDL_SetTextureAlphaMod(dot_, static_cast<Uint8>(std::lround(mix(d.colorStart[3], d.colorEnd[3], t) * opacity)));
        SDL_RenderCopyF(renderer_, dot_, nullptr, &dst);
    }
}

SDL_Texture* SceneDrawer::labelTexture(const TextLabel& label) {
    LabelEntry& e = labels_[&label];
    e.lastUsed = frame_;
    const TextStyle& s = label.style();
    // The address of a freed label may come back: the text and font tell the entries apart.
    const bool current = e.revision == label.revision() && e.text == label.text() && e.font == s.font && e.size == s.size;
    if (current && (e.texture || label.text().empty())) return e.texture;
    if (e.texture) SDL_DestroyTexture(e.texture);
    e = {label.revision(), label.text(), s.font, s.size, nullptr, frame_};
    TTF_Font* font = fonts_.font(s.font, s.size);
    if (!font || label.text().empty()) return nullptr;
    ++labelRenders_;
    // Rendered white; the label's tint gives its colour.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, label.text().c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    return e.texture;
}

void SceneDrawer::forgetUnusedLabels() {
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.lastUsed <= kLabelKeepFrames) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = labels_.erase(it);
    }
}

}  // namespace eng::sdl
