// Drawing kit of the asset generator: colours, a repeatable random source, shapes on a cairo
// context, and writers for PNG pictures, design-space cut-outs and JPEG backgrounds.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gen {

inline constexpr int kDesignW = 1096;
inline constexpr int kDesignH = 640;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb mix(Rgb a, Rgb b, double t);
Rgb shade(Rgb c, double f);  // f < 1 darker, f > 1 lighter (towards white)

inline constexpr Rgb kInk{0.24, 0.16, 0.12};
inline constexpr Rgb kWhite{1, 1, 1};
inline constexpr Rgb kGold{0.98, 0.78, 0.16};

// Same seed, same numbers, on every machine.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    double next();  // 0 ≤ x < 1
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    std::uint32_t state_;
};

std::uint32_t hashName(const std::string& s);

// Shapes; each builds a path, then fill/stroke helpers paint it.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angleDeg = 0);
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void star(cairo_t* cr, double cx, double cy, double r1, double r2, int points, double angleDeg = 90);
void fill(cairo_t* cr, Rgb c, double alpha = 1.0);
void fillStroke(cairo_t* cr, Rgb c, double lineWidth = 3.0, Rgb line = kInk);
void stroke(cairo_t* cr, Rgb c, double lineWidth);
void line(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double width);
void blob(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c);  // filled, outlined ellipse

// Text in pixel space (y down), centred on (x, y).
void text(cairo_t* cr, const std::string& s, double x, double y, double size, Rgb c, bool bold = true,
          Rgb outline = kInk, double outlineWidth = 0);

using Painter = std::function<void(cairo_t*)>;

// Writes a picture of w × h pixels drawn in pixel space (y down).
void writePicture(const std::string& path, int w, int h, const Painter& paint);

// Draws in design space (y up) and writes the w × h cut-out centred on `pos`. Throws when a
// painted pixel falls outside it: the size is fixed, the drawing has to fit.
void writeCutout(const std::string& path, double posX, double posY, const Painter& paint, int w, int h);

// Draws in design space (y up) and writes the whole 1096 × 640 frame.
void writeFullFrame(const std::string& path, const Painter& paint);

// A rectangle in pixel space (y down).
struct Box {
    double x, y, w, h;
};

// Draws in design space (y up) and writes the painted part scaled to fit w × h, as large as
// it can be while none of its pixels falls into a box of `keepClear` (picture pixels);
// with `mayTurn` it may face the other way when that lets it be larger.
void writeFitted(const std::string& path, int w, int h, const Painter& paint, const std::vector<Box>& keepClear = {},
                 bool mayTurn = false);

// Paints the design-space drawing scaled to fit the box (x, y, w, h) of the current context.
void paintFitted(cairo_t* cr, double x, double y, double w, double h, const Painter& paint);

// A background: pixel space, 1096 × 640, written as JPEG.
void writeJpeg(const std::string& path, const Painter& paint);

// Sets the context to draw design-space coordinates into a surface whose top-left corner is
// the design point (left, top).
void designSpace(cairo_t* cr, double left, double top);

}  // namespace gen
