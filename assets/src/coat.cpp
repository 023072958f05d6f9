/*
 * Paints the fur in its looks, the tangles and foam that lie over it, and the body parts, eyes and
 * mouth that the animals are built from. coat, tangle and foam work alike: they seed their own
 * generator, move the origin to the shape's centre, scatter details inside its ellipse and restore
 * the context. silhouette and within take lists of parts, which are closures that only lay a path.
 * Random draws are taken in sequence, so adding or removing one changes all the details drawn
 * after it.
 */
#include "coat.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace gen {

namespace {

constexpr Rgb kDull{0.55, 0.52, 0.48};

// Afterwards the shape's centre is 0, 0 and its axes lie along x and y, so the painters use only
// the radii. The angle is in degrees. The caller must save the context before and restore it
// after.
void place(cairo_t* cr, Shape s) {
    cairo_translate(cr, s.cx, s.cy);
    cairo_rotate(cr, s.angle * M_PI / 180.0);
}

// Tests a point against an ellipse around the origin, edge included. Both radii must be above zero
// because they are divided by.
bool inside(double x, double y, double rx, double ry) { return (x * x) / (rx * rx) + (y * y) / (ry * ry) <= 1.0; }

// Overgrown fur: long locks that fall over the edge, each flicked to one side and the lower
// ones hanging longer, with wavy strands inside; soft and drooping, never a ring of spikes.
void shaggy(cairo_t* cr, Shape s, Rgb base, Rng& rng) {
    const Rgb c = shade(mix(base, kDull, 0.45), 0.9);
    const int n = 18;
    // A point at angle a on the ellipse scaled by k, where 1 is the shape's edge.
    const auto at = [&](double a, double k) { return std::pair{s.rx * k * std::cos(a), s.ry * k * std::sin(a)}; };
    cairo_new_path(cr);
    const auto [x0, y0] = at(0, 0.96);
    cairo_move_to(cr, x0, y0);
    for (int i = 0; i < n; ++i) {
        const double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n, da = a1 - a0;
        // y points up, so a negative sine is the lower half. Locks there reach 1.18 to 1.24 of the
        // radius, the upper ones 1.1 to 1.16.
        const double hang = std::sin(a0 + da / 2) < 0 ? 0.08 : 0.0;  // the lower locks hang longer
        const double k = 1.1 + hang + rng.range(0.0, 0.06);
        const auto [c1x, c1y] = at(a0 + 0.15 * da, k);
        // The second control point lies a quarter step beyond the lock's own end, which bends each
        // tip over to one side. The ends at 0.96 form the notches between locks, and the last one
        // meets the starting point.
        const auto [c2x, c2y] = at(a0 + 1.25 * da, k + 0.04);
        const auto [ex, ey] = at(a1, 0.96);
        cairo_curve_to(cr, c1x, c1y, c2x, c2y, ex, ey);
    }
    cairo_close_path(cr);
    fillStroke(cr, c, 3.5);
    // This is the number of tries, since points outside the ellipse are skipped. Radii of 94 and
    // 96 give 100 + 12 = 112.
    const int strands = static_cast<int>(s.rx * s.ry / 90) + 12;
    for (int i = 0; i < strands; ++i) {
        const double x = rng.range(-s.rx, s.rx), y = rng.range(-s.ry, s.ry);
        if (!inside(x, y, s.rx * 0.85, s.ry * 0.85)) continue;
        const double len = rng.range(10, 20);
        const double dx = rng.range(3, 6) * (rng.next() < 0.5 ? -1 : 1);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + dx, y - len * 0.35, x - dx, y - len * 0.65, x + dx * 0.6, y - len);
        stroke(cr, shade(c, i % 3 == 0 ? 1.25 : 0.72), 2.2);
    }
}

void washed(cairo_t* cr, Shape s, Rgb base, Rng& rng) {
    const Rgb c = shade(base, 0.68);
    ellipse(cr, 0, 0, s.rx, s.ry);
    fillStroke(cr, c, 3.5);
    for (int i = 1; i <= 4; ++i) {  // combed, wet strands
        // The strands lie at 0.35, 0, -0.35 and -0.7 of the height. Each spans 0.8 of the
        // ellipse's width at its own height, so the lowest is the shortest, about 0.57 of rx to
        // either side.
        const double y = s.ry * (0.7 - 0.35 * i);
        const double half = s.rx * std::sqrt(std::max(0.0, 1 - (y * y) / (s.ry * s.ry))) * 0.8;
        cairo_move_to(cr, -half, y);
        cairo_curve_to(cr, -half / 3, y + 6, half / 3, y - 6, half, y);
        stroke(cr, shade(c, 1.18), 2.5);
    }
    for (int i = 0; i < 3; ++i) {  // drops
        const double x = rng.range(-s.rx * 0.6, s.rx * 0.6), y = rng.range(-s.ry * 0.5, s.ry * 0.5);
        ellipse(cr, x, y, 4, 6);
        fillStroke(cr, {0.7, 0.88, 1.0}, 1.5, {0.3, 0.5, 0.8});
    }
}

// Round tufts all round the edge, curls inside; `c` is the coat's colour.
void tufts(cairo_t* cr, Shape s, Rgb c, Rng& rng) {
    const double bump = std::min(s.rx, s.ry) * 0.3 + 4;
    // The tufts sit a little more than one radius apart, so neighbours overlap. Radii of 88 and 90
    // give a bump of 30.4 and 15 tufts; small shapes still get 10.
    const int n = std::max(10, static_cast<int>(2 * M_PI * std::max(s.rx, s.ry) / (bump * 1.2)));
    auto bumps = [&](bool outlineOnly) {
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n;
            ellipse(cr, (s.rx - bump * 0.5) * std::cos(a), (s.ry - bump * 0.5) * std::sin(a), bump, bump);
            if (outlineOnly) {
                stroke(cr, kInk, 6);
            } else {
                fill(cr, c);
            }
        }
    };
    // All the ink goes down before any colour. The fills then hide the ink between tufts and leave
    // a single scalloped edge, and the ellipse after them closes the middle.
    bumps(true);
    bumps(false);
    ellipse(cr, 0, 0, s.rx - bump * 0.4, s.ry - bump * 0.4);
    fill(cr, c);
    const int curls = static_cast<int>(s.rx * s.ry / 400) + 3;
    for (int i = 0; i < curls; ++i) {
        const double x = rng.range(-s.rx * 0.7, s.rx * 0.7), y = rng.range(-s.ry * 0.7, s.ry * 0.7);
        if (!inside(x, y, s.rx * 0.75, s.ry * 0.75)) continue;
        // Starts the arc on its own, so that cairo draws no line to it from an earlier point.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, 6, 0.2, M_PI * 1.4);
        stroke(cr, shade(c, 1.3), 2.5);
    }
}

void fluffy(cairo_t* cr, Shape s, Rgb base, Rng& rng) {
    tufts(cr, s, shade(base, 1.15), rng);
    star(cr, s.rx * 0.35, s.ry * 0.4, 9, 3, 4);
    fill(cr, kWhite, 0.9);
}

// The groomed coat after a roll in the dust: the same tufts, a shade drabber, with mud
// splashes and dust specks; a little smaller, as the fluff has fallen flat.
void dusty(cairo_t* cr, Shape s, Rgb base, Rng& rng) {
    // The centre is 0, 0 because place has already moved the origin there; using cx and cy again
    // would shift the coat twice.
    const Shape flat{0, 0, s.rx * 0.92, s.ry * 0.92};
    tufts(cr, flat, shade(mix(base, {0.62, 0.55, 0.45}, 0.45), 0.95), rng);
    const Rgb mud{0.45, 0.32, 0.2};
    const int splashes = static_cast<int>(flat.rx * flat.ry / 900) + 2;
    for (int i = 0; i < splashes; ++i) {
        // At 0.6 of both radii even the corner of the range is inside the ellipse, as 0.36 + 0.36
        // = 0.72, so the splashes need no inside test. The specks reach 0.8 and do.
        const double x = rng.range(-flat.rx * 0.6, flat.rx * 0.6), y = rng.range(-flat.ry * 0.6, flat.ry * 0.6);
        const double r = rng.range(5, 10);
        ellipse(cr, x, y, r * 1.4, r, rng.range(-40, 40));
        fill(cr, mud, 0.85);
        ellipse(cr, x + r * 1.6, y - r * 0.6, r * 0.35, r * 0.35);
        fill(cr, mud, 0.85);
    }
    const int specks = static_cast<int>(flat.rx * flat.ry / 120) + 6;
    for (int i = 0; i < specks; ++i) {
        const double x = rng.range(-flat.rx * 0.8, flat.rx * 0.8), y = rng.range(-flat.ry * 0.8, flat.ry * 0.8);
        if (!inside(x, y, flat.rx * 0.8, flat.ry * 0.8)) continue;
        ellipse(cr, x, y, 1.6, 1.6);
        fill(cr, shade(mud, 0.8), 0.7);
    }
}

}  // namespace

// base is the animal's plain coat colour; each look darkens, dulls or lightens it itself. The seed
// is the only source of chance, so the same arguments repeat the same picture.
void coat(cairo_t* cr, Shape s, Rgb base, Look look, std::uint32_t seed) {
    Rng rng(seed);
    cairo_save(cr);
    place(cr, s);
    switch (look) {
        case Look::Shaggy: shaggy(cr, s, base, rng); break;
        case Look::Dusty: dusty(cr, s, base, rng); break;
        case Look::Washed: washed(cr, s, base, rng); break;
        case Look::Fluffy: fluffy(cr, s, base, rng); break;
    }
    cairo_restore(cr);
}

void tangle(cairo_t* cr, Shape s, Rgb base, std::uint32_t seed) {
    Rng rng(seed);
    const Rgb c = shade(mix(base, {0.45, 0.36, 0.25}, 0.5), 0.85);
    cairo_save(cr);
    place(cr, s);
    const int n = 36;
    cairo_new_path(cr);
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        // Each of the 36 corners gets its own distance from the centre, and straight lines between
        // them make the ragged edge. After the new path, the first line_to only sets the starting
        // point.
        const double k = rng.range(0.8, 1.15);
        cairo_line_to(cr, s.rx * k * std::cos(a), s.ry * k * std::sin(a));
    }
    cairo_close_path(cr);
    fillStroke(cr, c, 3);
    const int loops = static_cast<int>(s.rx * s.ry / 60) + 14;
    for (int i = 0; i < loops; ++i) {
        const double x = rng.range(-s.rx * 0.85, s.rx * 0.85), y = rng.range(-s.ry * 0.85, s.ry * 0.85);
        if (!inside(x, y, s.rx * 0.9, s.ry * 0.9)) continue;
        const double r = rng.range(4, 10);
        cairo_move_to(cr, x - r, y);
        cairo_curve_to(cr, x - r, y + 2 * r, x + 2 * r, y + r, x + r * 0.5, y - r);
        cairo_curve_to(cr, x, y - 2 * r, x - 2 * r, y - r, x + r, y + r * 0.3);
        stroke(cr, i % 3 == 0 ? shade(c, 1.3) : shade(c, 0.6), 2);
    }
    for (int i = 0; i < 5; ++i) {  // burrs caught in the coat
        const double x = rng.range(-s.rx * 0.6, s.rx * 0.6), y = rng.range(-s.ry * 0.6, s.ry * 0.6);
        star(cr, x, y, 6, 3, 7);
        fillStroke(cr, {0.45, 0.5, 0.2}, 1.5);
    }
    cairo_restore(cr);
}

void foam(cairo_t* cr, Shape s, std::uint32_t seed) {
    Rng rng(seed);
    cairo_save(cr);
    place(cr, s);
    // Tries, not bubbles, as in the coats: radii of 104 and 102 give 151 + 20 = 171. Only the
    // centres must lie inside, so bubbles of up to 17 bulge over the edge.
    const int n = static_cast<int>(s.rx * s.ry / 70) + 20;
    for (int i = 0; i < n; ++i) {
        const double x = rng.range(-s.rx, s.rx), y = rng.range(-s.ry, s.ry);
        if (!inside(x, y, s.rx, s.ry)) continue;
        const double r = rng.range(7, 17);
        ellipse(cr, x, y, r, r);
        fillStroke(cr, {0.97, 0.99, 1.0}, 2, {0.55, 0.72, 0.9});
        ellipse(cr, x - r * 0.35, y + r * 0.35, r * 0.25, r * 0.2);
        fill(cr, kWhite);
    }
    cairo_restore(cr);
}

namespace {

// Every part in one colour: filled, or stroked at its width.
void paintParts(cairo_t* cr, Rgb c, const std::vector<Part>& parts) {
    for (const Part& p : parts) {
        cairo_new_path(cr);
        p.path(cr);
        // A part with a width is a centre line to be stroked; one without is a closed shape to be
        // filled.
        if (p.width > 0) {
            stroke(cr, c, p.width);
        } else {
            fill(cr, c);
        }
    }
}

}  // namespace

void silhouette(cairo_t* cr, Rgb c, const std::vector<Part>& parts, double outline) {
    // All parts are inked before any is coloured, so the colour hides the ink where parts overlap
    // and only the outer contour stays. A stroked part is widened by outline, which leaves half of
    // it showing on each side; a filled part is covered on its inner half.
    for (const Part& p : parts) {
        cairo_new_path(cr);
        p.path(cr);
        stroke(cr, kInk, p.width > 0 ? p.width + outline : outline);
    }
    paintParts(cr, c, parts);
}

// Paints the content and the shape into two separate groups and shows the first only where the
// second is opaque. The mask counts by alpha alone, so the ink colour does not appear. Popping a
// group hands over its pattern, which has to be destroyed here once it has been used.
void within(cairo_t* cr, const std::vector<Part>& shape, const std::function<void(cairo_t*)>& content) {
    cairo_push_group(cr);
    content(cr);
    cairo_pattern_t* painted = cairo_pop_group(cr);
    cairo_push_group(cr);
    paintParts(cr, kInk, shape);
    cairo_pattern_t* mask = cairo_pop_group(cr);
    cairo_set_source(cr, painted);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_pattern_destroy(painted);
}

// The numbers are captured by value, here and in the other part makers, because the path is laid
// long after the call has returned.
Part oval(double cx, double cy, double rx, double ry, double angle) {
    return {[=](cairo_t* cr) { ellipse(cr, cx, cy, rx, ry, angle); }};
}

Part limb(double x0, double y0, double x1, double y1, double width) {
    return {[=](cairo_t* cr) {
                cairo_move_to(cr, x0, y0);
                cairo_line_to(cr, x1, y1);
            },
            width};
}

Part curve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3, double width) {
    return {[=](cairo_t* cr) {
                cairo_move_to(cr, x0, y0);
                cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
            },
            width};
}

// x is the middle of the leg, and top must be above bottom for a positive height. A width of 24
// gives corners of 9.6, just short of a half circle.
Part leg(double x, double top, double bottom, double width) {
    return {[=](cairo_t* cr) { roundRect(cr, x - width / 2, bottom, width, top - bottom, width / 2.5); }};
}

void eyes(cairo_t* cr, double x0, double y0, double x1, double y1, double r, bool open, Rgb iris) {
    for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x1, y1}}) {
        if (!open) {
            cairo_new_sub_path(cr);
            // The arc runs from 171 down to 9 degrees by way of 90, so with y pointing up the
            // closed eye is an arch.
            cairo_arc_negative(cr, x, y + r * 0.3, r, M_PI * 0.95, M_PI * 0.05);
            stroke(cr, kInk, 3.5);
            continue;
        }
        // White, iris, pupil and glint are painted from the back to the front; all are sized from
        // r, so the eye keeps its proportions.
        ellipse(cr, x, y, r, r * 1.15);
        fillStroke(cr, kWhite, 2.5);
        ellipse(cr, x - r * 0.1, y - r * 0.1, r * 0.62, r * 0.72);
        fill(cr, iris);
        ellipse(cr, x - r * 0.1, y - r * 0.1, r * 0.32, r * 0.4);
        fill(cr, {0.05, 0.05, 0.05});
        ellipse(cr, x + r * 0.15, y + r * 0.25, r * 0.22, r * 0.22);
        fill(cr, kWhite);
    }
}

void mouth(cairo_t* cr, double x, double y, double w, bool smile) {
    if (!smile) {
        cairo_move_to(cr, x - w / 2, y + 2);
        cairo_curve_to(cr, x - w / 4, y - 3, x + w / 4, y - 3, x + w / 2, y + 2);
        stroke(cr, kInk, 3);
        return;
    }
    cairo_move_to(cr, x - w / 2 - 3, y + 4);
    // The lower lip reaches y + 1 - 0.525 w. For a width of 22 that is 10.55 below y, while the
    // tongue ends 8.8 below, so it stays inside the mouth.
    cairo_curve_to(cr, x - w / 3, y - w * 0.7, x + w / 3, y - w * 0.7, x + w / 2 + 3, y + 4);
    cairo_close_path(cr);
    fillStroke(cr, {0.55, 0.1, 0.12}, 3);
    ellipse(cr, x, y - w * 0.28, w * 0.25, w * 0.12);
    fill(cr, {0.95, 0.45, 0.5});
}

}  // namespace gen
