/*
 * Watches the running scene after each step and photographs it when the overlay named by its stage
 * goes from hidden to shown. advance() starts the flash and the shutter sound, takePhoto() draws
 * the scene into an offscreen texture and reads it back, and save() encodes the pixels and hands
 * them to the shelf. paintFlash() is separate and only reads the time that advance() counts down.
 */
#include "photo_camera.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "app/animals.h"
#include "app/scene_catalogue.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/warnings.h"
#include "finished_look.h"
#include "folder_shelf.h"
#include "letterbox.h"
#include "next_move.h"
#include "panel_painter.h"
#include "photo_name.h"
#include "png_bytes.h"

namespace host {

namespace {

constexpr double kFlashSeconds = 0.6;
constexpr int kFlashAlpha = 190;  // at its brightest: soft, the game shows through

std::tm localNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

}  // namespace

PhotoCamera::PhotoCamera(SDL_Renderer* renderer, eng::sdl::FontBook& fonts, PhotoShelf& shelf, bool keepAspect)
    : renderer_(renderer), drawer_(renderer, fonts), shelf_(shelf), keepAspect_(keepAspect) {}

// ownShelf_ is declared before shelf_ and so is built first; the other order would bind the
// reference through an empty pointer.
PhotoCamera::PhotoCamera(SDL_Renderer* renderer, eng::sdl::FontBook& fonts, std::string folder, bool keepAspect)
    : renderer_(renderer),
      drawer_(renderer, fonts),
      ownShelf_(std::make_unique<FolderShelf>(std::move(folder))),
      shelf_(*ownShelf_),
      keepAspect_(keepAspect) {}

void PhotoCamera::advance(eng::Engine& engine, double dt) {
    // Counted down before the early returns, so the flash fades even if the scene changes under
    // it.
    flash_ = std::max(0.0, flash_ - dt);
    const eng::Scene* scene = engine.runningScene();
    // The old pointer is compared and not followed, since that scene may be gone. A new scene
    // starts with its overlay taken as hidden.
    if (scene != scene_) {
        scene_ = scene;
        overlayShown_ = false;
    }
    const catalogue::Stage* stage = scene ? catalogue::stageNamed(scene->name()) : nullptr;
    if (!stage || stage->photoAt.empty()) return;
    const bool shown = assist::findShown(engine, std::string(stage->photoAt)) != nullptr;
    // Only the change from hidden to shown counts. An overlay that stays up gives one photo; one
    // that hides and shows again gives another.
    const bool moment = shown && !overlayShown_;
    overlayShown_ = shown;
    if (!moment) return;
    flash_ = kFlashSeconds;
    engine.sound().playEffect(kShutterSound, {});
    const int level = engine.settings().getInt(keys::kLevel, 0);
    if (SurfacePtr photo = takePhoto(engine)) save(*photo, animals::nameWord(animals::indexFromLevel(level)));
}

SurfacePtr PhotoCamera::takePhoto(eng::Engine& engine) {
    eng::Scene* scene = engine.runningScene();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (keepAspect_) {
        const SDL_Rect area = Letterbox{static_cast<float>(w), static_cast<float>(h)}.area();
        w = area.w, h = area.h;
    }
    SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SurfacePtr photo(SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24));
    if (!scene || !target || !photo) {
        if (target) SDL_DestroyTexture(target);
        eng::warn(std::string("cannot take the photo: ") + SDL_GetError());
        return nullptr;
    }
    // The previous target is remembered and put back before the result is checked, so a failed
    // read does not leave later drawing going into the texture.
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target);
    {
        // The guard lives for this one draw and is gone before the pixels are read.
        const LookOnly look(*scene);
        drawer_.draw(engine);
    }
    // Reads from the current target, so it has to come before the target is restored.
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, photo->pixels, photo->pitch) == 0;
    SDL_SetRenderTarget(renderer_, before);
    SDL_DestroyTexture(target);
    if (!read) {
        eng::warn(std::string("cannot take the photo: ") + SDL_GetError());
        return nullptr;
    }
    return photo;
}

bool PhotoCamera::save(const SDL_Surface& photo, const std::string& animal) {
    const std::string name = photoFileName(localNow(), animal);
    const std::string png = pngBytes(const_cast<SDL_Surface&>(photo));
    if (png.empty()) {
        const std::string why = std::string("cannot encode the photo: ") + SDL_GetError();
        eng::warn(why);
        // The shelf's keep() is not reached on this path, so the shelf is told of the failure
        // here.
        shelf_.tell(name, why);
        return false;
    }
    const std::string kept = shelf_.keep(name, png);
    if (kept.empty()) return false;
    lastSaved_ = kept;
    return true;
}

void PhotoCamera::paintFlash(PanelPainter& painter) const {
    if (flash_ <= 0) return;
    const double t = flash_ / kFlashSeconds;  // 1 at the shutter, 0 at the end
    painter.begin();
    // Squaring t makes the flash drop quickly and then linger: 190 at the shutter, 48 at half
    // time, 0 at the end.
    painter.fillAll(eng::kWhite, static_cast<int>(std::lround(kFlashAlpha * t * t)));
}

}  // namespace host
