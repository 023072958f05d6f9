// The bath stage's per-animal data: where the animal's pictures stand, which pictures make
// it up, and which grooming areas it has.
#pragma once

#include <array>

#include "engine/geometry.h"

namespace bath {

enum Animal : int { kCamel = 1, kCat, kGoat, kHorse, kLion, kSheep };

// An entry no picture, area or sparkle of that animal uses.
inline constexpr eng::Vec2 kUnused{};

struct AnimalPositions {
    eng::Vec2 partPositions;
    eng::Vec2 hairPositions;
    eng::Vec2 tailPositions;
    eng::Vec2 bodyHairPositions;
    eng::Vec2 backHairPositions;
};

// Indexed by the animal index; row 0 is never used.
inline constexpr std::array<AnimalPositions, 7> kPositions = {{
    {},
    /* camel */ {{483, 300}, {430, 485}, {688, 230}, {475, 198}, {628, 192}},
    /* cat   */ {{573, 115}, {613, 270}, kUnused, {573, 115}, kUnused},
    /* goat  */ {{553, 185}, {428, 330}, {663, 250}, {503, 180}, {628, 180}},
    /* horse */ {{540, 305}, {453, 435}, {788, 220}, kUnused, kUnused},
    /* lion  */ {{521, 198}, {501, 268}, {705, 158}, kUnused, kUnused},
    /* sheep */ {{503, 195}, {418, 355}, {701, 235}, {568, 190}, {701, 250}},
}};

// The places of the horse's two hairs pictures (mane and tail).
inline constexpr std::array<eng::Vec2, 2> horseHairsPositions = {{{453, 435}, {788, 220}}};

// Where a picture stands: at one of the animal's table positions, or at a fixed point.
enum class At { Part, Hair, Tail, BodyHair, BackHair, Fixed };
struct Place {
    At at = At::Fixed;
    eng::Vec2 point{};
};
inline constexpr Place kAtPart{At::Part};
inline constexpr Place kAtHair{At::Hair};
inline constexpr Place kAtTail{At::Tail};
inline constexpr Place kAtBodyHair{At::BodyHair};
inline constexpr Place kAtBackHair{At::BackHair};
constexpr Place fixedAt(float x, float y) { return {At::Fixed, {x, y}}; }
// The cat's face pieces all sit here.
inline constexpr Place kCatFace = fixedAt(563, 190);

// A single picture ("p1_chr_" + index + suffix); no suffix: the animal has none.
struct Piece {
    const char* suffix = nullptr;
    Place place{};
    int z = 0;
};

// A group of up to three pictures "p1_chr_" + index + stem + "_N.png", all at one place. A
// single-picture group is named stem + ".png" and holds slot 1. `visibleAtStart` is the
// picture shown fully opaque at the start (0: none).
struct GroupFiles {
    const char* stem = nullptr;
    bool single = false;
    int visibleAtStart = 0;
};

// One of the hairs or foam pictures, held in `slot` (1-based).
struct Extra {
    int slot = 0;
    const char* suffix = nullptr;
    Place place{};
    int z = 0;
};

// The pieces of one animal, added in this order: tail group, body, eyes, mouth, head, ear,
// hair group, body-hair group, back-hair group, hairs pictures, foam.
struct Assembly {
    GroupFiles tail;  // z 0, at `tailPositions`
    Piece eyes;
    Piece mouth;
    Piece head;
    Piece ear;
    GroupFiles hair;      // z 1, at `hairPositions`
    GroupFiles bodyHair;  // z 0, at `bodyHairPositions`
    GroupFiles backHair;  // z 0, at `backHairPositions`
    std::array<Extra, 4> hairs;  // fully opaque, in adding order
    std::array<Extra, 3> foam;   // z 2, opacity 0
};

inline constexpr std::array<Assembly, 7> kAssembly = {{
    {},
    /* camel */
    {.tail = {"_tailhair", false, 1},
     .eyes = {"_eyeopen.png", kAtPart, 3},
     .mouth = {"_mouth.png", kAtPart, 1},
     .head = {"_head.png", kAtPart, 1},
     .ear = {},
     .hair = {"_hair", false, 1},
     .bodyHair = {"_bodyhair", false, 1},
     .backHair = {"_backhair", false, 1},
     .hairs = {},
     .foam = {{{1, "_shampoo_1.png", kAtHair, 2}, {2, "_shampoo_2.png", kAtBodyHair, 2},
               {3, "_shampoo_3.png", kAtBackHair, 2}}}},
    /* cat */
    {.tail = {},
     .eyes = {"_eyeopen.png", kCatFace, 6},
     .mouth = {"_smile.png", kCatFace, 6},
     .head = {"_head.png", kCatFace, 6},
     .ear = {"_ear.png", kCatFace, 5},
     .hair = {"_face", false, 2},
     .bodyHair = {"_hair", false, 0},
     .backHair = {},
     .hairs = {},
     .foam = {{{1, "_shampoo_1.png", fixedAt(571, 190), 2}}}},
    /* goat */
    {.tail = {"_tailhair", false, 0},
     .eyes = {"_eyeopen.png", kAtPart, 3},
     .mouth = {"_mouth.png", kAtPart, -1},
     .head = {},
     .ear = {"_ear.png", kAtPart, 3},
     .hair = {"_hair", false, 0},
     .bodyHair = {"_bodyhair", false, 0},
     .backHair = {"_backhair", false, 1},
     .hairs = {{{1, "_hairs_1.png", kAtHair, 1}, {2, "_hairs_2.png", kAtBodyHair, 1},
                {4, "_hairs_4.png", kAtTail, 1}, {3, "_hairs_3.png", kAtBackHair, 1}}},
     .foam = {{{1, "_shampoo_1.png", kAtHair, 2}, {2, "_shampoo_2.png", kAtBodyHair, 2},
               {3, "_shampoo_3.png", kAtBackHair, 2}}}},
    /* horse */
    {.tail = {"_tailhair", false, 0},
     .eyes = {"_eyeopen.png", kAtPart, 3},
     .mouth = {"_mouth.png", kAtPart, 1},
     .head = {},
     .ear = {"_ear.png", kAtPart, 3},
     .hair = {"_headhair", false, 0},
     .bodyHair = {},
     .backHair = {},
     .hairs = {{{1, "_hairs_1.png", fixedAt(horseHairsPositions[0].x, horseHairsPositions[0].y), 0},
                {2, "_hairs_2.png", fixedAt(horseHairsPositions[1].x, horseHairsPositions[1].y), 1}}},
     .foam = {{{1, "_shampoo_1.png", kAtHair, 2}, {2, "_shampoo_2.png", kAtTail, 2}}}},
    /* lion */
    {.tail = {"_tail", true, 1},
     .eyes = {"_eyeopen.png", kAtPart, 3},
     .mouth = {"_smile.png", kAtPart, 3},
     .head = {"_head.png", kAtPart, 2},
     .ear = {},
     .hair = {"_hair", false, 1},
     .bodyHair = {},
     .backHair = {},
     .hairs = {},
     .foam = {{{1, "_shampoo.png", kAtHair, 2}}}},
    /* sheep */
    {.tail = {"_tailhair", false, 1},
     .eyes = {"_eyeopen.png", kAtPart, 3},
     .mouth = {"_mouth.png", kAtPart, -1},
     .head = {},
     .ear = {},
     .hair = {"_hair", false, 1},
     .bodyHair = {"_bodyhair", false, 1},
     .backHair = {},
     .hairs = {},
     .foam = {{{1, "_shampoo_1.png", kAtHair, 2}, {2, "_shampoo_2.png", kAtBodyHair, 2},
               {3, "_shampoo_3.png", kAtBackHair, 2}}}},
}};

// The grooming areas.
enum class Area { A, B, C };

// The areas of one animal in the order a touch point is tested. An area's counters and
// finished flag sit in the slot of its place in this list (the cat's area B in slot A, the
// horse's area C in slot B); its rectangle sits in the slot that names it.
struct AnimalAreas {
    int count = 0;
    std::array<Area, 3> areas{};
};

inline constexpr std::array<AnimalAreas, 7> kAreas = {{
    {},
    /* camel */ {3, {Area::A, Area::B, Area::C}},
    /* cat   */ {1, {Area::B}},
    /* goat  */ {3, {Area::A, Area::B, Area::C}},
    /* horse */ {2, {Area::A, Area::C}},
    /* lion  */ {1, {Area::A}},
    /* sheep */ {3, {Area::A, Area::B, Area::C}},
}};

}  // namespace bath
