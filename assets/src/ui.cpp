// Menus, panels, buttons, coins, tools and backgrounds.
#include "ui.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "animals.h"
#include "app/animals.h"
#include "coat.h"
#include "layout.h"

namespace gen {

namespace {

using Icon = std::function<void(cairo_t*, double cx, double cy, double r)>;

// Accents shared by the buttons, logo letters, promo tiles and cupboard bottles, so a change here
// shows in several pictures at once. Channels run from 0 to 1.
constexpr Rgb kGreen{0.3, 0.75, 0.35};
constexpr Rgb kBlue{0.25, 0.55, 0.95};
constexpr Rgb kOrange{0.98, 0.6, 0.15};
constexpr Rgb kRed{0.9, 0.25, 0.25};
constexpr Rgb kPurple{0.6, 0.35, 0.8};

std::string at(const std::string& dir, const std::string& file) { return dir + "/" + file; }

// --- icons (pixel space, y down) ---------------------------------------------------------
void playIcon(cairo_t* cr, double cx, double cy, double r) {
    // The flat side lies 0.4 r left of the centre and the tip 0.6 r right. A triangle is heavier
    // at its flat side, so centring its width would make it look pushed to the left.
    cairo_move_to(cr, cx - r * 0.4, cy - r * 0.6);
    cairo_line_to(cr, cx + r * 0.6, cy);
    cairo_line_to(cr, cx - r * 0.4, cy + r * 0.6);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, 3);
}

// Like the other icons, it takes a centre and a radius and scales its shape by r, so one function
// serves buttons of different sizes. The outline width of 3 does not scale and weighs more on a
// small icon.
void arrowIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx - r * 0.6, cy - r * 0.22);
    cairo_line_to(cr, cx, cy - r * 0.22);
    cairo_line_to(cr, cx, cy - r * 0.6);
    cairo_line_to(cr, cx + r * 0.65, cy);
    cairo_line_to(cr, cx, cy + r * 0.6);
    cairo_line_to(cr, cx, cy + r * 0.22);
    cairo_line_to(cr, cx - r * 0.6, cy + r * 0.22);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, 3);
}

void homeIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx - r * 0.7, cy);
    cairo_line_to(cr, cx, cy - r * 0.7);
    cairo_line_to(cr, cx + r * 0.7, cy);
    cairo_line_to(cr, cx + r * 0.5, cy);
    cairo_line_to(cr, cx + r * 0.5, cy + r * 0.6);
    cairo_line_to(cr, cx - r * 0.5, cy + r * 0.6);
    cairo_line_to(cr, cx - r * 0.5, cy);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, 3);
    // The door goes on last because it lies over the white house; its foot at cy + 0.6 r meets the
    // bottom of the walls.
    cairo_rectangle(cr, cx - r * 0.15, cy + r * 0.2, r * 0.3, r * 0.4);
    fill(cr, kOrange);
}

void againIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    // With y pointing down the angles run clockwise. The arc covers 1.7 π, or 306 degrees, and
    // leaves a gap of 54 degrees near the top, with the arrowhead at its right-hand end.
    cairo_arc(cr, cx, cy, r * 0.5, -M_PI * 0.3, M_PI * 1.4);
    stroke(cr, kInk, r * 0.28);
    cairo_new_sub_path(cr);
    // The same arc is laid again for a narrower white pass, which leaves an ink edge of (0.28 -
    // 0.18) / 2 = 0.05 r on either side.
    cairo_arc(cr, cx, cy, r * 0.5, -M_PI * 0.3, M_PI * 1.4);
    stroke(cr, kWhite, r * 0.18);
    // The arrowhead is built round the arc's starting point, at -54 degrees: about 0.29 r right of
    // the centre and 0.40 r above it. The radius 0.5 and the angle must match those of the arc, or
    // the head comes away from the ring.
    const double ax = cx + r * 0.5 * std::cos(-M_PI * 0.3), ay = cy + r * 0.5 * std::sin(-M_PI * 0.3);
    cairo_move_to(cr, ax - r * 0.3, ay - r * 0.1);
    cairo_line_to(cr, ax + r * 0.25, ay - r * 0.25);
    cairo_line_to(cr, ax + r * 0.1, ay + r * 0.3);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, 2.5);
}

void noteIcon(cairo_t* cr, double cx, double cy, double r) {
    ellipse(cr, cx - r * 0.25, cy + r * 0.35, r * 0.22, r * 0.17, -20);
    fillStroke(cr, kWhite, 2.5);
    ellipse(cr, cx + r * 0.35, cy + r * 0.25, r * 0.22, r * 0.17, -20);
    fillStroke(cr, kWhite, 2.5);
    // One open line makes both stems and the beam. Each stem stands just inside the right edge of
    // its note head: the left head ends near cx - 0.03 r and its stem is at cx - 0.05 r.
    cairo_move_to(cr, cx - r * 0.05, cy + r * 0.35);
    cairo_line_to(cr, cx - r * 0.05, cy - r * 0.5);
    cairo_line_to(cr, cx + r * 0.55, cy - r * 0.6);
    cairo_line_to(cr, cx + r * 0.55, cy + r * 0.25);
    stroke(cr, kWhite, r * 0.1);
}

void noteOffIcon(cairo_t* cr, double cx, double cy, double r) {
    noteIcon(cr, cx, cy, r);
    // The wider ink bar goes under the red one, so the red keeps a dark edge where it crosses the
    // white note.
    line(cr, cx - r * 0.6, cy - r * 0.6, cx + r * 0.6, cy + r * 0.6, kInk, r * 0.22);
    line(cr, cx - r * 0.6, cy - r * 0.6, cx + r * 0.6, cy + r * 0.6, kRed, r * 0.13);
}

void crossIcon(cairo_t* cr, double cx, double cy, double r) {
    // The sign s flips the slope, so the two turns draw the two diagonals. Both ink bars are
    // finished before any white goes down; drawing each diagonal complete would run the second
    // one's ink edge across the first one's white.
    for (const double s : {-1.0, 1.0}) {
        line(cr, cx - r * 0.45, cy - s * r * 0.45, cx + r * 0.45, cy + s * r * 0.45, kInk, r * 0.32);
    }
    for (const double s : {-1.0, 1.0}) {
        line(cr, cx - r * 0.45, cy - s * r * 0.45, cx + r * 0.45, cy + s * r * 0.45, kWhite, r * 0.2);
    }
}

void smileIcon(cairo_t* cr, double cx, double cy, double r) {
    ellipse(cr, cx, cy, r * 0.75, r * 0.75);
    fillStroke(cr, kGold, 3);
    for (const double side : {-1.0, 1.0}) {
        ellipse(cr, cx + side * r * 0.26, cy - r * 0.2, r * 0.09, r * 0.14);
        fill(cr, kInk);
    }
    cairo_new_sub_path(cr);
    // With y pointing down, the angles from 27 to 153 degrees pass through the bottom of the
    // circle, which makes the mouth a smile and not a frown.
    cairo_arc(cr, cx, cy + r * 0.02, r * 0.42, M_PI * 0.15, M_PI * 0.85);
    // The mouth is never thinner than 2.5 pixels; the scaled width takes over once r is above 25.
    stroke(cr, kInk, std::max(2.5, r * 0.1));
}

void starIcon(cairo_t* cr, double cx, double cy, double r) {
    star(cr, cx, cy, r * 0.7, r * 0.3, 5, -90);
    fillStroke(cr, kGold, 3);
}

void gamesIcon(cairo_t* cr, double cx, double cy, double r) {
    const Rgb cs[4] = {kRed, kGold, kGreen, kBlue};
    for (int i = 0; i < 4; ++i) {
        // i % 2 gives the column and i / 2 the row, so i = 2 is the lower left square. A pitch of
        // 0.6 r with squares of 0.5 r leaves gaps of 0.1 r and spans -0.55 r to 0.55 r, which
        // keeps the grid centred.
        roundRect(cr, cx - r * 0.55 + (i % 2) * r * 0.6, cy - r * 0.55 + (i / 2) * r * 0.6, r * 0.5, r * 0.5, 5);
        fillStroke(cr, cs[i], 2.5);
    }
}

void coinIcon(cairo_t* cr, double cx, double cy, double r) {
    ellipse(cr, cx, cy, r, r);
    // Coins are drawn from radius 12 on the price tags up to 30 in the store. The minimum keeps
    // the rim visible on the small ones: at r = 12 the scaled width would be 1.44, so 2 is used.
    fillStroke(cr, kGold, std::max(2.0, r * 0.12), {0.6, 0.4, 0.05});
    ellipse(cr, cx, cy, r * 0.7, r * 0.7);
    stroke(cr, {0.85, 0.6, 0.1}, std::max(1.5, r * 0.08));
    star(cr, cx, cy, r * 0.45, r * 0.2, 5, -90);
    fill(cr, {1.0, 0.92, 0.5});
}

void videoIcon(cairo_t* cr, double cx, double cy, double r) {
    roundRect(cr, cx - r * 0.7, cy - r * 0.45, r * 1.0, r * 0.9, 8);
    fillStroke(cr, kWhite, 3);
    cairo_move_to(cr, cx + r * 0.35, cy);
    cairo_line_to(cr, cx + r * 0.8, cy - r * 0.35);
    cairo_line_to(cr, cx + r * 0.8, cy + r * 0.35);
    cairo_close_path(cr);
    fillStroke(cr, kWhite, 3);
    // The camera body reaches from cx - 0.7 r to cx + 0.3 r, so its middle, where the play mark
    // goes, is cx - 0.2 r and not the centre of the icon.
    playIcon(cr, cx - r * 0.2, cy, r * 0.45);
}

// --- buttons -----------------------------------------------------------------------------
void roundButton(const std::string& path, int size, Rgb c, const Icon& icon, bool pressed) {
    writePicture(path, size, size, [=](cairo_t* cr) {
        // The margin of 4 leaves room for the lower edge, which is shifted down by 2, and for the
        // white rim. A button of 90 pixels gets a radius of 41.
        const double r = size / 2.0 - 4;
        const Rgb face = pressed ? shade(c, 0.75) : c;
        ellipse(cr, size / 2.0, size / 2.0 + 2, r, r);
        fill(cr, shade(face, 0.6));
        // Unpressed, the face sits 2 above the middle and the dark disc 2 below it, so a crescent
        // of edge shows underneath. Pressed, the face drops by 2 and covers part of that crescent,
        // and the button looks pushed in.
        ellipse(cr, size / 2.0, size / 2.0 - (pressed ? 0 : 2), r, r);
        fillStroke(cr, face, 4, kWhite);
        ellipse(cr, size / 2.0 - r * 0.3, size / 2.0 - r * 0.45, r * 0.4, r * 0.2, -20);
        fill(cr, kWhite, 0.35);
        icon(cr, size / 2.0, size / 2.0, r * (pressed ? 0.9 : 1.0));
    });
}

void pillButton(const std::string& path, int w, int h, Rgb c, const Icon& icon, const std::string& label,
                bool pressed) {
    writePicture(path, w, h, [=](cairo_t* cr) {
        const Rgb face = pressed ? shade(c, 0.75) : c;
        // The dark shape ends at h - 3 and the face at h - 6, so a strip of 3 pixels stays visible
        // below as the button's thickness. Pressing changes only the colours here; nothing moves.
        roundRect(cr, 3, 5, w - 6, h - 8, h / 2.0 - 3);
        fill(cr, shade(face, 0.6));
        roundRect(cr, 3, 3, w - 6, h - 9, h / 2.0 - 3);
        fillStroke(cr, face, 4, kWhite);
        const double r = h * 0.36;
        // An empty Icon is allowed: the picture is then left out and the label is centred on the
        // whole button.
        if (icon) icon(cr, 10 + r + 4, h / 2.0, r);
        // The icon covers 14 to 14 + 2 r, and the label is centred in what remains up to w. For a
        // button of 220 by 70, r is 25.2, the icon ends at 64.4 and the label's centre is at
        // 142.2. Nothing shrinks a long label to fit.
        text(cr, label, icon ? (w + 2 * r + 14) / 2.0 : w / 2.0, h / 2.0, h * 0.34, kWhite, true, kInk, 3);
    });
}

// A quiet button: pale, thin-lined, grey words, no picture.
void plainButton(const std::string& path, int w, int h, const std::string& label, bool pressed) {
    writePicture(path, w, h, [=](cairo_t* cr) {
        const Rgb face = pressed ? Rgb{0.8, 0.8, 0.82} : Rgb{0.9, 0.9, 0.92};
        // The plate is inset by 8 on each side, so this button looks smaller than a pill button of
        // the same picture size, while both pictures can share one layout.
        roundRect(cr, 8, 8, w - 16, h - 16, (h - 16) / 2.0);
        fillStroke(cr, face, 2.5, {0.6, 0.6, 0.64});
        text(cr, label, w / 2.0, h / 2.0, h * 0.28, {0.45, 0.45, 0.5}, false);
    });
}

// Calls make twice, for the normal picture and for the pressed one, whose name gets "_p" before
// the extension. The callback has to pass the flag on to the button painter, or both files come
// out alike.
void pair(const std::string& dir, const std::string& stem, const std::function<void(const std::string&, bool)>& make) {
    make(at(dir, stem + ".png"), false);
    make(at(dir, stem + "_p.png"), true);
}

void panel(cairo_t* cr, double x, double y, double w, double h, Rgb c) {
    // The shadow reaches 6 further right and 10 further down than the panel, and the picture needs
    // room for it. In the exit overlay the panel at 10 with height 580 puts the shadow's end at
    // 600, the full height of that picture.
    roundRect(cr, x + 6, y + 10, w, h, 36);
    fill(cr, {0, 0, 0}, 0.25);
    roundRect(cr, x, y, w, h, 36);
    fillStroke(cr, c, 8, kWhite);
    roundRect(cr, x + 14, y + 14, w - 28, h - 28, 26);
    stroke(cr, shade(c, 1.25), 4);
}

// --- backgrounds (pixel space) -----------------------------------------------------------
void sky(cairo_t* cr, Rgb top, Rgb bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kDesignH);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context holds its own reference to the pattern once it is set as the source, so this
    // only gives up ours.
    cairo_pattern_destroy(g);
}

void hills(cairo_t* cr, std::uint32_t seed) {
    // The seed alone fixes the scene, so a background comes out the same on each run. Clouds and
    // flowers draw from one generator in turn: adding or removing a draw in the cloud loop moves
    // the flowers as well.
    Rng rng(seed);
    for (int i = 0; i < 5; ++i) {  // clouds
        const double x = rng.range(60, 1040), y = rng.range(40, 200);
        // The four puffs are gathered into one path and filled together. Filled one by one at 0.9
        // opacity, their overlaps would show as denser patches.
        for (int k = 0; k < 4; ++k) ellipse(cr, x + k * 26 - 40, y + (k % 2) * -10, 30, 22);
        fill(cr, kWhite, 0.9);
    }
    // The far hill is painted first, so that the nearer and darker one can cover its lower part.
    // The points are fixed numbers for a picture of 1096 by 640 and do not follow kDesignW or
    // kDesignH.
    cairo_move_to(cr, 0, 420);
    cairo_curve_to(cr, 250, 330, 500, 460, 1096, 380);
    cairo_line_to(cr, 1096, 640);
    cairo_line_to(cr, 0, 640);
    cairo_close_path(cr);
    fill(cr, {0.55, 0.82, 0.4});
    cairo_move_to(cr, 0, 500);
    cairo_curve_to(cr, 400, 430, 700, 540, 1096, 470);
    cairo_line_to(cr, 1096, 640);
    cairo_line_to(cr, 0, 640);
    cairo_close_path(cr);
    fill(cr, {0.42, 0.72, 0.3});
    for (int i = 0; i < 40; ++i) {  // flowers
        const double x = rng.range(0, 1096), y = rng.range(520, 630);
        star(cr, x, y, 6, 3, 5);
        fill(cr, i % 3 == 0 ? kRed : i % 3 == 1 ? kWhite : kGold);
    }
}

void room(cairo_t* cr, Rgb wall, Rgb stripe, Rgb floor, bool tiles) {
    cairo_rectangle(cr, 0, 0, kDesignW, kDesignH);
    fill(cr, wall);
    if (tiles) {
        for (int x = 0; x < kDesignW; x += 56) {
            // The last row starts at 448 and runs on below 470. The floor is painted afterwards
            // and cuts it off, so wall before floor is a needed order.
            for (int y = 0; y < 470; y += 56) {
                roundRect(cr, x + 2, y + 2, 52, 52, 6);
                // The parity of column plus row makes a chequerboard: column 0, row 0 takes the
                // plain stripe colour, and its neighbours to the side and below take the slightly
                // lighter one.
                fill(cr, (x / 56 + y / 56) % 2 == 0 ? stripe : shade(stripe, 1.08));
            }
        }
    } else {
        for (int x = 0; x < kDesignW; x += 60) {
            cairo_rectangle(cr, x, 0, 30, 470);
            fill(cr, stripe);
        }
    }
    cairo_rectangle(cr, 0, 470, kDesignW, 170);
    fill(cr, floor);
    // The boards lean 60 to the left on their way down. Starting left of the picture and ending
    // right of it keeps the pattern going into both lower corners.
    for (int x = -100; x < kDesignW + 100; x += 90) line(cr, x, 470, x - 60, 640, shade(floor, 0.85), 3);
    // The skirting goes on last because it hides the seam between wall and floor at 470 and the
    // upper ends of the board lines.
    cairo_rectangle(cr, 0, 462, kDesignW, 12);
    fill(cr, shade(floor, 0.7));
}

// --- pictures ------------------------------------------------------------------------------
void backgrounds(const std::string& dir) {
    writeJpeg(at(dir, "h_bg.jpg"), [](cairo_t* cr) {
        sky(cr, {0.45, 0.75, 1.0}, {0.8, 0.93, 1.0});
        hills(cr, 11);
    });
    writeJpeg(at(dir, "s1_bg.jpg"), [](cairo_t* cr) {
        sky(cr, {0.55, 0.8, 1.0}, {0.95, 0.9, 0.8});
        hills(cr, 23);
    });
    writeJpeg(at(dir, "p1_bg.jpg"), [](cairo_t* cr) {
        room(cr, {0.98, 0.85, 0.88}, {0.99, 0.9, 0.93}, {0.78, 0.6, 0.45}, false);
        ellipse(cr, 548, 80, 160, 50);  // salon mirror light
        fill(cr, kWhite, 0.4);
    });
    writeJpeg(at(dir, "p2_bg.jpg"), [](cairo_t* cr) {
        room(cr, {0.75, 0.9, 0.98}, {0.82, 0.94, 1.0}, {0.6, 0.75, 0.85}, true);
        for (int i = 0; i < 14; ++i) {  // bubbles drifting up the wall
            // Remainders scatter the bubbles without a random generator: radii stay within 8 to
            // 25. For i = 1 the radius is 15 and the centre is (213, 149).
            const double r = 8 + (i * 7) % 18;
            ellipse(cr, 40 + (i * 173) % 1016, 60 + (i * 89) % 360, r, r);
            fillStroke(cr, {0.92, 0.97, 1.0}, 2, {0.55, 0.72, 0.9});
        }
    });
    writeJpeg(at(dir, "p3_bg.jpg"), [](cairo_t* cr) {
        room(cr, {0.88, 0.8, 0.98}, {0.92, 0.86, 1.0}, {0.7, 0.55, 0.7}, false);
        for (int i = 0; i < 12; ++i) {  // bunting
            const double x = 20 + i * 92;
            cairo_move_to(cr, x, 20);
            cairo_line_to(cr, x + 70, 20);
            cairo_line_to(cr, x + 35, 80);
            cairo_close_path(cr);
            fillStroke(cr, i % 3 == 0 ? kRed : i % 3 == 1 ? kGold : kBlue, 3);
        }
    });
}

void logo(cairo_t* cr, double cx, double cy, double size, double spacing = 0.62) {
    const std::string word = "Furbish";
    // One colour for each letter of the word. A longer word needs more colours here, and the 3 in
    // the centring below, the index of the middle letter, has to change with it.
    const Rgb cs[7] = {kRed, kOrange, kGold, kGreen, kBlue, kPurple, kRed};
    const double hop = size * 0.05;
    for (size_t i = 0; i < word.size(); ++i) {
        // Letters stand at a fixed pitch of size * spacing, whatever their own widths. At size 120
        // and spacing 0.62 the pitch is 74.4, so the first letter is centred 223.2 left of cx and
        // the last 223.2 right of it.
        const double x = cx + (static_cast<double>(i) - 3) * size * spacing;
        // Each letter is drawn twice in the same spot: the pass with the wide white edge comes
        // first, and the one with the thinner ink edge leaves a white halo round it. Even letters
        // hop up and odd ones down.
        text(cr, std::string(1, word[i]), x, cy + (i % 2 == 0 ? -hop : hop), size, cs[i], true, kWhite, 12);
        text(cr, std::string(1, word[i]), x, cy + (i % 2 == 0 ? -hop : hop), size, cs[i], true, kInk, 4);
    }
}

// The home menu's logo letters lie in this band of "h_logo.png" (pixels), above the play
// button and the camel; the animals keep it clear.
constexpr Box kLetterBand{96, 2, 428, 84};

// The part of a w × h picture centred on `at` that a design-space box covers, in its pixels.
Box pixelsOf(Place at, double w, double h, double x0, double y0, double x1, double y1) {
    // The box is clipped to the picture while both are still in design space, where y grows
    // upwards.
    const double left = std::max(x0, at.x - w / 2), right = std::min(x1, at.x + w / 2);
    const double bottom = std::max(y0, at.y - h / 2), top = std::min(y1, at.y + h / 2);
    // A box that only touches the picture's edge counts as outside. The zero width returned here
    // is what clearOf tests for.
    if (right <= left || top <= bottom) return {0, 0, 0, 0};
    // The y axis flips here: the distance is measured down from the picture's top edge. For a 40
    // by 40 picture at (100, 100) and a box with x from 110 to 200 and y from 90 to 105, the
    // result is x 30, y 15, width 10, height 15.
    return {left - (at.x - w / 2), (at.y + h / 2) - top, right - left, top - bottom};
}

std::vector<Box> clearOf(Place at, double w, double h, const std::vector<Box>& designBoxes) {
    std::vector<Box> out;
    for (const Box& b : designBoxes) {
        const Box p = pixelsOf(at, w, h, b.x, b.y, b.x + b.w, b.y + b.h);
        if (p.w > 0) out.push_back(p);
    }
    return out;
}

void home(const std::string& dir) {
    writePicture(at(dir, "Splash.png"), kDesignW, kDesignH, [](cairo_t* cr) {
        sky(cr, {0.6, 0.45, 0.9}, {0.95, 0.7, 0.85});
        for (int i = 0; i < 30; ++i) {
            star(cr, 40 + (i * 137) % 1020, 40 + (i * 71) % 560, 10, 4, 5);
            fill(cr, kWhite, 0.7);
        }
        logo(cr, 548, 290, 120);
        text(cr, "a grooming salon for animal friends", 548, 420, 30, kWhite, true, kInk, 3);
    });
    writePicture(at(dir, "h_logo.png"), static_cast<int>(kLogoW), static_cast<int>(kLogoH), [](cairo_t* cr) {
        // The pale plate is derived from the letter band, 24 wider on either side, so moving the
        // band moves plate, letters and the area the animals avoid together.
        roundRect(cr, kLetterBand.x - 24, 0, kLetterBand.w + 48, kLetterBand.h + 6, 40);
        fill(cr, kWhite, 0.55);
        logo(cr, kLetterBand.x + kLetterBand.w / 2, kLetterBand.y + kLetterBand.h / 2, 70, 0.86);
    });
    // The letters' band in design space, which the animals standing round the logo keep clear.
    const double logoLeft = kLogo.x - kLogoW / 2, logoTop = kLogo.y + kLogoH / 2;
    // These boxes are given by their lower left corner. The band starts 2 below the logo's top and
    // is 84 high, so its lower edge is logoTop - 86.
    const std::vector<Box> letters = {
        {logoLeft + kLetterBand.x, logoTop - kLetterBand.y - kLetterBand.h, kLetterBand.w, kLetterBand.h}};
    for (int i = 1; i <= 3; ++i) {
        const int animals[3] = {2, 1, 4};  // cat, camel, horse stand on the home screen
        const Place p = kHomeAnimals[i - 1];
        // The number in the file name is the place on the screen, not the animal: "h_animal_1.png"
        // shows animal 2. Place and animal lists are both indexed by i - 1 and must stay in step.
        writeFitted(at(dir, "h_animal_" + std::to_string(i) + ".png"), static_cast<int>(kHomeAnimalSize),
                    static_cast<int>(kHomeAnimalSize), [=](cairo_t* cr) { paintGroomedAnimal(cr, animals[i - 1]); },
                    clearOf(p, kHomeAnimalSize, kHomeAnimalSize, letters));
    }
    pair(dir, "h_btn_play", [](const std::string& p, bool pr) { roundButton(p, 200, kGreen, playIcon, pr); });
    pair(dir, "h_btn_soundOn", [](const std::string& p, bool pr) { roundButton(p, 90, kBlue, noteIcon, pr); });
    pair(dir, "h_btn_soundOff", [](const std::string& p, bool pr) { roundButton(p, 90, {0.55, 0.6, 0.7}, noteOffIcon, pr); });
    writePicture(at(dir, "h_btn_parent.png"), 210, 52, [](cairo_t* cr) {
        roundRect(cr, 2, 2, 206, 48, 24);
        fill(cr, kWhite, 0.5);
    });
    writePicture(at(dir, "h_rateus_1.png"), 38, 38, [](cairo_t* cr) {
        star(cr, 19, 20, 17, 7.5, 5, -90);
        fillStroke(cr, {0.85, 0.85, 0.85}, 2.5, {0.5, 0.5, 0.5});
    });
    // The gold star has the same size and position as the grey one before it, so one picture can
    // replace the other without a jump.
    writePicture(at(dir, "h_rateus_2.png"), 38, 38, [](cairo_t* cr) {
        star(cr, 19, 20, 17, 7.5, 5, -90);
        fillStroke(cr, kGold, 2.5, {0.7, 0.45, 0.05});
    });
    roundButton(at(dir, "h_moreGames.png"), 120, kPurple, gamesIcon, false);

    writePicture(at(dir, "e_overlay.png"), 760, 600, [](cairo_t* cr) {
        panel(cr, 10, 10, 740, 580, {0.45, 0.3, 0.7});
        text(cr, "Leaving already?", 380, 42, 30, kWhite, true, kInk, 3);
        text(cr, "More games from us", 380, 538, 26, kWhite, true, kInk, 3);
    });
    writePicture(at(dir, "e_overlay_black.png"), kDesignW, kDesignH, [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    });
    // Staying is the happy, inviting answer; leaving is a plain grey one.
    pair(dir, "e_btn_yes", [](const std::string& p, bool pr) { plainButton(p, 170, 76, "Yes", pr); });
    pair(dir, "e_btn_no", [](const std::string& p, bool pr) { pillButton(p, 170, 76, kGreen, smileIcon, "No", pr); });
    const Rgb promo[4] = {kOrange, kBlue, kGreen, kRed};
    const int promoAnimal[4] = {5, 6, 3, 1};
    for (int i = 0; i < 4; ++i) {
        // The painter captures by reference, including the loop variable, so it must not be kept
        // beyond this turn of the loop. The painters that capture by copy have no such limit.
        writePicture(at(dir, "sh_moreGames" + std::to_string(i + 1) + ".png"), 130, 130, [&](cairo_t* cr) {
            roundRect(cr, 5, 5, 120, 120, 28);
            fillStroke(cr, promo[i], 5, kWhite);
            paintFitted(cr, 15, 15, 100, 100, [&](cairo_t* c) { paintGroomedAnimal(c, promoAnimal[i]); });
            star(cr, 104, 26, 12, 5, 5);
            fill(cr, kWhite, 0.9);
        });
    }
}

// A hand pointing with its index finger, centred on (x, y) in pixel space; `turnDeg` turns
// it from pointing straight up (negative: towards the left).
void pointingHand(cairo_t* cr, double x, double y, double turnDeg) {
    constexpr Rgb kSkin{1.0, 0.84, 0.68};
    // Position, turn and scale are set once and the hand is drawn round its own origin; the
    // restore at the end keeps them from affecting later drawing. With a turn of -40 at (70, 40),
    // the fingertip ends up near (39, 19).
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turnDeg * M_PI / 180.0);
    cairo_scale(cr, 1.3, 1.3);
    roundRect(cr, -15, 18, 30, 11, 4);  // cuff
    fillStroke(cr, kBlue, 3);
    // The order of the parts matters: the palm is painted after the cuff and the finger and hides
    // where they join it. The finger's centre line is x = -8, which the tapping arcs further down
    // share.
    roundRect(cr, -13, -28, 10, 34, 5);  // the pointing finger
    fillStroke(cr, kSkin, 3);
    roundRect(cr, -15, -4, 30, 24, 9);  // palm with the folded fingers
    fillStroke(cr, kSkin, 3);
    for (const double fx : {1.0, 8.0}) line(cr, fx, -2, fx, 6, kInk, 2);
    ellipse(cr, 16, 8, 5, 9, 25);  // thumb
    fillStroke(cr, kSkin, 3);
    for (const double r : {6.0, 11.0}) {  // a little wave above the fingertip, as if it taps
        cairo_new_sub_path(cr);
        cairo_arc(cr, -8, -30, r, M_PI * 1.2, M_PI * 1.8);
        stroke(cr, kWhite, 2.5);
    }
    cairo_restore(cr);
}

void selection(const std::string& dir) {
    // Each animal's touch area is its picture's box; the animals keep out of one another's,
    // and one may face right where that leaves it more room.
    std::vector<Box> boxes;
    // Boxes are built with their lower left corner from places that name the centre, as clearOf
    // expects them.
    for (const Place& p : kSelection) boxes.push_back({p.x - kSelectionW / 2, p.y - kSelectionH / 2, kSelectionW, kSelectionH});
    // Animals count from 1 and kSelection from 0, hence a - 1. The table needs at least
    // animals::kCount places; with fewer, the erase and the lookup would go past its end.
    for (int a = 1; a <= animals::kCount; ++a) {
        std::vector<Box> others = boxes;
        // An animal's own box would cover its entire picture and leave it nowhere to stand, so it
        // is taken out before the rest are passed on.
        others.erase(others.begin() + (a - 1));
        writeFitted(at(dir, "s1_chr_" + std::to_string(a) + ".png"), static_cast<int>(kSelectionW),
                    static_cast<int>(kSelectionH), [=](cairo_t* cr) { paintGroomedAnimal(cr, a); },
                    clearOf(kSelection[a - 1], kSelectionW, kSelectionH, others), true);
    }
    // The sign stands low in its picture, clear of the sheep behind it; a hand above its left
    // end points up at the animals, so the instruction is shown as well as written.
    writePicture(at(dir, "s1_board.png"), 300, 150, [](cairo_t* cr) {
        // The posts come before the board, which covers their tops between 118 and 126.
        line(cr, 90, 118, 90, 148, {0.45, 0.28, 0.15}, 16);
        line(cr, 210, 118, 210, 148, {0.45, 0.28, 0.15}, 16);
        roundRect(cr, 8, 62, 284, 64, 16);
        fillStroke(cr, {0.8, 0.55, 0.3}, 5);
        text(cr, "Pick a friend!", 150, 94, 29, kWhite, true, kInk, 3);
        pointingHand(cr, 70, 40, -40);
    });
}

void loading(const std::string& dir) {
    writePicture(at(dir, "s_back.png"), kDesignW, kDesignH, [](cairo_t* cr) {
        sky(cr, {0.95, 0.75, 0.85}, {0.75, 0.6, 0.95});
        for (int i = 0; i < 24; ++i) {
            ellipse(cr, (i * 211) % 1096, (i * 97) % 640, 24, 24);
            fill(cr, kWhite, 0.25);
        }
    });
    // The frame covers everything but a 600 × 40 slot at the centre, where the bar shows.
    writePicture(at(dir, "s_bg.png"), kDesignW, kDesignH, [](cairo_t* cr) {
        // Under the even-odd rule a rectangle inside another shape becomes a hole. With cairo's
        // default winding rule both rectangles run the same way round, and the slot would be
        // filled in.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        // This paints a band from y 276 to 364 over the full width, with the slot cut out. Above
        // and below it only the rounded frame and the words are drawn.
        cairo_rectangle(cr, 0, 276, kDesignW, 88);
        cairo_rectangle(cr, 248, 300, 600, 40);
        fill(cr, {0.45, 0.3, 0.7});
        roundRect(cr, 228, 270, 640, 100, 50);
        // The frame has to cut out the same slot again, or its fill would close the hole left in
        // the band. The slot is part of the outlined path too, so it gets a white edge of its own.
        cairo_rectangle(cr, 248, 300, 600, 40);
        fillStroke(cr, {0.55, 0.38, 0.82}, 5, kWhite);
        text(cr, "Loading...", 548, 230, 44, kWhite, true, kInk, 4);
    });
    writePicture(at(dir, "s_load_bar.png"), 600, 40, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 600, 40);
        fill(cr, kGreen);
        for (int x = -40; x < 600; x += 40) {
            // Each stripe is 20 wide and leans 40 to the right over the bar's height. The pattern
            // repeats every 40 pixels, and 600 is a multiple of that, so it ends in step at the
            // right edge.
            cairo_move_to(cr, x, 40);
            cairo_line_to(cr, x + 20, 40);
            cairo_line_to(cr, x + 40, 0);
            cairo_line_to(cr, x + 20, 0);
            cairo_close_path(cr);
            fill(cr, shade(kGreen, 1.25));
        }
    });
}

void coins(const std::string& dir) {
    writePicture(at(dir, "c_coin.png"), 52, 52, [](cairo_t* cr) { coinIcon(cr, 26, 26, 23); });
    writePicture(at(dir, "c_coin_menu.png"), static_cast<int>(kPlateW), static_cast<int>(kPlateH), [](cairo_t* cr) {
        roundRect(cr, 4, 4, 232, 62, 31);
        fillStroke(cr, {1.0, 0.95, 0.75}, 5, {0.7, 0.45, 0.1});
        coinIcon(cr, 62, 35, 22);
    });
    // The prices are painted into the pictures as words; changing one here alters the tag and
    // nothing else.
    const char* prices[3] = {"50", "200", "150"};
    for (int i = 0; i < 3; ++i) {
        writePicture(at(dir, "c_coin_" + std::to_string(i + 1) + ".png"), 84, 44, [&](cairo_t* cr) {
            roundRect(cr, 3, 3, 78, 38, 12);
            fillStroke(cr, {1.0, 0.95, 0.75}, 3, {0.7, 0.45, 0.1});
            coinIcon(cr, 20, 22, 12);
            text(cr, prices[i], 56, 22, 20, {0.45, 0.25, 0.05});
        });
    }
    writePicture(at(dir, "c_coin_bg.png"), 416, 300, [](cairo_t* cr) {
        panel(cr, 6, 6, 404, 288, {0.45, 0.3, 0.7});
        text(cr, "Buy this item?", 208, 48, 28, kWhite, true, kInk, 3);
        coinIcon(cr, 120, 115, 24);
    });
    pillButton(at(dir, "c_coin_buy.png"), 130, 72, kGreen, coinIcon, "Buy", false);
    pillButton(at(dir, "c_coin_cancel.png"), 130, 72, kRed, crossIcon, "No", false);

    writePicture(at(dir, "c_store_bg.png"), 1000, 600, [](cairo_t* cr) {
        panel(cr, 10, 10, 980, 580, {0.35, 0.55, 0.85});
        text(cr, "Need more coins?", 500, 80, 44, kWhite, true, kInk, 4);
        // Five coins 85 apart starting at 330 end at 670, which centres the row on the panel's
        // middle at 500. A different count needs a different start.
        for (int i = 0; i < 5; ++i) coinIcon(cr, 330 + i * 85, 420, 30);
        text(cr, "Watch a video and get coins!", 500, 500, 30, kWhite, true, kInk, 3);
    });
    pair(dir, "c_btn_store_1", [](const std::string& p, bool pr) { pillButton(p, 320, 110, kOrange, videoIcon, "Watch", pr); });
    pair(dir, "c_btn_store_3", [](const std::string& p, bool pr) { roundButton(p, 86, kRed, crossIcon, pr); });
    roundButton(at(dir, "c_btn_next.png"), 110, kGreen, arrowIcon, false);

    writePicture(at(dir, "c_complete.png"), kDesignW, kDesignH, [](cairo_t* cr) {
        panel(cr, 248, 100, 600, 470, {0.95, 0.55, 0.3});
        text(cr, "Well done!", 548, 170, 60, kGold, true, kInk, 5);
        for (int i = 0; i < 3; ++i) {
            // The middle star is raised by 14, so the row forms a small arch over the buttons'
            // space.
            star(cr, 448 + i * 100, 250 - (i == 1 ? 14 : 0), 34, 15, 5, -90);
            fillStroke(cr, kGold, 4);
        }
    });
    pair(dir, "c_home", [](const std::string& p, bool pr) { pillButton(p, 220, 70, kBlue, homeIcon, "Home", pr); });
    pair(dir, "c_play_again", [](const std::string& p, bool pr) { pillButton(p, 220, 70, kGreen, againIcon, "Again", pr); });
    pair(dir, "c_next", [](const std::string& p, bool pr) { pillButton(p, 220, 70, kOrange, arrowIcon, "Next", pr); });
    pair(dir, "c_rate_us", [](const std::string& p, bool pr) { pillButton(p, 220, 70, kPurple, starIcon, "Rate", pr); });
    pair(dir, "c_more_games", [](const std::string& p, bool pr) { pillButton(p, 220, 70, kRed, gamesIcon, "Games", pr); });
}

// --- tools (design space, y up, centred on the picture) ----------------------------------
void tools(const std::string& dir) {
    writePicture(at(dir, "p1_btn_shave.png"), 80, 130, [](cairo_t* cr) {  // blade at the bottom
        roundRect(cr, 16, 30, 48, 96, 20);
        fillStroke(cr, {0.3, 0.55, 0.9}, 4);
        roundRect(cr, 8, 4, 64, 32, 8);
        fillStroke(cr, {0.8, 0.82, 0.86}, 4);
        for (int x = 14; x < 68; x += 8) line(cr, x, 6, x, 18, {0.4, 0.4, 0.45}, 2);
        ellipse(cr, 40, 70, 10, 10);
        fillStroke(cr, kRed, 2.5);
    });
    // The nozzle points left at 70 points above the bottom, where the mist comes out.
    writePicture(at(dir, "p1_btn_spray.png"), 100, 130, [](cairo_t* cr) {
        roundRect(cr, 30, 52, 56, 74, 14);
        fillStroke(cr, {0.55, 0.85, 0.95}, 4);
        roundRect(cr, 38, 20, 40, 36, 8);
        fillStroke(cr, {0.95, 0.45, 0.6}, 4);
        // Rows count downwards: the nozzle spans 52 to 68, so its middle is 60 from the top, which
        // is 70 from the bottom in a picture 130 high. Moving it or changing the height moves the
        // point where the mist should start.
        roundRect(cr, 2, 52, 40, 16, 6);
        fillStroke(cr, {0.95, 0.45, 0.6}, 4);
        roundRect(cr, 72, 26, 14, 40, 6);
        fillStroke(cr, {0.95, 0.45, 0.6}, 4);
        ellipse(cr, 58, 96, 12, 16);
        fill(cr, kWhite, 0.5);
    });
    writePicture(at(dir, "p1_btn_dryer.png"), 130, 120, [](cairo_t* cr) {
        // The handle is painted before the body, which hides its upper end; the nozzle goes over
        // the body's left side in the same way.
        roundRect(cr, 70, 50, 30, 66, 10);
        fillStroke(cr, {0.9, 0.35, 0.55}, 4);
        ellipse(cr, 78, 40, 48, 34);
        fillStroke(cr, {0.95, 0.5, 0.7}, 4);
        roundRect(cr, 4, 26, 40, 28, 6);
        fillStroke(cr, {0.8, 0.82, 0.86}, 4);
        for (int i = 0; i < 3; ++i) line(cr, 8, 32 + i * 8, 40, 32 + i * 8, {0.5, 0.5, 0.55}, 2);
        ellipse(cr, 84, 40, 14, 14);
        fillStroke(cr, kWhite, 3);
    });
    writePicture(at(dir, "p2_btn_soap.png"), 130, 96, [](cairo_t* cr) {
        for (int i = 0; i < 5; ++i) {
            ellipse(cr, 24 + i * 20, 20 + (i % 2) * 8, 10, 10);
            fillStroke(cr, {0.97, 0.99, 1.0}, 2, {0.55, 0.72, 0.9});
        }
        // A bar of soap with a pressed-in top and a shine: a picture, never a word.
        roundRect(cr, 8, 30, 114, 60, 24);
        fillStroke(cr, {0.98, 0.6, 0.75}, 4);
        roundRect(cr, 24, 42, 82, 36, 16);
        fillStroke(cr, {1.0, 0.72, 0.84}, 2.5, shade({0.98, 0.6, 0.75}, 0.8));
        ellipse(cr, 46, 50, 14, 4.5, -8);
        fill(cr, kWhite, 0.85);
        ellipse(cr, 88, 68, 5, 2.5, -8);
        fill(cr, kWhite, 0.7);
    });
    // Hangs from above the screen: the pipe comes straight down left of the coin counter's
    // plate to the head, whose spout sits 48 points from the left and 10 from the bottom.
    // The picture is as wide and as short as lets the head hang there, at rest above every
    // animal's head and ears and beside the plate.
    constexpr int kShowerW = 420, kShowerH = 620;
    writePicture(at(dir, "p2_sower.png"), kShowerW, kShowerH, [](cairo_t* cr) {
        constexpr double spoutX = 48, headTop = kShowerH - 50, headBottom = kShowerH - 8;
        // The pipe starts at the picture's top edge and runs 4 into the head, which is painted
        // later and hides its end. The ink line of 26 under the grey one of 18 leaves an edge of 4
        // on either side.
        line(cr, spoutX, 0, spoutX, headTop + 4, kInk, 26);
        line(cr, spoutX, 0, spoutX, headTop + 4, {0.75, 0.78, 0.82}, 18);
        for (const double y : {headTop - 150, headTop - 60}) {  // joints on the pipe
            roundRect(cr, spoutX - 16, y - 8, 32, 16, 4);
            fillStroke(cr, {0.55, 0.58, 0.64}, 3);
        }
        cairo_move_to(cr, spoutX - 40, headBottom);
        cairo_line_to(cr, spoutX + 40, headBottom);
        cairo_line_to(cr, spoutX + 22, headTop);
        cairo_line_to(cr, spoutX - 22, headTop);
        cairo_close_path(cr);
        fillStroke(cr, {0.55, 0.75, 0.95}, 4);
        // Seven holes fit, from x = 16 to 76; the next, at 86, would lie beyond the limit of 80.
        for (double x = spoutX - 32; x <= spoutX + 32; x += 10) {
            ellipse(cr, x, headBottom - 7, 2.5, 2.5);
            fill(cr, {0.2, 0.35, 0.55});
        }
    });
    writePicture(at(dir, "p1_almirah.png"), kDesignW, kDesignH, [](cairo_t* cr) {
        // A cupboard of combs and bottles between x 96 and 330, so that sliding it 1000
        // points to the right takes it right off the screen.
        roundRect(cr, 100, 140, 226, 470, 14);
        fillStroke(cr, {0.75, 0.5, 0.3}, 6);
        for (int s = 0; s < 3; ++s) {
            const double y = 200 + s * 140;
            cairo_rectangle(cr, 112, y, 202, 12);
            fillStroke(cr, {0.55, 0.35, 0.2}, 3);
            for (int b = 0; b < 4; ++b) {
                const Rgb c = b % 3 == 0 ? kBlue : b % 3 == 1 ? kRed : kGreen;
                // Odd bottles start 16 lower and are 16 shorter, so tall and short ones all end at
                // y and stand on the shelf.
                roundRect(cr, 124 + b * 48, y - 70 + (b % 2) * 16, 34, 70 - (b % 2) * 16, 8);
                fillStroke(cr, c, 3);
            }
        }
        cairo_rectangle(cr, 112, 620 - 34, 202, 20);
        fill(cr, {0.55, 0.35, 0.2});
    });
}

void cuttings(const std::string& dir) {
    for (int a = 1; a <= animals::kCount; ++a) {
        for (int k = 1; k <= 5; ++k) {
            // The extension is in capitals here, unlike the other pictures, and must stay so
            // wherever file names are case-sensitive.
            const std::string file = "p1_chr_" + std::to_string(a) + "_cut_hair_" + std::to_string(k) + ".PNG";
            writePicture(at(dir, file), 34, 34, [=](cairo_t* cr) {
                // The seed joins animal and tuft number, so animal 2, tuft 3 uses 23 and each tuft
                // gets its own shape. This holds while there are fewer than ten tufts to an
                // animal.
                Rng rng(static_cast<std::uint32_t>(a * 10 + k));
                const Rgb c = shade(animalCoat(a), 0.9);
                for (int i = 0; i < 7; ++i) {
                    const double x = rng.range(9, 25);
                    cairo_move_to(cr, x, 30);
                    // Strands start between x 9 and 25 and bend by at most 8, so even the control
                    // points stay within 1 to 33 of the 34 pixels.
                    cairo_curve_to(cr, x + rng.range(-8, 8), 20, x + rng.range(-8, 8), 12, x + rng.range(-6, 6), 4);
                    stroke(cr, kInk, 5);
                }
                // A second generator with the same seed replays the same strands for the colour
                // pass. The two loops must make the same draws in the same order, or the colour
                // slips off its ink. Inking all strands first makes them read as one tuft, without
                // ink lines across the coloured hairs.
                Rng again(static_cast<std::uint32_t>(a * 10 + k));
                for (int i = 0; i < 7; ++i) {
                    const double x = again.range(9, 25);
                    cairo_move_to(cr, x, 30);
                    cairo_curve_to(cr, x + again.range(-8, 8), 20, x + again.range(-8, 8), 12, x + again.range(-6, 6), 4);
                    stroke(cr, c, 3);
                }
            });
        }
    }
}

}  // namespace

void writeUi(const std::string& dir) {
    // The steps hand nothing to one another and write different files, so a new group of pictures
    // can be added at any point.
    backgrounds(dir);
    home(dir);
    selection(dir);
    loading(dir);
    coins(dir);
    tools(dir);
    cuttings(dir);
}

}  // namespace gen
