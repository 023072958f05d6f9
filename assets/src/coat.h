// Coat, foam and tuft painters shared by every animal, in design space (y up).
#pragma once

#include <functional>
#include <vector>

#include "paint.h"

namespace gen {

// An ellipse, turned by `angle` degrees.
struct Shape {
    double cx, cy, rx, ry, angle = 0;
};

// The looks of a coat: overgrown (the shaver's pictures), groomed once but gone dusty and
// muddy (as the animal arrives), after washing, after the dryer.
enum class Look { Shaggy, Dusty, Washed, Fluffy };

void coat(cairo_t* cr, Shape s, Rgb base, Look look, std::uint32_t seed);
// Tangled, matted tufts that the bath washes away.
void tangle(cairo_t* cr, Shape s, Rgb base, std::uint32_t seed);
// White soap bubbles filling the shape.
void foam(cairo_t* cr, Shape s, std::uint32_t seed);

// One part of a silhouette: a filled path, or a thick line when `width` > 0.
struct Part {
    std::function<void(cairo_t*)> path;
    double width = 0;
};
// Outlines every part, then fills every part, so overlapping parts read as one shape.
void silhouette(cairo_t* cr, Rgb c, const std::vector<Part>& parts, double outline = 6);

// Paints `content` only where `shape` paints (its parts filled): a coat that follows the body.
void within(cairo_t* cr, const std::vector<Part>& shape, const std::function<void(cairo_t*)>& content);

Part oval(double cx, double cy, double rx, double ry, double angle = 0);
Part limb(double x0, double y0, double x1, double y1, double width);
// A thick curve from (x0, y0) to (x3, y3), bending towards the two middle points.
Part curve(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3, double width);
Part leg(double x, double top, double bottom, double width);

// A pair of eyes; closed eyes are curved lids.
void eyes(cairo_t* cr, double x0, double y0, double x1, double y1, double r, bool open, Rgb iris);
// A closed mouth line or a wide open smile, centred on (x, y).
void mouth(cairo_t* cr, double x, double y, double w, bool smile);

}  // namespace gen
