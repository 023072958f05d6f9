// Draws what the engine shows into an SDL window: the covered scene under a pushed one, the
// shown scene, then the fade's black.
//
// Each node draws its children of negative z first, then itself, then the others; an
// invisible node hides its subtree. A node's own opacity and tint modulate only its own
// picture. Pictures are sampled linearly and blended source-over, in draw order; turned ones
// exactly through their transform, the others stretched to whole pixels so that pictures
// that meet leave no seam. The design space is stretched to the output along x and y
// separately.
//
// A frame is first listed (one item per picture, text and particle), then drawn: on SDL's
// software renderer by the sprite drawer on the CPU's cores, into a kept frame copied once
// into the window's own pixels, or, while the window holds the last frame untouched, straight
// into them (through a texture where the output is not a window's pixels); otherwise through
// the renderer's geometry, one call per run of items sharing a texture.
// With the kept frame on, only the areas where this frame's list differs from the last one
// are drawn again (a node added, removed or moved in the order, where it is and was); a fade,
// the frame after it or a new size draws all.
// What the window paints over the game comes last in the list, over the fade; what lies
// wholly under an opaque box over the whole frame is left out.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/sdl/draw_item.h"
#include "engine/engine.h"
#include "engine/backends/sdl/exact_fit.h"
#include "engine/backends/sdl/loaded_image.h"
#include "engine/backends/sdl/over_paint.h"
#include "engine/backends/sdl/sdl_fonts.h"

namespace eng {
class Emitter;
class TextLabel;
struct Texture;
}  // namespace eng

namespace eng::sdl {

class SpriteDrawer;

class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, FontBook& fonts);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // Draws one frame of `engine` to the renderer's output. With `onlyChanges` (the sprite
    // drawer's kept frame only), just the areas that changed are copied out: the output must
    // still hold the last frame drawn, nothing else having drawn there since. Returns the
    // window areas that changed (the whole output unless only changes were copied).
    // `over`, when given, is painted over the game in the same frame.
    const std::vector<PixelBox>& draw(const Engine& engine, bool onlyChanges = false, const OverPaint* over = nullptr);
    // Keeps the last frame and draws again only where it changed: an idle menu costs little.
    void setIncremental(bool on) { incremental_ = on; }
    // Times a label's text was turned into a picture (it should be once per change of text).
    long labelRenders() const { return labelRenders_; }
    // Whether the sprite drawer draws the frames (else the renderer's geometry).
    bool software() const { return sprites_ != nullptr; }
    // Window pixels drawn in the last frame (all of them unless the kept frame saved some).
    long drawnPixels() const { return drawnPixels_; }

private:
    struct LabelEntry {
        std::uint32_t revision = 0;
        std::string text, font;
        float size = 0;
        std::unique_ptr<LoadedImage> image;
        long lastUsed = 0;
    };

    void list(const Engine& engine);
    void listNode(const Node& node, const Affine& parent);
    void listSelf(const Node& node, const Affine& m);
    void listPicture(const Node& node, const LoadedImage* image, Size size, const Affine& m, Color tint, int opacity,
                     bool colourOnly, std::uint32_t extra = 0);
    void listParticles(const Emitter& emitter, const Affine& m);
    void listOver(const OverPaint& over);
    void seeFade(bool intoWindow);
    void findChangedAreas();
    bool compareLists();
    static size_t groupEnd(const std::vector<DrawItem>& items, size_t from, PixelBox& box);
    struct RunAt {
        const void* who;
        size_t at;
    };
    static bool indexRuns(const std::vector<DrawItem>& items, std::vector<RunAt>& index);
    static size_t runOf(const std::vector<RunAt>& index, const void* who);
    void addArea(PixelBox box);
    SDL_Surface* windowPixels(const SDL_Rect& view) const;
    void drawWithSprites(bool onlyChanges, SDL_Surface* window, const SDL_Rect& view);
    void drawWithGeometry();
    void drawRuns(PixelBox area);
    void drawRun(PixelBox area, size_t first, size_t end);
    const LoadedImage* labelImage(const TextLabel& label);
    void forgetUnusedLabels();

    SDL_Renderer* renderer_;
    FontBook& fonts_;
    ExactFit fit_;
    int w_ = 0, h_ = 0;
    std::unique_ptr<LoadedImage> placeholder_, dot_;
    std::unordered_map<const TextLabel*, LabelEntry> labels_;
    long frame_ = 0;
    long labelRenders_ = 0;
    long drawnPixels_ = 0;
    bool incremental_ = false;

    // This frame and the last one, as lists; the areas to draw again.
    std::vector<DrawItem> items_, lastItems_;
    size_t firstOver_ = 0, lastFirstOver_ = 0;  // the first item painted over the game
    // One address for each place in the paint over the game: its items' identity.
    std::array<char, 64> overPlaces_{};
    int fade_ = 0, lastFade_ = 0;
    bool lastFading_ = false, fading_ = false;
    bool drawnBefore_ = false;
    // The fade put on the kept frame on its way into the window (else drawn into it), the frame
    // shown whole, a fade left in the kept frame.
    bool darkenOnTheWayOut_ = false, showWhole_ = false, keptDark_ = false;
    std::vector<PixelBox> areas_;
    // Comparing lists that differ in their nodes: each list's nodes, sorted; the nodes moved.
    std::vector<RunAt> nowIndex_, lastIndex_;
    std::vector<const void*> moved_;

    // The software path: the frame drawn on the CPU and the texture it is shown through where
    // the output is not a window's pixels. While frames are drawn straight into the window's
    // pixels, the kept frame falls behind: `shownAt_` is where the last frame went, and with
    // `keptBehind_` only there is it whole.
    std::unique_ptr<SpriteDrawer> sprites_;
    SDL_Texture* shown_ = nullptr;
    const void* shownAt_ = nullptr;
    bool keptBehind_ = false;
    // The geometry path: the kept frame as a target texture, and one run's vertices.
    SDL_Texture* canvas_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace eng::sdl
