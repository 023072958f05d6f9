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
};

}  // namespace eng::sdl
