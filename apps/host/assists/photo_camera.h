// The photo of the finished look: when the dress-up stage's completion overlay first shows
// (at nought size, the moment before it covers the animal) the camera draws the look alone
// (finished_look.h), keeps it as a PNG on the platform's photo shelf (a folder, the browser's
// storage), and plays a soft flash over the window with the pack's shutter sound. A photo that
// cannot be kept costs one warning line and is told by the shelf.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/backends/sdl/sdl_drawing.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/engine.h"
#include "photo_shelf.h"

namespace host {

inline constexpr const char* kShutterSound = "m_camera_shutter.mp3";

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class PanelPainter;

class PhotoCamera {
public:
    // Photos go onto `shelf`; `keepAspect` as the window draws the game.
    PhotoCamera(SDL_Renderer* renderer, eng::sdl::FontBook& fonts, PhotoShelf& shelf, bool keepAspect = false);
    // Photos go into `folder` (made when missing).
    PhotoCamera(SDL_Renderer* renderer, eng::sdl::FontBook& fonts, std::string folder, bool keepAspect = false);

    // After each step of the game: takes the photo when its moment has come.
    void advance(eng::Engine& engine, double dt);
    // The flash over the window, while it lasts: painted as the panels are.
    void paintFlash(PanelPainter& painter) const;
    bool flashing() const { return flash_ > 0; }
    // Where the last photo saved went (empty: none yet): its file, or its name on the shelf.
    const std::string& lastSaved() const { return lastSaved_; }
    PhotoShelf& shelf() { return shelf_; }

    // The look of the running scene as the window would draw it now, at the size of the game
    // in the output (the whole output, or its letterboxed area).
    SurfacePtr takePhoto(eng::Engine& engine);
    // Keeps it on the shelf under a new name; false (with one warning) when it is refused at once.
    bool save(const SDL_Surface& photo, const std::string& animal);

private:
    SDL_Renderer* renderer_;
    eng::sdl::SceneDrawer drawer_;
    std::unique_ptr<PhotoShelf> ownShelf_;
    PhotoShelf& shelf_;
    bool keepAspect_;
    const eng::Scene* scene_ = nullptr;
    bool overlayShown_ = false;
    double flash_ = 0;  // seconds of flash left
    std::string lastSaved_;
};

}  // namespace host
