// The salon's constant tables: where each animal's pictures stand, how each animal is put
// together from its pictures, which pictures the spray and the dryer work, and the flight
// legs of the hair cuttings. Rows are indexed by animal index (row 0 is unused).
#pragma once

#include <array>
#include <optional>

#include "app/animals.h"
#include "engine/geometry.h"

namespace salon {

using eng::Vec2;

inline constexpr int kRows = animals::kCount + 1;

// --- positions (unused entries stay at the origin) ---

struct AnimalPositions {
    Vec2 part;       // body, and the pieces that sit with it
    Vec2 shaveHair;  // the shaver's hair, and its finish point
    Vec2 hair;
    Vec2 bodyHair;
    Vec2 backHair;
    Vec2 tail;
};

inline constexpr std::array<AnimalPositions, kRows> kPositions = {{
    {},
    {{483, 300}, {533, 300}, {430, 485}, {475, 198}, {628, 192}, {688, 230}},  // camel
    {{573, 115}, {573, 115}, {613, 270}, {573, 115}, {}, {}},                  // cat
    {{553, 185}, {548, 175}, {428, 330}, {503, 180}, {623, 180}, {663, 250}},  // goat
    {{540, 305}, {}, {453, 435}, {}, {}, {788, 220}},                          // horse
    {{521, 198}, {501, 268}, {501, 268}, {}, {}, {705, 158}},                  // lion
    {{503, 195}, {558, 200}, {418, 355}, {568, 190}, {}, {701, 235}},          // sheep
}};

inline constexpr int kHorse = 4;
inline constexpr std::array<Vec2, 2> kHorseShaveHairPositions = {{{453, 435}, {788, 220}}};

// --- assembly ---

// A single picture: a suffix to "p1_chr_" + index, its z, and its place (empty: the
// animal's part position). A null suffix: the animal has no such picture.
struct Piece {
    const char* suffix = nullptr;
    int z = 0;
    std::optional<Vec2> place{};
};

// A group of three stage pictures: suffix + N + ".png" for N = 1, 2, 3.
// `single`: one fully opaque picture, suffix as the whole name ending, in slot 1.
struct Group {
    const char* suffix = nullptr;
    bool single = false;
};

struct Assembly {
    Group tail;
    Piece eyes;
    bool eyesBlink;
    Piece mouth;
    Piece head;
    Piece ear;
    Group hair;
    Group bodyHair;
    Group backHair;
    bool twoShaveHairs;  // "_hair_1.png" and "_hair_2.png" instead of one "_hair.png"
};

inline constexpr Vec2 kCatFace{563, 190};

inline constexpr std::array<Assembly, kRows> kAssembly = {{
    {},
    // camel
    {{"_tailhair_"}, {"_eyeopen.png", 3}, false, {"_mouth.png", 1}, {"_head.png", 1}, {},
     {"_hair_"}, {"_bodyhair_"}, {"_backhair_"}, false},
    // cat
    {{}, {"_eyeopen.png", 6, kCatFace}, true, {"_smile.png", 6, kCatFace}, {"_head.png", 6, kCatFace},
     {"_ear.png", 5, kCatFace}, {"_face_"}, {"_hair_"}, {}, false},
    // goat
    {{"_tailhair_"}, {"_eyeopen.png", 3}, false, {"_mouth.png", -1}, {}, {"_ear.png", 3},
     {"_hair_"}, {"_bodyhair_"}, {"_backhair_"}, false},
    // horse
    {{"_tailhair_"}, {"_eyeopen.png", 3}, false, {"_mouth.png", 1}, {}, {"_ear.png", 3},
     {"_headhair_"}, {}, {}, true},
    // lion
    {{"_tail.png", true}, {"_eyeopen.png", 3}, false, {"_smile.png", 3}, {"_head.png", 2}, {},
     {"_hair_"}, {}, {}, false},
    // sheep
    {{"_tailhair_"}, {"_eyeopen.png", 3}, false, {"_mouth.png", -1}, {}, {},
     {"_hair_"}, {"_bodyhair_"}, {}, false},
}};

// --- the areas of the spray and the dryer ---

enum class Part { None, Hair, BodyHair, BackHair, Tail };

// An area keeps its rectangle in slot `rectSlot` (A, B, C = 0, 1, 2) and its counters and
// finished flag in slot `stateSlot`. Its rectangle comes from stage picture 1 of `rectFrom`,
// and its finish point is that group's position. `faded` are the groups it cross-fades.
struct Area {
    int rectSlot;
    int stateSlot;
    Part rectFrom;
    int sprayWidthChange;
    int dryerWidthChange;
    std::array<Part, 2> faded;
};

struct AnimalAreas {
    int count;
    std::array<Area, 3> areas;
};

inline constexpr Area kAreaA{0, 0, Part::Hair, 10, 0, {Part::Hair, Part::None}};
inline constexpr Area kAreaB{1, 1, Part::BodyHair, 10, 0, {Part::BodyHair, Part::None}};

inline constexpr std::array<AnimalAreas, kRows> kAreas = {{
    {},
    {3, {kAreaA, kAreaB, Area{2, 2, Part::BackHair, 10, 0, {Part::BackHair, Part::Tail}}}},  // camel
    {2, {kAreaA, kAreaB}},                                                                      // cat
    {3, {kAreaA, kAreaB, Area{2, 2, Part::BackHair, 10, 0, {Part::BackHair, Part::Tail}}}},  // goat
    {2, {kAreaA, Area{2, 1, Part::Tail, 10, 0, {Part::Tail, Part::None}}}},                    // horse
    {1, {kAreaA}},                                                                              // lion
    {3, {kAreaA, Area{1, 1, Part::BodyHair, -60, -60, {Part::BodyHair, Part::None}},
         Area{2, 2, Part::Tail, 10, 0, {Part::Tail, Part::None}}}},  // sheep
}};

// --- tools ---

inline constexpr Vec2 kShaveHome{948, 444};
inline constexpr Vec2 kSprayHome{948, 290};
inline constexpr Vec2 kDryerHome{943, 130};
inline constexpr Vec2 kSendAway{1644, 0};

// The hair cuttings, relative to the shaver button: start, mid and end of their flight.
struct CutHairLegs {
    Vec2 start;
    Vec2 mid;
    Vec2 end;
};

inline constexpr std::array<CutHairLegs, 5> kCutHair = {{
    {{-22, 90}, {-32, 100}, {-42, 0}},
    {{-2, 120}, {-2, 130}, {-2, 30}},
    {{28, 120}, {38, 130}, {98, 80}},
    {{-12, 60}, {-22, 70}, {-42, -30}},
    {{28, 90}, {38, 100}, {98, 50}},
}};

}  // namespace salon
