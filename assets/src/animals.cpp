/*
 * Draws six animals, either as a list of separate picture layers or as one finished painting. A
 * table row holds an animal's colours, positions, hair shapes and painter functions. animalLayers
 * walks that row and wraps the parts it finds in closures, so nothing is painted while the list is
 * built; paintGroomedAnimal sorts the same list by z and runs the groomed entries. The painters
 * share one design space with y pointing up, so a layer's x and y say where its picture belongs
 * and do not shift the drawing. Animal numbers start at 1.
 */
#include "animals.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "app/animals.h"
#include "coat.h"

namespace gen {

namespace {

constexpr Rgb kHoof{0.3, 0.22, 0.18};
constexpr Rgb kPink{0.96, 0.62, 0.66};

// A group of three coat pictures (or the single pictures that share its place).
struct Group {
    const char* stem;  // file name part, nullptr when the animal has none
    double x, y;
    Shape shape;
    bool followsBody = false;  // short coat, drawn only where the body is
};

// One row of the table. The rows are filled by position, so a field added or moved here changes
// the meaning of the values after it in all rows; a new optional field belongs at the end with a
// default, as eyesZ has. Null painters and null stems mean that the part has no picture.
struct Art {
    const char* word;
    Rgb skin, fur, iris;
    double px, py;  // where the body and most face parts are placed
    double fx, fy;  // where eyes, mouth, head and ear are placed
    void (*body)(cairo_t*);
    void (*head)(cairo_t*);
    void (*ear)(cairo_t*);
    double eye[5];  // x0, y0, x1, y1, radius
    double mouthAt[3];  // x, y, width
    bool hasMouthFile;  // the cat and the lion only have the smile
    void (*chin)(cairo_t*);  // drawn under the mouth (beards), may be null
    Group hair, bodyHair, backHair, tail;
    double tailStem[4];  // from the rump to the tuft
    Group shave[2];  // the shaver's pictures ("_hair.png", or the horse's "_hair_1/2.png")
    Group hairs[4];
    Group foam[3];
    void (*singleTail)(cairo_t*);
    // An entry whose part is missing is not read: the camel has no ear painter, so its third
    // number has no effect.
    int groomedZ[4];  // dress-up z of mouth, head, ear, hair
    Feet feet;
    std::vector<Part> (*shape)();  // the body's outline, for coats that follow it; may be null
    int eyesZ = 3;  // dress-up z of the eyes (the cat's sit over its head)
};

// Takes the legs from index from up to, but not including, to, so 0 and 2 give the first two and 0
// and 4 give them all.
std::vector<Part> legs(const double (&xs)[4], double top, double bottom, double width, int from, int to) {
    std::vector<Part> out;
    for (int i = from; i < to; ++i) out.push_back(leg(xs[i], top, bottom, width));
    return out;
}

void hooves(cairo_t* cr, const double (&xs)[4], double bottom, double width, Rgb c) {
    // The hoof is 1 wider than the leg on each side and starts 2 below it: a leg that ends at 62
    // gets a hoof from 60 to 76.
    for (const double x : xs) {
        roundRect(cr, x - width / 2 - 1, bottom - 2, width + 2, 16, 5);
        fillStroke(cr, c, 3);
    }
}

// Far legs first, a shade darker, then the near legs and the rest of the body.
void bodyWithLegs(cairo_t* cr, Rgb skin, const double (&xs)[4], double top, double bottom, double width,
                  std::vector<Part> rest, Rgb hoof) {
    // The x positions alternate near, far, near, far. The camel's 455, 490, 600, 635 give far legs
    // at 490 and 635 and near legs at 455 and 600. The pairs are repeated because legs and hooves
    // take arrays of exactly four; the second half is skipped by legs and simply painted over
    // itself by hooves.
    const double far[4] = {xs[1], xs[3], xs[1], xs[3]};
    const double near[4] = {xs[0], xs[2], xs[0], xs[2]};
    // The far legs end 4 higher than the near ones, which sets them back on the ground, and go
    // down first so that the near legs and the body cover their tops.
    silhouette(cr, shade(skin, 0.85), legs(far, top, bottom + 4, width, 0, 2));
    hooves(cr, {far[0], far[1], far[0], far[1]}, bottom + 4, width, shade(hoof, 0.85));
    auto parts = legs(near, top, bottom, width, 0, 2);
    // Near legs and body go into one silhouette, which inks all outlines before it fills, so no
    // line shows where a leg meets the belly.
    parts.insert(parts.end(), rest.begin(), rest.end());
    silhouette(cr, skin, parts);
    hooves(cr, {near[0], near[1], near[0], near[1]}, bottom, width, hoof);
}

// The whole outline, all four legs and the rest, for coats that follow the body.
std::vector<Part> wholeBody(const double (&xs)[4], double top, double bottom, double width, std::vector<Part> rest) {
    auto parts = legs(xs, top, bottom, width, 0, 4);
    parts.insert(parts.end(), rest.begin(), rest.end());
    return parts;
}

// --- camel ------------------------------------------------------------------------------
// One big hump, a long neck that swings forward and down from the chest and up to the head.
constexpr Rgb kCamel{0.85, 0.66, 0.4};
constexpr double kCamelLegs[4] = {455, 490, 600, 635};

// Shared by the body painter and by camelShape, so a coat clipped to the outline keeps matching
// the drawn body when a part is moved here.
std::vector<Part> camelRest() {
    return {oval(548, 255, 122, 58), oval(572, 300, 82, 70), oval(560, 232, 100, 40),
            curve(490, 290, 400, 270, 350, 372, 404, 440, 46), oval(410, 452, 40, 25, -8),
            oval(368, 438, 31, 22, 10)};
}

std::vector<Part> camelShape() { return wholeBody(kCamelLegs, 250, 62, 24, camelRest()); }

void camelBody(cairo_t* cr) {
    bodyWithLegs(cr, kCamel, kCamelLegs, 250, 62, 24, camelRest(), kHoof);
    // Indices 0 and 2 are the near legs; the knees are painted after the body so that they lie on
    // top of the legs.
    for (const double x : {kCamelLegs[0], kCamelLegs[2]}) {  // knobbly knees
        ellipse(cr, x, 140, 14, 10);
        fillStroke(cr, kCamel, 3);
    }
    cairo_move_to(cr, 520, 330);  // the hump's curve, a shade lighter on top
    cairo_curve_to(cr, 545, 362, 600, 362, 625, 330);
    stroke(cr, shade(kCamel, 1.25), 6);
}

// The camel has no ear painter, so its ears belong to this picture. The darker far ear is painted
// first and the near one overlaps it.
void camelHead(cairo_t* cr) {
    ellipse(cr, 448, 472, 8, 14, -30);
    fillStroke(cr, shade(kCamel, 0.85));
    ellipse(cr, 436, 476, 8, 14, -15);
    fillStroke(cr, kCamel);
    ellipse(cr, 344, 442, 5, 3);
    fill(cr, kInk);
}

// --- cat --------------------------------------------------------------------------------
constexpr Rgb kCat{0.96, 0.62, 0.28};

void catBody(cairo_t* cr) {
    cairo_move_to(cr, 650, 60);  // the tail curls round the side
    cairo_curve_to(cr, 720, 60, 730, 140, 700, 170);
    // The tail is a stroked part, 18 wide, in the same silhouette as the body, so the two join
    // without an ink line between them.
    silhouette(cr, kCat,
               {{[](cairo_t* c) {
                     cairo_move_to(c, 640, 50);
                     cairo_curve_to(c, 720, 50, 735, 140, 700, 175);
                 },
                 18},
                oval(573, 105, 85, 90), oval(545, 22, 24, 15), oval(602, 22, 24, 15), oval(600, 245, 68, 66)});
    // Three toe lines for each front paw, centred on the paw ovals at 545 and 602.
    for (const double x : {537.0, 545.0, 553.0, 594.0, 602.0, 610.0}) line(cr, x, 14, x, 24, kInk, 2);
    ellipse(cr, 573, 85, 45, 55);  // pale belly
    fill(cr, shade(kCat, 1.5));
}

void catEar(cairo_t* cr) {
    // side mirrors the ear about x 600: the ears are centred on 555 and 645, with their tips
    // leaning inwards or outwards by the same 14, at 541 and 659.
    for (const double side : {-1.0, 1.0}) {
        const double x = 600 + side * 45;
        cairo_move_to(cr, x - side * 22, 290);
        cairo_line_to(cr, x + side * 14, 352);
        cairo_line_to(cr, x + side * 26, 282);
        cairo_close_path(cr);
        fillStroke(cr, kCat);
        cairo_move_to(cr, x - side * 10, 294);
        cairo_line_to(cr, x + side * 12, 338);
        cairo_line_to(cr, x + side * 18, 290);
        cairo_close_path(cr);
        // The inner ear is filled without ink, so that only the outer triangle has an outline.
        fill(cr, kPink);
    }
}

void catHead(cairo_t* cr) {
    cairo_move_to(cr, 590, 236);
    cairo_line_to(cr, 610, 236);
    cairo_line_to(cr, 600, 226);
    cairo_close_path(cr);
    fillStroke(cr, kPink, 2);
    for (const double side : {-1.0, 1.0}) {
        // Three whiskers a side that fan out: they start 5 apart, at y 221, 226 and 231, and end
        // 12 apart, at 218, 230 and 242.
        for (int i = -1; i <= 1; ++i) {
            line(cr, 600 + side * 22, 226 + i * 5, 600 + side * 70, 230 + i * 12, kInk, 2);
        }
    }
}

// --- goat -------------------------------------------------------------------------------
// A slim, short-haired goat: thin legs, a long face with a pointed beard, horns that sweep
// back, ears out to the side and a short tail that stands up.
constexpr Rgb kGoat{0.9, 0.86, 0.78};
constexpr double kGoatLegs[4] = {470, 505, 610, 645};

// Body, neck, head and muzzle, used for both the drawing and the clipping outline. The legs are
// added by the callers.
std::vector<Part> goatRest() {
    return {oval(560, 190, 112, 46), limb(488, 212, 446, 292, 40), oval(432, 318, 34, 28, -20),
            oval(402, 296, 22, 17, -35)};
}

std::vector<Part> goatShape() { return wholeBody(kGoatLegs, 175, 62, 14, goatRest()); }

void goatBody(cairo_t* cr) {
    // The horns are painted before the body so that the head covers their roots. Each is stroked
    // twice, ink at 14 and horn colour at 9, which leaves 2.5 of ink on either side.
    for (const double dx : {0.0, 14.0}) {  // horns, sweeping up and back
        for (const auto& [c, w] : {std::pair{kInk, 14.0}, std::pair{Rgb{0.62, 0.58, 0.52}, 9.0}}) {
            cairo_move_to(cr, 424 + dx, 336);
            cairo_curve_to(cr, 426 + dx, 372, 452 + dx, 392, 482 + dx, 376);
            stroke(cr, c, w);
        }
    }
    bodyWithLegs(cr, kGoat, kGoatLegs, 175, 62, 14, goatRest(), {0.35, 0.3, 0.28});
}

void goatEar(cairo_t* cr) {
    ellipse(cr, 470, 324, 22, 8, -20);
    fillStroke(cr, shade(kGoat, 0.9));
    ellipse(cr, 392, 334, 18, 7, 30);
    fillStroke(cr, shade(kGoat, 0.9));
}

// Called from the mouth painter, so the beard is part of both mouth pictures and stays when one is
// swapped for the other.
void goatChin(cairo_t* cr) {  // the beard, pointed, under the chin
    cairo_move_to(cr, 388, 282);
    cairo_curve_to(cr, 386, 262, 396, 238, 404, 224);
    cairo_curve_to(cr, 410, 244, 418, 264, 414, 282);
    cairo_close_path(cr);
    fillStroke(cr, shade(kGoat, 0.7));
    for (const double x : {396.0, 404.0}) line(cr, x, 280, x + 2, 246, shade(kGoat, 0.5), 2);
}

// --- horse ------------------------------------------------------------------------------
constexpr Rgb kHorse{0.64, 0.4, 0.22};
constexpr Rgb kMane{0.3, 0.17, 0.1};
constexpr double kHorseLegs[4] = {500, 535, 680, 715};

// The horse has no head painter: its head, muzzle, nostril and blaze are all part of the body
// picture. The nostril and blaze must follow bodyWithLegs, which would otherwise paint over them.
void horseBody(cairo_t* cr) {
    bodyWithLegs(cr, kHorse, kHorseLegs, 250, 62, 28,
                 {oval(610, 270, 140, 64), limb(500, 300, 445, 445, 70), oval(410, 470, 62, 28, -38),
                  oval(366, 430, 28, 24)},
                 kHoof);
    ellipse(cr, 350, 436, 5, 4);
    fill(cr, kInk);
    ellipse(cr, 398, 462, 18, 6, -38);  // blaze down the long face
    fill(cr, shade(kHorse, 1.6));
}

void horseEar(cairo_t* cr) {
    for (const double dx : {0.0, 16.0}) {
        cairo_move_to(cr, 428 + dx, 496);
        cairo_line_to(cr, 436 + dx, 532);
        cairo_line_to(cr, 448 + dx, 494);
        cairo_close_path(cr);
        fillStroke(cr, dx > 0 ? shade(kHorse, 0.85) : kHorse);
    }
}

// --- lion -------------------------------------------------------------------------------
constexpr Rgb kLion{0.96, 0.76, 0.38};
constexpr Rgb kLionMane{0.82, 0.45, 0.16};
constexpr double kLionLegs[4] = {470, 505, 640, 675};

void lionBody(cairo_t* cr) {
    bodyWithLegs(cr, kLion, kLionLegs, 150, 60, 28, {oval(575, 168, 125, 58), oval(510, 200, 50, 45)},
                 shade(kLion, 0.8));
}

void lionHead(cairo_t* cr) {
    // The ears come before the head ellipse, which hides their inner edges.
    for (const double x : {460.0, 542.0}) {
        ellipse(cr, x, 318, 15, 15);
        fillStroke(cr, kLion);
        ellipse(cr, x, 318, 7, 7);
        fill(cr, kPink);
    }
    ellipse(cr, 501, 270, 56, 54);
    fillStroke(cr, kLion);
    ellipse(cr, 490, 247, 16, 13);
    fill(cr, shade(kLion, 1.55));
    ellipse(cr, 512, 247, 16, 13);
    fill(cr, shade(kLion, 1.55));
    cairo_move_to(cr, 491, 263);
    cairo_line_to(cr, 511, 263);
    cairo_line_to(cr, 501, 252);
    cairo_close_path(cr);
    fillStroke(cr, {0.45, 0.25, 0.2}, 2);
}

void lionTail(cairo_t* cr) {
    // The same curve is traced for each stroke, ink at 14 and then coat at 9, for an outline of
    // 2.5 a side. The tuft follows last to cover the end of the tail, and its fixed seed gives it
    // the same shape on each run.
    cairo_move_to(cr, 690, 200);
    cairo_curve_to(cr, 730, 200, 700, 140, 735, 130);
    stroke(cr, kInk, 14);
    cairo_move_to(cr, 690, 200);
    cairo_curve_to(cr, 730, 200, 700, 140, 735, 130);
    stroke(cr, kLion, 9);
    coat(cr, {730, 126, 16, 20, 30}, kLionMane, Look::Fluffy, 55);
}

// --- sheep ------------------------------------------------------------------------------
constexpr Rgb kSheepSkin{0.42, 0.34, 0.34};
constexpr Rgb kWool{0.97, 0.95, 0.87};
constexpr double kSheepLegs[4] = {470, 505, 620, 655};

// The sheep has neither a head nor an ear painter, so the head and the two ears, tilted 20 degrees
// in opposite directions, are ovals of the body.
void sheepBody(cairo_t* cr) {
    bodyWithLegs(cr, kSheepSkin, kSheepLegs, 160, 62, 20,
                 {oval(568, 190, 120, 60), limb(470, 225, 428, 290, 42), oval(410, 320, 36, 46),
                  oval(372, 338, 22, 9, 20), oval(448, 338, 22, 9, -20)},
                 {0.15, 0.12, 0.12});
}

// A paler muzzle that the mouth painter puts under the mouth, so it is part of both mouth
// pictures.
void sheepChin(cairo_t* cr) {
    ellipse(cr, 408, 276, 14, 9);
    fillStroke(cr, shade(kSheepSkin, 1.2), 2.5);
}

// The per-animal table, one row per animal of the game's table and in its order. Positions
// follow the stages' tables; shapes are drawn around them.
constexpr Art kArt[] = {
    {"camel", kCamel, kCamel, {0.35, 0.2, 0.1}, 483, 300, 483, 300, camelBody, camelHead, nullptr,
     {395, 455, 422, 457, 9}, {350, 416, 22}, true, nullptr,
     {"hair", 430, 485, {430, 480, 30, 13}},
     {"bodyhair", 475, 198, {476, 202, 62, 46}, true},
     {"backhair", 628, 192, {624, 200, 60, 46}, true},
     {"tailhair", 688, 230, {692, 222, 10, 22, 8}},
     {668, 278, 690, 240},
     {{"hair", 533, 300, {548, 290, 118, 70}}, {nullptr, 0, 0, {}}},
     {},
     {{"shampoo_1", 430, 485, {430, 482, 42, 22}}, {"shampoo_2", 475, 198, {476, 202, 76, 50}},
      {"shampoo_3", 628, 192, {624, 200, 70, 50}}},
     nullptr, {1, 2, 0, 2}, {{455, 490, 600, 635}, 62, 4}, camelShape},
    {"cat", kCat, kCat, {0.3, 0.7, 0.25}, 573, 115, 563, 190, catBody, catHead, catEar,
     {578, 258, 622, 258, 12}, {600, 213, 22}, false, nullptr,
     {"face", 613, 270, {612, 272, 62, 40}},
     {"hair", 573, 115, {573, 108, 88, 90}},
     {nullptr, 0, 0, {}},
     {nullptr, 0, 0, {}},
     {},
     {{"hair", 573, 115, {573, 108, 94, 96}}, {nullptr, 0, 0, {}}},
     {},
     {{"shampoo_1", 571, 190, {578, 172, 104, 146}}, {nullptr, 0, 0, {}}, {nullptr, 0, 0, {}}},
     nullptr, {6, 6, 5, 5}, {{}, 0, 0}, nullptr, 6},
    {"goat", kGoat, kGoat, {0.75, 0.55, 0.1}, 553, 185, 553, 185, goatBody, nullptr, goatEar,
     {412, 327, 437, 328, 8}, {398, 272, 16}, true, goatChin,
     {"hair", 428, 330, {430, 344, 20, 11}},
     {"bodyhair", 503, 180, {505, 188, 66, 44}, true},
     {"backhair", 623, 180, {620, 188, 60, 44}, true},
     {"tailhair", 663, 250, {666, 252, 8, 16, -15}},
     {658, 225, 665, 242},
     {{"hair", 548, 175, {556, 190, 118, 56}}, {nullptr, 0, 0, {}}},
     {{"hairs_1", 428, 330, {430, 342, 28, 16}}, {"hairs_2", 503, 180, {505, 188, 60, 40}},
      {"hairs_3", 623, 180, {620, 188, 56, 40}}, {"hairs_4", 663, 250, {665, 250, 11, 20, -15}}},
     {{"shampoo_1", 428, 330, {430, 342, 34, 22}}, {"shampoo_2", 503, 180, {505, 188, 70, 48}},
      {"shampoo_3", 623, 180, {620, 188, 64, 48}}},
     nullptr, {-1, 2, 3, 2}, {{470, 505, 610, 645}, 62, 4}, goatShape},
    {"horse", kHorse, kMane, {0.35, 0.2, 0.1}, 540, 305, 540, 305, horseBody, nullptr, horseEar,
     {404, 487, 428, 491, 8}, {354, 416, 20}, true, nullptr,
     {"headhair", 453, 435, {464, 439, 76, 18, 112}},
     {nullptr, 0, 0, {}},
     {nullptr, 0, 0, {}},
     {"tailhair", 788, 220, {790, 215, 76, 28, -67}},
     {748, 290, 770, 262},
     {{"hair_1", 453, 435, {453, 435, 94, 42, 112}}, {"hair_2", 788, 220, {790, 215, 88, 38, -67}}},
     {{"hairs_1", 453, 435, {453, 435, 88, 38, 112}}, {"hairs_2", 788, 220, {790, 215, 82, 34, -67}},
      {nullptr, 0, 0, {}}, {nullptr, 0, 0, {}}},
     {{"shampoo_1", 453, 435, {453, 435, 86, 36, 112}}, {"shampoo_2", 788, 220, {790, 215, 80, 32, -67}},
      {nullptr, 0, 0, {}}},
     nullptr, {1, 2, 3, 1}, {{500, 535, 680, 715}, 62, 4}},
    {"lion", kLion, kLionMane, {0.7, 0.45, 0.1}, 521, 198, 521, 198, lionBody, lionHead, nullptr,
     {482, 284, 520, 284, 9}, {501, 236, 24}, false, nullptr,
     {"hair", 501, 268, {501, 268, 100, 98}},
     {nullptr, 0, 0, {}},
     {nullptr, 0, 0, {}},
     {nullptr, 0, 0, {}},
     {},
     {{"hair", 501, 268, {501, 268, 110, 108}}, {nullptr, 0, 0, {}}},
     {},
     {{"shampoo", 501, 268, {501, 268, 104, 102}}, {nullptr, 0, 0, {}}, {nullptr, 0, 0, {}}},
     lionTail, {3, 2, 3, 0}, {{470, 505, 640, 675}, 60, 4}},
    {"sheep", kSheepSkin, kWool, {0.45, 0.3, 0.15}, 503, 195, 503, 195, sheepBody, nullptr, nullptr,
     {397, 328, 423, 328, 9}, {408, 274, 14}, true, sheepChin,
     {"hair", 418, 355, {418, 358, 50, 30}},
     {"bodyhair", 568, 190, {568, 192, 142, 80}},
     {nullptr, 0, 0, {}},
     {"tailhair", 701, 235, {701, 235, 28, 26}},
     {},
     {{"hair", 558, 200, {560, 200, 154, 90}}, {nullptr, 0, 0, {}}},
     {},
     {{"shampoo_1", 418, 355, {418, 358, 52, 32}}, {"shampoo_2", 568, 190, {568, 192, 144, 82}},
      {"shampoo_3", 701, 250, {701, 244, 34, 36}}},
     nullptr, {-1, 2, 3, 2}, {{470, 505, 620, 655}, 62, 4}},
};

// Rows are found by animal number alone, so a row out of order would draw the wrong animal under a
// right file name. The count is compared first, which keeps the loop within both tables.
constexpr bool rowsFollowTheGame() {
    if (std::size(kArt) != animals::kCount) return false;
    for (int i = 0; i < animals::kCount; ++i)
        if (std::string_view(kArt[i].word) != animals::kNameWords[static_cast<std::size_t>(i)]) return false;
    return true;
}
static_assert(rowsFollowTheGame(), "one drawing per animal of the game's table, in its order");

// Indexed by picture number minus 1: picture 1 is dusty, 2 washed and 3 fluffy, the one that the
// groomed look shows.
constexpr Look kLooks[3] = {Look::Dusty, Look::Washed, Look::Fluffy};

std::string prefix(int animal) { return animals::pictureFile(animal, ""); }

void tailStem(cairo_t* cr, const Art& a) {
    // A first coordinate of 0 stands for no stem, as in the rows that leave these four numbers
    // empty. Otherwise ink at 14 under skin at 9 gives a border of 2.5 a side.
    if (a.tailStem[0] == 0) return;
    line(cr, a.tailStem[0], a.tailStem[1], a.tailStem[2], a.tailStem[3], kInk, 14);
    line(cr, a.tailStem[0], a.tailStem[1], a.tailStem[2], a.tailStem[3], a.skin, 9);
}

}  // namespace

// The number must be from 1 to the number of rows; it is not checked here, in animalCoat or in
// animalLayers.
Feet animalFeet(int animal) { return kArt[animal - 1].feet; }
Rgb animalCoat(int animal) { return kArt[animal - 1].fur; }

// Builds the layers in painting order for equal z, which paintGroomedAnimal relies on. The
// painters keep references into kArt, which lives as long as the program, so they may be called
// after this function has returned; loop variables and the seed are copied because they do not
// last.
std::vector<Layer> animalLayers(int animal) {
    const Art& a = kArt[animal - 1];
    const std::string p = prefix(animal);
    // Each animal has its own thousand of seeds, and the offsets below stay under 1000: tails 11
    // to 13, coats 101 to 303, shaver 500 and 501, tangles from 600, foam from 700. The goat's
    // second body hair picture gets 3000 + 200 + 2 = 3202.
    const std::uint32_t seed = static_cast<std::uint32_t>(animal) * 1000u;
    std::vector<Layer> out;
    auto add = [&](const std::string& suffix, double x, double y, int z, bool groomed, Painter paint) {
        out.push_back({p + suffix, x, y, z, groomed, std::move(paint)});
    };

    // Tails are added before the body with the same z of 0, so the body covers the place where
    // they begin.
    if (a.singleTail != nullptr) add("_tail.png", 705, 158, 0, true, a.singleTail);
    if (a.tail.stem != nullptr) {
        for (int n = 1; n <= 3; ++n) {
            add("_tailhair_" + std::to_string(n) + ".png", a.tail.x, a.tail.y, 0, n == 3,
                [&a, n, seed](cairo_t* cr) {
                    // The stem is painted first so that the tuft covers its upper end, and is
                    // repeated in each of the three pictures because only one shows at a time in
                    // the groomed look.
                    tailStem(cr, a);
                    coat(cr, a.tail.shape, a.fur, kLooks[n - 1], seed + 10 + n);
                });
        }
    }
    add(".png", a.px, a.py, 0, true, a.body);
    for (const bool open : {true, false}) {
        add(open ? "_eyeopen.png" : "_eyeclose.png", a.fx, a.fy, a.eyesZ, open, [&a, open](cairo_t* cr) {
            eyes(cr, a.eye[0], a.eye[1], a.eye[2], a.eye[3], a.eye[4], open, a.iris);
        });
    }
    for (const bool smile : {false, true}) {
        if (!smile && !a.hasMouthFile) continue;
        // Exactly one mouth is groomed. An animal with a mouth file shows the plain mouth and
        // keeps the smile as a spare picture; the cat and the lion have no plain one, so their
        // smile is shown.
        const bool groomed = a.hasMouthFile ? !smile : smile;
        add(smile ? "_smile.png" : "_mouth.png", a.fx, a.fy, a.groomedZ[0], groomed, [&a, smile](cairo_t* cr) {
            if (a.chin != nullptr) a.chin(cr);
            mouth(cr, a.mouthAt[0], a.mouthAt[1], a.mouthAt[2], smile);
        });
    }
    if (a.head != nullptr) add("_head.png", a.fx, a.fy, a.groomedZ[1], true, a.head);
    if (a.ear != nullptr) add("_ear.png", a.fx, a.fy, a.groomedZ[2], true, a.ear);

    const Group* groups[3] = {&a.hair, &a.bodyHair, &a.backHair};
    // Only the first group, the head hair, takes its z from the row. Body and back hair stay at 0
    // and cover the body because they are added after it.
    for (int g = 0; g < 3; ++g) {
        const Group& grp = *groups[g];
        if (grp.stem == nullptr) continue;
        for (int n = 1; n <= 3; ++n) {
            add("_" + std::string(grp.stem) + "_" + std::to_string(n) + ".png", grp.x, grp.y,
                g == 0 ? a.groomedZ[3] : 0, n == 3, [&a, &grp, n, g, seed](cairo_t* cr) {
                    const auto paint = [&](cairo_t* c) { coat(c, grp.shape, a.fur, kLooks[n - 1], seed + 100 * (g + 1) + n); };
                    // Clipping needs both the group's flag and an outline function. Without
                    // either, the coat is painted whole and may reach past the body.
                    if (grp.followsBody && a.shape != nullptr) return within(cr, a.shape(), paint);
                    paint(cr);
                });
        }
    }
    // Two shaggy coats make one picture: the full shape, then a smaller one on top for thickness.
    // The cat's radii of 94 and 96 become 65.8 and 62.4. The second seed differs so that the locks
    // do not repeat.
    for (const Group& s : a.shave) {
        if (s.stem == nullptr) continue;
        add("_" + std::string(s.stem) + ".png", s.x, s.y, 0, false, [&a, &s, seed](cairo_t* cr) {
            coat(cr, s.shape, a.fur, Look::Shaggy, seed + 500);
            coat(cr, {s.shape.cx, s.shape.cy, s.shape.rx * 0.7, s.shape.ry * 0.65, s.shape.angle}, a.fur,
                 Look::Shaggy, seed + 501);
        });
    }
    for (const Group& h : a.hairs) {
        if (h.stem == nullptr) continue;
        // The stem's hash gives each tangle of an animal its own look, tied to its name and not to
        // its place in the row. The remainder of 97 keeps the seed below the foam's 700.
        add("_" + std::string(h.stem) + ".png", h.x, h.y, 1, false,
            [&a, &h, seed](cairo_t* cr) { tangle(cr, h.shape, a.fur, seed + 600 + hashName(h.stem) % 97); });
    }
    for (const Group& f : a.foam) {
        if (f.stem == nullptr) continue;
        add("_" + std::string(f.stem) + ".png", f.x, f.y, 2, false,
            [&f, seed](cairo_t* cr) { foam(cr, f.shape, seed + 700 + hashName(f.stem) % 97); });
    }
    return out;
}

void paintGroomedAnimal(cairo_t* cr, int animal) {
    auto layers = animalLayers(animal);
    // The sort must be stable, since many layers share a z and their list order decides what
    // covers what. For the lion, the tail, body and mane at 0 come in that order, then the head at
    // 2, then the eyes and the smile at 3.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& l, const Layer& r) { return l.z < r.z; });
    for (const Layer& l : layers) {
        if (!l.groomed) continue;
        // Each painter runs between save and restore, so a changed colour, line width or transform
        // does not reach the next layer.
        cairo_save(cr);
        l.paint(cr);
        cairo_restore(cr);
    }
}

}  // namespace gen
