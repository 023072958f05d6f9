#include "icons.h"

#include <cmath>

#include "animals.h"
#include "app/animals.h"
#include "paint.h"

namespace gen {

namespace {

constexpr Rgb kBackdrop{kIconBackdrop[0] / 255.0, kIconBackdrop[1] / 255.0, kIconBackdrop[2] / 255.0};
constexpr Rgb kGlow{0.98, 0.95, 0.8};

void paintCamel(cairo_t* cr) { paintGroomedAnimal(cr, animals::kCamel); }

// A rounded tile of sky over a hill, the camel standing on it, filling most of the icon.
void paintTile(cairo_t* cr, double s) {
    roundRect(cr, 0, 0, s, s, s * 0.2);
    cairo_clip(cr);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, s);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.45, 0.75, 1.0);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.8, 0.93, 1.0);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    ellipse(cr, s * 0.5, s * 1.12, s * 0.85, s * 0.35);
    fill(cr, {0.45, 0.78, 0.35});
    paintFitted(cr, s * 0.08, s * 0.06, s * 0.84, s * 0.84, paintCamel);
}

// A flat backdrop and a soft disc, with the camel inside the safe zone's circle: its art lies
// in the square inscribed in the circle, so no mask a launcher applies cuts it.
void paintMaskable(cairo_t* cr, double s) {
    cairo_set_source_rgb(cr, kBackdrop.r, kBackdrop.g, kBackdrop.b);
    cairo_paint(cr);
    const double safe = s * kSafeZoneDiameter / 2;
    ellipse(cr, s / 2, s / 2, safe * 0.94, safe * 0.94);
    fill(cr, kGlow);
    const double side = safe * std::sqrt(2.0) * 0.94;
    paintFitted(cr, (s - side) / 2, (s - side) / 2, side, side, paintCamel);
}

}  // namespace

void writeIcons(const std::string& dir) {
    for (const IconFile& icon : kIcons) {
        const double s = icon.size;
        writePicture(dir + "/" + icon.name, icon.size, icon.size, [&](cairo_t* cr) {
            if (icon.maskable) {
                paintMaskable(cr, s);
            } else {
                paintTile(cr, s);
            }
        });
    }
}

}  // namespace gen
