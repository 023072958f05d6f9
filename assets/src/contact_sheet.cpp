/*
 * Rebuilds animals from picture files already on disk and saves them as one PNG, so the pack has
 * to be written before either entry point runs. Both walk animalLayers in z order, let shows()
 * pick the pictures by file name and stage, and hand each to place(), which loads and paints it.
 * The contact sheet does this for stages 1 to 3 over backgrounds, then adds dress-up items in
 * stage 3. The silhouettes use stage 3 alone, without items, and keep just the coverage.
 */
#include "contact_sheet.h"

#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>

#include "animals.h"
#include "app/animals.h"

namespace gen {

namespace {

// Which layer pictures show in a stage: stage 1 the arriving coat and the shaver's hair,
// stage 2 the washed coat, stage 3 the groomed coat with the first item of every category.
// The stage number of a coat group picture ("…_hair_2.png" → 2), or 0 for other pictures.
int groupStage(const std::string& file) {
    for (const char* stem : {"_hair_", "_face_", "_headhair_", "_bodyhair_", "_backhair_", "_tailhair_"}) {
        // The N holds the place of the digit, so the last five characters of the tail are "N.png"
        // and the rest is the stem. For "p1_chr_1_hair_2.png" the tail has 11 characters, at is 8
        // and the digit is read at index 14. The stem's leading underscore keeps "_hair_" from
        // matching "_headhair_".
        const std::string tail = std::string(stem) + "N.png";
        if (file.size() < tail.size()) continue;
        const size_t at = file.size() - tail.size();
        const char digit = file[at + tail.size() - 5];
        if (file.compare(at, tail.size() - 5, tail, 0, tail.size() - 5) == 0 && digit >= '1' && digit <= '3' &&
            file.ends_with(".png"))
            return digit - '0';
    }
    return 0;
}

bool shows(const std::string& file, int stage, int animal) {
    const int group = groupStage(file);
    // Must come before the general group rule: for animal 4 the digit in a "_hair_" name is not a
    // stage, so all of these pictures show together in stage 1.
    if (animal == 4 && group > 0 && file.find("_hair_") != std::string::npos) return stage == 1;  // shaver hair
    if (group > 0) return group == stage;
    if (file.ends_with("_hair.png")) return stage == 1;
    if (file.find("hairs_") != std::string::npos || file.find("shampoo") != std::string::npos ||
        file.find("eyeclose") != std::string::npos)
        return false;
    // Animals 2 and 5 keep the smile picture in all three stages; the others swap "_mouth" for
    // "_smile" at stage 3.
    if (file.ends_with("_smile.png")) return stage == 3 || animal == 2 || animal == 5;
    if (file.ends_with("_mouth.png")) return stage != 3;
    return true;
}

// The caller owns the returned surface and must destroy it.
cairo_surface_t* loadPicture(const std::string& path) {
    if (path.ends_with(".png")) return cairo_image_surface_create_from_png(path.c_str());
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (raw == nullptr) throw std::runtime_error("cannot read " + path);
    // ARGB8888 and cairo's ARGB32 are both 32-bit words with alpha in the top byte, so rows can be
    // copied unconverted. Cairo expects premultiplied colour, which makes no difference for opaque
    // pictures such as the JPEG backgrounds.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s->w, s->h);
    cairo_surface_flush(out);
    for (int y = 0; y < s->h; ++y) {
        // Copied row by row because the SDL pitch and the cairo stride may differ.
        std::copy_n(static_cast<unsigned char*>(s->pixels) + y * s->pitch, s->w * 4,
                    cairo_image_surface_get_data(out) + y * cairo_image_surface_get_stride(out));
    }
    cairo_surface_mark_dirty(out);
    SDL_FreeSurface(s);
    return out;
}

// Draws a picture centred on the design point (x, y) of a 1096 × 640 frame at (ox, oy).
void place(cairo_t* cr, const std::string& path, double x, double y, double ox, double oy) {
    cairo_surface_t* p = loadPicture(path);
    const double w = cairo_image_surface_get_width(p), h = cairo_image_surface_get_height(p);
    // Design y points up and cairo's down, hence the flip: a picture 100 high at y = 590 gets its
    // top edge at 640 - 590 - 50 = 0.
    cairo_set_source_surface(cr, p, ox + x - w / 2, oy + (kDesignH - y) - h / 2);
    cairo_paint(cr);
    cairo_surface_destroy(p);
}

// The groomed animal from its layer pictures, in design space, onto a 1096 × 640 frame at (ox, oy).
void groomed(cairo_t* cr, const std::string& dataDir, int animal, double ox, double oy) {
    auto layers = animalLayers(animal);
    // Stable, so layers with equal z keep their table order.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& l, const Layer& r) { return l.z < r.z; });
    for (const Layer& l : layers) {
        if (shows(l.file, 3, animal)) place(cr, dataDir + "/" + l.file, l.x, l.y, ox, oy);
    }
}

}  // namespace

void writeSilhouettes(const std::string& dataDir, const std::string& out) {
    // Each animal's frame cut to where the animals stand, all at one scale, black on white.
    const double left = 290, top = 60, side = 580, scale = 0.4, gap = 10;
    // 580 × 0.4 gives cells of 232 pixels, so six animals with seven gaps make a sheet 1462 wide
    // and 252 high.
    const int cell = static_cast<int>(side * scale);
    const int w = animals::kCount * cell + (animals::kCount + 1) * static_cast<int>(gap), h = cell + 2 * static_cast<int>(gap);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (int a = 1; a <= animals::kCount; ++a) {
        cairo_save(cr);
        cairo_translate(cr, gap + (a - 1) * (cell + gap), gap);
        cairo_rectangle(cr, 0, 0, cell, cell);
        cairo_clip(cr);
        cairo_scale(cr, scale, scale);
        // The animal is gathered in a group so that its alpha can serve as a mask: black goes
        // through wherever any layer painted, whatever its colour.
        cairo_push_group(cr);
        groomed(cr, dataDir, a, -left, -top);
        cairo_pattern_t* animal = cairo_pop_group(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_mask(cr, animal);
        cairo_pattern_destroy(animal);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(sheet, out.c_str());
    cairo_surface_destroy(sheet);
}

void writeContactSheet(const std::string& dataDir, const std::string& out, const std::vector<int>& animals) {
    const char* backgrounds[3] = {"p1_bg.jpg", "p2_bg.jpg", "p3_bg.jpg"};
    const char* items[3] = {"_cap_1.png", "_tie_1.png", "_bell_1.png"};
    const double scale = 0.35;
    const int w = static_cast<int>(3 * kDesignW * scale), h = static_cast<int>(animals.size() * kDesignH * scale);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(sheet);
    cairo_scale(cr, scale, scale);
    for (size_t row = 0; row < animals.size(); ++row) {
        const int a = animals[row];
        auto layers = animalLayers(a);
        std::stable_sort(layers.begin(), layers.end(), [](const Layer& l, const Layer& r) { return l.z < r.z; });
        for (int stage = 1; stage <= 3; ++stage) {
            const double ox = (stage - 1) * kDesignW, oy = static_cast<double>(row) * kDesignH;
            place(cr, dataDir + "/" + backgrounds[stage - 1], kDesignW / 2.0, kDesignH / 2.0, ox, oy);
            for (const Layer& l : layers) {
                if (shows(l.file, stage, a)) place(cr, dataDir + "/" + l.file, l.x, l.y, ox, oy);
            }
            if (stage != 3) continue;
            const std::string p = dataDir + "/p1_chr_" + std::to_string(a);
            for (const char* item : items) {
                // Animal 5 has no cap or tie: its "bell1" picture takes the cap's turn and the tie
                // is skipped, matching what writeItems produces for a seat with its own collar.
                const std::string file = a == 5 && std::string(item) == "_cap_1.png" ? p + "_bell1_1.png" : p + item;
                if (a == 5 && std::string(item) == "_tie_1.png") continue;
                // Bell pictures are drawn 5 points left of their place, so centring them at 553
                // instead of 548 brings them back into line.
                place(cr, file, std::string(item) == "_bell_1.png" ? 553 : 548, 320, ox, oy);
            }
            if (a != 2) place(cr, p + "_shoes_1.png", 548, 320, ox, oy);
        }
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(sheet, out.c_str());
    cairo_surface_destroy(sheet);
}

}  // namespace gen
