/*
 * Turns painter callbacks into picture files through cairo, and supplies the colour, random and
 * shape helpers those painters draw with. A shape helper adds to the context's current path, and a
 * fill or stroke helper then paints that path and uses it up. Cut-outs and fitted drawings are
 * first painted on an oversized transparent canvas, which is scanned for its inked pixels; that
 * box then decides whether the drawing fits, or how it is scaled and placed. A y-up design space
 * and a y-down pixel space are both in use, so a painter must suit the writer it is handed to.
 * Failed writes surface as exceptions.
 */
#include "paint.h"

#include "text_faces.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace gen {

// Linear blend: t = 0 gives a, t = 1 gives b. t is not clamped, so values outside that range run
// past the end colours.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Up to 1 the factor scales towards black; above 1 the excess is the share of white, so 1.3 goes
// 30% of the way to white and 2 or more is plain white.
Rgb shade(Rgb c, double f) {
    if (f <= 1.0) return {c.r * f, c.g * f, c.b * f};
    return mix(c, kWhite, std::min(1.0, f - 1.0));
}

double Rng::next() {
    // The unsigned 32-bit state wraps on overflow, which is what makes the sequence identical on
    // different machines.
    state_ = state_ * 1664525u + 1013904223u;
    // The low 8 bits of such a generator vary least, so they are dropped; the 24 left, divided by
    // 2^24, stay strictly below 1.
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 24);
}

std::uint32_t hashName(const std::string& s) {
    std::uint32_t h = 2166136261u;
    // Reading bytes as unsigned char keeps non-ASCII names from hashing differently where char is
    // signed. Multiplying after each xor makes the order of letters count.
    for (const unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

// Draws a unit circle under a stretched matrix. The path survives cairo_restore, but the stretch
// does not, so a later stroke has an even width all round.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angleDeg) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angleDeg * M_PI / 180.0);
    cairo_scale(cr, rx, ry);
    // Without a new sub-path, cairo_arc would draw a line from the previous current point to the
    // start of the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Caps the radius at half the shorter side so that corners cannot overlap: a 100 x 20 box
    // asked for r = 30 gets 10.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // Four quarter arcs, starting at the top right in y-down terms; cairo joins the end of one to
    // the start of the next, which draws the straight sides.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Alternates between radius r1 and r2 over 2 * points vertices: 5 points give 10 vertices, 36
// degrees apart. The first r1 tip lies at angleDeg, so 90 points up in design space but down in
// pixel space.
void star(cairo_t* cr, double cx, double cy, double r1, double r2, int points, double angleDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double a = angleDeg * M_PI / 180.0 + i * M_PI / points;
        const double r = i % 2 == 0 ? r1 : r2;
        const double x = cx + r * std::cos(a);
        const double y = cy + r * std::sin(a);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

void fill(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
    cairo_fill(cr);
}

void fillStroke(cairo_t* cr, Rgb c, double lineWidth, Rgb lineColor) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    // Preserving the path leaves it for the outline, which is stroked second so that the fill does
    // not cover its inner half.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, lineColor.r, lineColor.g, lineColor.b);
    cairo_stroke(cr);
}

void stroke(cairo_t* cr, Rgb c, double lineWidth) {
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_stroke(cr);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double width) {
    // Starts a new sub-path but does not clear the path, so anything left unpainted before this
    // call is stroked along with the line.
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    stroke(cr, c, width);
}

void blob(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c) {
    ellipse(cr, cx, cy, rx, ry);
    fillStroke(cr, c);
}

void text(cairo_t* cr, const std::string& s, double x, double y, double size, Rgb c, bool bold, Rgb outline,
          double outlineWidth) {
    cairo_save(cr);
    cairo_set_font_face(cr, textFace(bold));
    cairo_set_font_size(cr, size);
    // Fixed options, so that no setting of the machine shapes the words.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    // The context keeps its own copy of the options, so this one can be released before the text
    // is measured.
    cairo_font_options_destroy(options);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Centres the inked box, not the pen position. With width 40, x_bearing 2 and x = 100 the pen
    // starts at 78 and the ink spans 80 to 120; y_bearing does the same for the baseline.
    cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, s.c_str());
    // The outline goes first and the fill then covers its inner half, so about outlineWidth / 2
    // shows outside the letters.
    if (outlineWidth > 0) {
        cairo_set_source_rgb(cr, outline.r, outline.g, outline.b);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

// Owns an image surface and its context. s is declared before cr because cr is created from it;
// copying is deleted since two owners would destroy the same handles twice.
struct Surface {
    cairo_surface_t* s;
    cairo_t* cr;
    Surface(int w, int h) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(s)) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    }
    ~Surface() {
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    void save(const std::string& path) {
        // Completes pending drawing before the pixels are read. A failed write is only a status
        // code in cairo, so it is turned into an exception here.
        cairo_surface_flush(s);
        if (cairo_surface_write_to_png(s, path.c_str()) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("cannot write " + path);
    }
};

constexpr int kMargin = 240;  // room around the design space for parts that reach past it

}  // namespace

// Maps design (X, Y) to pixel (X - left, top - Y), replacing any earlier matrix. With left = -240
// and top = 880, as paintWithMargin passes, design (0, 0) lands on pixel (240, 880).
void designSpace(cairo_t* cr, double left, double top) {
    cairo_identity_matrix(cr);
    cairo_translate(cr, -left, top);
    cairo_scale(cr, 1, -1);
}

void writePicture(const std::string& path, int w, int h, const Painter& paint) {
    Surface out(w, h);
    paint(out.cr);
    out.save(path);
}

namespace {

constexpr int kBigW = kDesignW + 2 * kMargin;
constexpr int kBigH = kDesignH + 2 * kMargin;

// The box the painted pixels cover, in canvas pixels, end exclusive.
struct Ink {
    // Starts inside out, so the first inked pixel sets all four edges and a blank canvas stays
    // empty().
    int x0 = kBigW, y0 = kBigH, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Paints the design space onto `big` (a kBigW × kBigH canvas, kMargin round the design) and
// finds where its ink lies.
Ink paintWithMargin(Surface& big, const Painter& paint) {
    designSpace(big.cr, -kMargin, kDesignH + kMargin);
    paint(big.cr);
    cairo_surface_flush(big.s);
    const unsigned char* data = cairo_image_surface_get_data(big.s);
    const int stride = cairo_image_surface_get_stride(big.s);
    Ink ink;
    for (int v = 0; v < kBigH; ++v) {
        // Rows are stepped by stride, which may exceed the width in bytes. Read as native 32-bit
        // words, ARGB32 has alpha in the top 8 bits, so even a faint antialiased edge counts as
        // ink.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + v * stride);
        for (int u = 0; u < kBigW; ++u) {
            if ((row[u] >> 24) == 0) continue;
            ink.x0 = std::min(ink.x0, u);
            ink.x1 = std::max(ink.x1, u + 1);
            ink.y0 = std::min(ink.y0, v);
            ink.y1 = std::max(ink.y1, v + 1);
        }
    }
    return ink;
}

}  // namespace

void writeCutout(const std::string& path, double posX, double posY, const Painter& paint, int w, int h) {
    Surface big(kBigW, kBigH);
    const Ink ink = paintWithMargin(big, paint);
    // Pixel column and row of the position in the big canvas, and the cut-out's corner.
    const double left = posX + kMargin - w / 2.0;
    // The y axis flips here: posY = 100 with h = 50 gives 640 + 240 - 100 - 25 = 755. An odd w or
    // h puts the corner on a half pixel.
    const double top = kDesignH + kMargin - posY - h / 2.0;
    // Ink ends are exclusive, so ink may touch the picture's edge exactly. A blank drawing passes
    // and yields a transparent picture.
    if (!ink.empty() && (ink.x0 < left || ink.y0 < top || ink.x1 > left + w || ink.y1 > top + h)) {
        throw std::runtime_error(path + ": the drawing does not fit its " + std::to_string(w) + " x " +
                                 std::to_string(h) + " picture");
    }
    Surface out(w, h);
    cairo_set_source_surface(out.cr, big.s, -left, -top);
    cairo_paint(out.cr);
    out.save(path);
}

namespace {

// Scale and centre of a drawing's ink placed into a w × h picture.
struct Fit {
    double k, cx, cy;  // picture pixel = (canvas pixel - ink centre) * k + (cx, cy)
    bool turned = false;  // mirrored left to right
};

// Whether any ink pixel of `big`, placed by `f`, lands in one of the boxes.
bool touches(const Surface& big, const Ink& ink, const Fit& f, const std::vector<Box>& boxes) {
    const unsigned char* data = cairo_image_surface_get_data(big.s);
    const int stride = cairo_image_surface_get_stride(big.s);
    // The same ink centre that paintPlaced scales around; the two must agree, or the test would
    // check a different placement from the one painted.
    const double mx = (ink.x0 + ink.x1) / 2.0, my = (ink.y0 + ink.y1) / 2.0;
    for (const Box& b : boxes) {
        // Every canvas pixel whose place falls into the box, one picture pixel at a time.
        for (double y = b.y; y < b.y + b.h; y += 0.5) {
            // Half-pixel steps: at scale 0.5 one step moves one canvas pixel.
            for (double x = b.x; x < b.x + b.w; x += 0.5) {
                // Inverts Fit's formula. With k = 0.5, f.cx = 100 and mx = 800, picture x = 110
                // reads canvas column 820, or 780 when turned.
                const int u = static_cast<int>(std::floor((f.turned ? f.cx - x : x - f.cx) / f.k + mx));
                const int v = static_cast<int>(std::floor((y - f.cy) / f.k + my));
                // Also keeps the row and column inside the canvas before the pixel is read.
                if (u < ink.x0 || v < ink.y0 || u >= ink.x1 || v >= ink.y1) continue;
                const auto* row = reinterpret_cast<const std::uint32_t*>(data + v * stride);
                if ((row[u] >> 24) != 0) return true;
            }
        }
    }
    return false;
}

// The largest placement of the ink inside w × h (2 pixels of room) that keeps the boxes
// (grown by 3 pixels) clear; among equal sizes the one nearest the centre, unturned before
// turned (when turning is allowed).
Fit fitAvoiding(const Surface& big, const Ink& ink, int w, int h, const std::vector<Box>& keepClear, bool mayTurn) {
    // Needs non-empty ink, since both sizes are divisors below; writeFitted checks that before
    // calling.
    const double iw = ink.x1 - ink.x0, ih = ink.y1 - ink.y0;
    const double full = std::min((w - 4.0) / iw, (h - 4.0) / ih);
    std::vector<Box> grown;
    for (const Box& b : keepClear) grown.push_back({b.x - 3, b.y - 3, b.w + 6, b.h + 6});
    // Tries 60 sizes, each 2% smaller than the last, down to just above 30% of the full size.
    for (double k = full; k > full * 0.3; k *= 0.98) {
        // Spare room on either side of the centred ink; an offset of rx or ry pushes it right up
        // to the 2-pixel border.
        const double rx = (w - 4.0 - iw * k) / 2.0, ry = (h - 4.0 - ih * k) / 2.0;
        for (const bool turned : {false, true}) {
            if (turned && !mayTurn) continue;
            // A scale of 0 marks that no offset on the 25 x 25 grid has worked yet.
            Fit best{0, 0, 0};
            double bestDist = 1e9;
            for (int j = -12; j <= 12; ++j) {
                for (int i = -12; i <= 12; ++i) {
                    const double dx = rx * i / 12.0, dy = ry * j / 12.0;
                    const double dist = dx * dx + dy * dy;
                    // Skipping offsets that are no nearer to the centre comes first because
                    // touches() is the costly part.
                    if (dist >= bestDist) continue;
                    const Fit f{k, w / 2.0 + dx, h / 2.0 + dy, turned};
                    if (touches(big, ink, f, grown)) continue;
                    best = f;
                    bestDist = dist;
                }
            }
            // Larger sizes have already failed, so the first size with a clear spot is the answer.
            if (best.k > 0) return best;
        }
    }
    throw std::runtime_error("a drawing cannot keep its boxes clear");
}

void paintPlaced(cairo_t* cr, const Surface& big, const Ink& ink, const Fit& f, double x, double y) {
    cairo_save(cr);
    // Cairo applies these in reverse: the ink centre moves to the origin, is scaled and perhaps
    // mirrored, then shifts to its place.
    cairo_translate(cr, x + f.cx, y + f.cy);
    cairo_scale(cr, f.turned ? -f.k : f.k, f.k);
    cairo_translate(cr, -(ink.x0 + ink.x1) / 2.0, -(ink.y0 + ink.y1) / 2.0);
    cairo_set_source_surface(cr, big.s, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

void paintFitted(cairo_t* cr, double x, double y, double w, double h, const Painter& paint) {
    Surface big(kBigW, kBigH);
    const Ink ink = paintWithMargin(big, paint);
    if (ink.empty()) return;
    // No boxes to avoid, so the ink is simply centred at the largest scale leaving 2 pixels of
    // room; small drawings are enlarged.
    const double k = std::min((w - 4.0) / (ink.x1 - ink.x0), (h - 4.0) / (ink.y1 - ink.y0));
    paintPlaced(cr, big, ink, {k, w / 2.0, h / 2.0}, x, y);
}

void writeFitted(const std::string& path, int w, int h, const Painter& paint, const std::vector<Box>& keepClear,
                 bool mayTurn) {
    Surface big(kBigW, kBigH);
    const Ink ink = paintWithMargin(big, paint);
    Surface out(w, h);
    // With no boxes the search settles on full size at the centre. Blank ink skips it and leaves a
    // transparent picture.
    if (!ink.empty()) paintPlaced(out.cr, big, ink, fitAvoiding(big, ink, w, h, keepClear, mayTurn), 0, 0);
    out.save(path);
}

void writeFullFrame(const std::string& path, const Painter& paint) {
    Surface out(kDesignW, kDesignH);
    designSpace(out.cr, 0, kDesignH);
    paint(out.cr);
    out.save(path);
}

void writeJpeg(const std::string& path, const Painter& paint) {
    Surface out(kDesignW, kDesignH);
    paint(out.cr);
    cairo_surface_flush(out.s);
    // Wraps cairo's pixels without copying them, so out must outlive s. Both formats are
    // native-endian 32-bit ARGB, so no conversion is needed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(out.s), kDesignW, kDesignH,
                                                        32, cairo_image_surface_get_stride(out.s),
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) throw std::runtime_error("cannot wrap " + path);
    const int rc = IMG_SaveJPG(s, path.c_str(), 88);
    // Released before the result is checked, so the throw below does not leak it.
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace gen
