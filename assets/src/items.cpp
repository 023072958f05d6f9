// Dress-up items: the full-frame pictures worn by each animal, their thumbnails and the
// category buttons.
#include "items.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "animals.h"
#include "app/animals.h"
#include "coat.h"
#include "layout.h"

namespace gen {

namespace {

// The index is the item's variant v, 0 to 3. The painters also borrow entries for contrast, so a
// change shows beyond its own variant: entry 0 also colours the scarf's stripes, the crown's outer
// jewels and the marks on two of the bells.
constexpr Rgb kItemColours[4] = {{0.9, 0.2, 0.25}, {0.2, 0.45, 0.9}, {0.95, 0.45, 0.75}, {0.98, 0.75, 0.1}};

// Where each item sits on each animal, one row per animal of the game's table: the hat's brim,
// the tie's knot, the middle of the bell's band; turned to lie across the neck, scaled to the
// animal. The lion wears its own bell, a collar at the foot of the mane, where the others wear
// the cap and the tie (its "hat" seat); its other bell rings on its tail, so the two never cross.
struct Seat {
    // Position in design units; the angle is in degrees and turns counter-clockwise, because y
    // points up.
    double x, y, scale, angle;
    double band = 50;  // half the width of a bell's band, at full size
};
struct Seats {
    Seat hat, tie, bell;
    bool ownCollar = false;
};
// A bell's band spans the neck from edge to edge (half the neck's width over the scale), so
// that it reads as going round it; ties sit on the throat below the mouth.
constexpr Seats kSeats[] = {
    {{430, 487, 1.0, 8}, {382, 372, 0.6, 0}, {393, 332, 0.7, 28, 30}},
    {{578, 298, 1.0, 0}, {614, 146, 0.8, 0}, {580, 173, 0.8, 0}},
    {{436, 347, 0.85, 10}, {455, 275, 0.5, 28}, {478, 232, 0.6, 28, 30}},
    {{432, 503, 1.0, -12}, {486, 335, 0.75, 21}, {466, 392, 0.8, 21, 44}},
    {{508, 174, 0.85, 0}, {0, 0, 0, 0}, {719, 145, 0.5, 21, 9}, true},
    {{418, 380, 1.0, 0}, {452, 236, 0.9, 0}, {453, 251, 0.7, 33, 28}},
};
static_assert(std::size(kSeats) == animals::kCount, "one row per animal of the game's table");

// How far each hat reaches above its brim, at full size.
constexpr double kHatHeight[4] = {96, 72, 52, 70};

// The scale at which hat v, its brim at height y, stays below the dress-up coin plate.
double hatScale(int v, double y, double wanted) {
    // The plate's bottom is at 580 - 70 / 2 = 545, and 4 units stay free below it. The first
    // animal's brim at 487 leaves 54 units, so the party cone shrinks to 54 / 96 = 0.56; the
    // second's at 298 leaves 243 and keeps its wanted 1.0. A brim at 541 or higher would give a
    // scale of zero or less.
    return std::min(wanted, (kDressUpPlateBottom - 4 - y) / kHatHeight[v]);
}

// Painters in local design units (y up), anchored at the item's place.
void hat(cairo_t* cr, int v) {
    const Rgb c = kItemColours[v];
    switch (v) {
        case 0:  // party cone
            cairo_move_to(cr, -34, 0);
            cairo_line_to(cr, 34, 0);
            cairo_line_to(cr, 0, 78);
            cairo_close_path(cr);
            fillStroke(cr, c, 4);
            for (int i = 1; i <= 3; ++i) {
                // The cone narrows from 34 at the brim to nothing at 78, so the stripe at height
                // 19 reaches 34 * (1 - 19 / 78) = 25.7 to each side.
                const double y = i * 19.0, half = 34 * (1 - y / 78);
                line(cr, -half, y, half, y + 6, kWhite, 5);
            }
            star(cr, 0, 82, 12, 6, 5);
            fillStroke(cr, kGold, 2.5);
            break;
        case 1:  // top hat
            ellipse(cr, 0, 4, 50, 11);
            fillStroke(cr, {0.15, 0.15, 0.25}, 4);
            roundRect(cr, -29, 4, 58, 64, 6);
            fillStroke(cr, {0.15, 0.15, 0.25}, 4);
            cairo_rectangle(cr, -29, 12, 58, 12);
            fill(cr, c);
            break;
        case 2:  // flower sun hat
            ellipse(cr, 0, 6, 58, 13);
            fillStroke(cr, {0.98, 0.85, 0.55}, 4);
            ellipse(cr, 0, 22, 32, 26);
            fillStroke(cr, {0.98, 0.85, 0.55}, 4);
            cairo_rectangle(cr, -31, 8, 62, 8);
            fill(cr, c);
            for (int i = 0; i < 5; ++i) {
                const double a = i * 2 * M_PI / 5;
                ellipse(cr, 24 + 8 * std::cos(a), 16 + 8 * std::sin(a), 6, 6);
                fillStroke(cr, kWhite, 1.5);
            }
            ellipse(cr, 24, 16, 5, 5);
            fill(cr, kGold);
            break;
        default:  // crown
            cairo_move_to(cr, -40, 0);
            cairo_line_to(cr, 40, 0);
            cairo_line_to(cr, 46, 55);
            cairo_line_to(cr, 24, 30);
            cairo_line_to(cr, 0, 66);
            cairo_line_to(cr, -24, 30);
            cairo_line_to(cr, -46, 55);
            cairo_close_path(cr);
            fillStroke(cr, kGold, 4);
            for (const double x : {-22.0, 0.0, 22.0}) {
                ellipse(cr, x, 14, 7, 7);
                fillStroke(cr, x == 0 ? kItemColours[1] : kItemColours[0], 2);
            }
            break;
    }
}

void tie(cairo_t* cr, int v) {
    const Rgb c = kItemColours[v];
    // The necktie and the scarf return early; the code after them is the bow tie shared by
    // variants 0 and 2, with dots for 2 only.
    if (v == 1) {  // necktie
        cairo_move_to(cr, -12, 14);
        cairo_line_to(cr, 12, 14);
        cairo_line_to(cr, 7, 2);
        cairo_line_to(cr, 16, -52);
        cairo_line_to(cr, 0, -68);
        cairo_line_to(cr, -16, -52);
        cairo_line_to(cr, -7, 2);
        cairo_close_path(cr);
        fillStroke(cr, c, 4);
        for (int i = 0; i < 3; ++i) line(cr, -10, -12 - i * 16, 10, -4 - i * 16, kGold, 4);
        return;
    }
    if (v == 3) {  // scarf
        roundRect(cr, -48, -10, 96, 24, 12);
        fillStroke(cr, c, 4);
        roundRect(cr, 14, -62, 22, 60, 8);
        fillStroke(cr, c, 4);
        for (int i = 0; i < 3; ++i) line(cr, 16, -20 - i * 14, 34, -20 - i * 14, kItemColours[0], 4);
        return;
    }
    for (const double side : {-1.0, 1.0}) {  // bow tie
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, side * 42, 26);
        cairo_line_to(cr, side * 42, -26);
        cairo_close_path(cr);
        fillStroke(cr, c, 4);
    }
    if (v == 2) {
        for (const double x : {-26.0, 26.0}) {
            for (const double y : {-9.0, 9.0}) {
                ellipse(cr, x, y, 5, 5);
                fill(cr, kWhite);
            }
        }
    }
    // The knot goes on last to hide the point where the two wings meet.
    ellipse(cr, 0, 0, 11, 13);
    fillStroke(cr, shade(c, 0.8), 4);
}

void bell(cairo_t* cr, int v, double scale, double band = 50) {
    const Rgb colour = kItemColours[(v + 1) % 4];
    const Rgb metal = v == 1 ? Rgb{0.82, 0.84, 0.88} : v == 2 ? Rgb{0.98, 0.6, 0.8} : kGold;
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    // The sag shrinks with the band so that the curve keeps its shape: 22 at the half-width of 50,
    // but 22 * 22 / 50 = 9.7 on the lion's tail.
    const double sag = 22 * band / 50;
    cairo_move_to(cr, -band, 12 + sag);
    cairo_curve_to(cr, -band / 2, 12, band / 2, 12, band, 12 + sag);
    // Stroking uses up the path, so the same curve is built twice: 18 wide in ink, then 12 wide in
    // colour, which leaves a rim of 3 along each side.
    stroke(cr, kInk, 18);
    cairo_move_to(cr, -band, 12 + sag);
    cairo_curve_to(cr, -band / 2, 12, band / 2, 12, band, 12 + sag);
    stroke(cr, colour, 12);
    const double r = v == 3 ? 26 : 20;
    cairo_move_to(cr, -r, -r * 0.9);
    cairo_curve_to(cr, -r, r * 0.9, r, r * 0.9, r, -r * 0.9);
    cairo_close_path(cr);
    fillStroke(cr, metal, 4);
    ellipse(cr, 0, -r * 0.95, 6, 6);
    fillStroke(cr, shade(metal, 0.7), 2.5);
    ellipse(cr, -r * 0.35, r * 0.1, r * 0.18, r * 0.32);
    fill(cr, kWhite, 0.8);
    if (v == 3) {
        star(cr, 0, -2, 10, 4, 5);
        fill(cr, kItemColours[0]);
    }
    if (v == 2) {
        ellipse(cr, 0, -2, 6, 6);
        fill(cr, kItemColours[0]);
    }
    cairo_restore(cr);
}

void shoe(cairo_t* cr, int v) {
    const Rgb c = kItemColours[v];
    if (v == 1) {  // boot
        roundRect(cr, -16, 2, 26, 38, 6);
        fillStroke(cr, c, 3.5);
    }
    // The body covers the foot of the boot's shaft, so the shaft has to be painted first. The sole
    // lies on y = 0, the height that worn sets from the ground.
    cairo_move_to(cr, -22, 0);
    cairo_line_to(cr, 24, 0);
    cairo_curve_to(cr, 30, 0, 30, 18, 14, 20);
    cairo_line_to(cr, -20, 22);
    cairo_close_path(cr);
    fillStroke(cr, c, 3.5);
    line(cr, -22, 2, 26, 2, kWhite, 4);
    if (v == 0 || v == 2) {
        line(cr, -4, 14, 6, 18, kWhite, 2.5);
        line(cr, 2, 12, 12, 16, kWhite, 2.5);
    }
    if (v == 3) {
        star(cr, 0, 11, 7, 3, 5);
        fill(cr, kWhite);
    }
}

// The lion's own bells: larger, with a bow.
void lionBell(cairo_t* cr, int v) {
    // The bell restores the matrix when it is done, so 1.25 enlarges the bell alone and the bow
    // below is in unscaled item units.
    bell(cr, v, 1.25);
    for (const double side : {-1.0, 1.0}) {
        cairo_move_to(cr, 0, 36);
        cairo_line_to(cr, side * 22, 48);
        cairo_line_to(cr, side * 22, 26);
        cairo_close_path(cr);
        fillStroke(cr, kItemColours[(v + 2) % 4], 3);
    }
}

// Category 4 stands for the lion's bell category (file number 5).
void paintItem(cairo_t* cr, int category, int v, double band = 50) {
    switch (category) {
        case 0: hat(cr, v); break;
        case 1: tie(cr, v); break;
        case 2: bell(cr, v, 1.0, band); break;
        case 3: shoe(cr, v); break;
        default: lionBell(cr, v); break;
    }
}

// The item's icon, drawn in design space: the pair of shoes for the shoes.
void iconDrawing(cairo_t* cr, int category, int v) {
    // The exact spot does not matter, since paintFitted finds the ink and scales it; the centre
    // keeps the whole item on the canvas.
    cairo_translate(cr, kDesignW / 2.0, kDesignH / 2.0);
    if (category != 3) return paintItem(cr, category, v);
    shoe(cr, v);
    cairo_translate(cr, 14, -18);
    cairo_scale(cr, 0.9, 0.9);
    shoe(cr, v);
}

void worn(const std::string& dir, int animal, int category, const std::string& stem) {
    for (int v = 0; v < 4; ++v) {
        const std::string file = dir + "/p1_chr_" + std::to_string(animal) + "_" + stem + "_" +
                                 std::to_string(v + 1) + ".png";
        writeFullFrame(file, [=](cairo_t* cr) {
            if (category == 2) cairo_translate(cr, -5, 0);  // the bell overlay stands 5 points right of centre
            if (category == 3) {
                const Feet feet = animalFeet(animal);
                for (int i = 0; i < feet.count; ++i) {
                    cairo_save(cr);
                    cairo_translate(cr, feet.xs[i], feet.ground - 4);
                    shoe(cr, v);
                    cairo_restore(cr);
                }
                return;
            }
            const Seats& seats = kSeats[animal - 1];
            const Seat seat = category == 1 ? seats.tie : category == 2 ? seats.bell : seats.hat;
            const double scale = category == 0 ? hatScale(v, seat.y, seat.scale) : seat.scale;
            cairo_translate(cr, seat.x, seat.y);
            cairo_rotate(cr, seat.angle * M_PI / 180.0);
            cairo_scale(cr, scale, scale);
            paintItem(cr, category, v, seat.band);
        });
    }
}

void thumbnail(const std::string& path, int category, int v) {
    writePicture(path, 84, 84, [=](cairo_t* cr) {
        roundRect(cr, 3, 3, 78, 78, 16);
        fillStroke(cr, {1.0, 0.97, 0.9}, 4, {0.55, 0.35, 0.6});
        // The picture has y down but iconDrawing works with y up; paintFitted paints on a canvas
        // of its own and brings the result over upright. It keeps 2 pixels free on each side of
        // the 60 × 60 box, so an icon spans at most 56.
        paintFitted(cr, 12, 12, 60, 60, [=](cairo_t* c) { iconDrawing(c, category, v); });
    });
}

void categoryButton(const std::string& path, int category) {
    writePicture(path, 92, 92, [=](cairo_t* cr) {
        ellipse(cr, 46, 46, 42, 42);
        fillStroke(cr, {0.55, 0.35, 0.75}, 5, {0.98, 0.9, 1.0});
        ellipse(cr, 46, 46, 33, 33);
        fill(cr, {0.7, 0.5, 0.9});
        paintFitted(cr, 21, 21, 50, 50, [=](cairo_t* c) { iconDrawing(c, category, 0); });
    });
}

}  // namespace

void writeItems(const std::string& dir) {
    for (int animal = 1; animal <= animals::kCount; ++animal) {
        if (kSeats[animal - 1].ownCollar) {
            worn(dir, animal, 4, "bell1");
        } else {
            worn(dir, animal, 0, "cap");
            worn(dir, animal, 1, "tie");
        }
        worn(dir, animal, 2, "bell");
        if (animalFeet(animal).count > 0) worn(dir, animal, 3, "shoes");
    }
    for (int category = 0; category < 5; ++category) {
        const std::string k = std::to_string(category + 1);
        categoryButton(dir + "/p3_btn_" + k + ".png", category);
        for (int v = 0; v < 4; ++v) thumbnail(dir + "/p3_btn_" + k + "_" + std::to_string(v + 1) + ".png", category, v);
    }
}

}  // namespace gen
