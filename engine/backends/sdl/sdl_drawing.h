// Draws what the engine shows onto an SDL renderer: the covered scene under a pushed one,
// the shown scene, then the fade's black.
//
// Each node draws its children of negative z first, then itself, then the others; an
// invisible node hides its subtree. A node's own opacity and tint modulate only its own
// picture. Turned quads go through SDL_RenderGeometry, others are stretched copies, so scale
// and rotation are exact; the design space is stretched to the output along x and y separately.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"
#include "exact_fit.h"
#include "sdl_fonts.h"

namespace eng {
class Emitter;
class TextLabel;
struct Texture;
}  // namespace eng

namespace eng::sdl {

class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, FontBook& fonts);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    // Clears the output and draws one frame of `engine`.
    void draw(const Engine& engine);
    // Keeps the last frame and draws again only where it changed (what moved, turned, faded
    // or changed its picture or text), then copies the whole frame out. Costs a copy of the
    // frame, saves drawing the still parts of the screen: an idle menu costs little.
    void setIncremental(bool on) { incremental_ = on; }
    // Times a label's text was turned into a texture (it should be once per change of text).
    long labelRenders() const { return labelRenders_; }

private:
    struct LabelEntry {
        std::uint32_t revision = 0;
        std::string text, font;
        float size = 0;
        SDL_Texture* texture = nullptr;
        long lastUsed = 0;
    };

    // One draw call as the frame sees it, to tell what changed since the last frame.
    struct Mark {
        const void* what = nullptr;
        const void* texture = nullptr;
        std::uint32_t extra = 0;  // a label's text revision, an emitter's particle count
        std::uint32_t colour = 0;
        SDL_FRect box{};
    };
    void drawScenes(const Engine& engine);
    void drawChanged(const Engine& engine);
    void mark(const void* what, const void* texture, std::uint32_t extra, SDL_Color c, SDL_FRect box);
    void drawNode(const Node& node, const Affine& parent);
    void drawSelf(const Node& node, const Affine& m);
    void drawTexture(const Texture& t, const Affine& m, Color tint, int opacity);
    void drawQuad(SDL_Texture* texture, Size size, const Affine& m, Color tint, int opacity);
    void drawParticles(const Emitter& emitter, const Affine& m);
    SDL_Texture* labelTexture(const TextLabel& label);
    void forgetUnusedLabels();
    SDL_FPoint toWindow(const Affine& m, Vec2 p) const;

    SDL_Renderer* renderer_;
    FontBook& fonts_;
    ExactFit fit_;
    SDL_Texture* placeholder_ = nullptr;
    SDL_Texture* dot_ = nullptr;
    std::unordered_map<const TextLabel*, LabelEntry> labels_;
    long frame_ = 0;
    long labelRenders_ = 0;
    bool incremental_ = false;
    bool surveying_ = false;
    bool lastFaded_ = false;
    SDL_Texture* canvas_ = nullptr;
    int canvasW_ = 0, canvasH_ = 0;
    std::vector<Mark> marks_, lastMarks_;
    const Node* current_ = nullptr;
};

}  // namespace eng::sdl
