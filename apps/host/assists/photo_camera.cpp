#include "photo_camera.h"

#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "app/animals.h"
#include "app/scene_catalogue.h"
#include "engine/safe_file.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/warnings.h"
#include "finished_look.h"
#include "letterbox.h"
#include "next_move.h"
#include "panel_painter.h"
#include "photo_name.h"

namespace host {

namespace fs = std::filesystem;

namespace {

constexpr double kFlashSeconds = 0.6;
constexpr int kFlashAlpha = 190;  // at its brightest: soft, the game shows through

std::tm localNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm t{};
    localtime_r(&now, &t);
    return t;
}

// A name in the folder not taken yet: the photo's own, or with " 2", " 3" … before ".png".
fs::path freeName(const fs::path& folder, const std::string& name) {
    const fs::path first = folder / name;
    std::error_code ec;
    // Whatever is at a name takes it, a dangling link too.
    if (!fs::exists(fs::symlink_status(first, ec))) return first;
    const std::string stem = first.stem().string();
    for (int n = 2;; ++n) {
        const fs::path p = folder / (stem + " " + std::to_string(n) + ".png");
        if (!fs::exists(fs::symlink_status(p, ec))) return p;
    }
}

}  // namespace

PhotoCamera::PhotoCamera(SDL_Renderer* renderer, eng::sdl::FontBook& fonts, std::string folder, bool keepAspect)
    : renderer_(renderer), drawer_(renderer, fonts), folder_(std::move(folder)), keepAspect_(keepAspect) {}

void PhotoCamera::advance(eng::Engine& engine, double dt) {
    flash_ = std::max(0.0, flash_ - dt);
    const eng::Scene* scene = engine.runningScene();
    if (scene != scene_) {
        scene_ = scene;
        overlayShown_ = false;
    }
    const catalogue::Stage* stage = scene ? catalogue::stageNamed(scene->name()) : nullptr;
    if (!stage || stage->photoAt.empty()) return;
    const bool shown = assist::findShown(engine, std::string(stage->photoAt)) != nullptr;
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
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target);
    {
        const LookOnly look(*scene);
        drawer_.draw(engine);
    }
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, photo->pixels, photo->pitch) == 0;
    SDL_SetRenderTarget(renderer_, before);
    SDL_DestroyTexture(target);
    if (!read) {
        eng::warn(std::string("cannot take the photo: ") + SDL_GetError());
        return nullptr;
    }
    return photo;
}

// Written whole under a hidden name of its own first, then given its name, never over a file
// already there (eng::safe_file): a full disk leaves no half or empty photo behind, and a link
// in the folder is never written through.
bool PhotoCamera::save(const SDL_Surface& photo, const std::string& animal) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        eng::warn("cannot save the photo in " + folder_ + ": " + ec.message());
        return false;
    }
    const fs::path file = freeName(folder_, photoFileName(localNow(), animal));
    auto png = [&photo](int fd, std::string& why) {
        const int own = ::dup(fd);
        std::FILE* out = own >= 0 ? ::fdopen(own, "wb") : nullptr;
        if (!out) {
            if (own >= 0) ::close(own);
            why = std::strerror(errno);
            return false;
        }
        SDL_RWops* rw = SDL_RWFromFP(out, SDL_TRUE);
        if (!rw) {
            std::fclose(out);
            why = SDL_GetError();
            return false;
        }
        const bool written = IMG_SavePNG_RW(const_cast<SDL_Surface*>(&photo), rw, 0) == 0;
        if (!written) why = SDL_GetError();
        // The closing counts: a full disk may show only when what is buffered goes out.
        if (SDL_RWclose(rw) != 0 && written) {
            why = SDL_GetError();
            return false;
        }
        return written;
    };
    std::string why;
    if (!eng::safe_file::write(file.string(), eng::safe_file::Naming::KeepExisting, png, why)) {
        eng::warn("cannot save the photo in " + folder_ + ": " + why);
        return false;
    }
    lastSaved_ = file.string();
    return true;
}

void PhotoCamera::paintFlash(PanelPainter& painter) const {
    if (flash_ <= 0) return;
    const double t = flash_ / kFlashSeconds;  // 1 at the shutter, 0 at the end
    painter.begin();
    painter.fillAll(eng::kWhite, static_cast<int>(std::lround(kFlashAlpha * t * t)));
}

}  // namespace host
