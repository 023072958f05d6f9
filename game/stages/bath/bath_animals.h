// The bath stage's per-animal data: where the animal's pictures stand, which pictures make
// it up, and which grooming areas it has. Rows are read by animal index.
#pragma once

#include <array>

#include "app/animals.h"
#include "engine/geometry.h"
#include "stages/common/animal_rig.h"

namespace bath {

using animals::PerAnimal;
using rig::atPart;
using rig::backHairGroup;
using rig::bodyHairGroup;
using rig::hairGroup;
using rig::tailGroup;

// --- positions: part, hair, tail, body hair, back hair ---

inline constexpr PerAnimal<rig::Positions> kPositions = {{{
    /* camel */ {{483, 300}, {430, 485}, {688, 230}, {475, 198}, {628, 192}},
    /* cat   */ {{573, 115}, {613, 270}, {}, {573, 115}, {}},
    /* goat  */ {{553, 185}, {428, 330}, {663, 250}, {503, 180}, {628, 180}},
    /* horse */ {{540, 305}, {453, 435}, {788, 220}, {}, {}},
    /* lion  */ {{521, 198}, {501, 268}, {705, 158}, {}, {}},
    /* sheep */ {{503, 195}, {418, 355}, {701, 235}, {568, 190}, {701, 250}},
}}};

// The places of the horse's two hairs pictures (mane and tail).
inline constexpr std::array<eng::Vec2, 2> horseHairsPositions = {{{453, 435}, {788, 220}}};

// The cat's face pieces all sit here.
inline constexpr rig::Place kCatFace = rig::fixedAt({563, 190});
inline constexpr rig::Piece kEyes = atPart("_eyeopen.png", 3);

// The animal: the pieces of the rig (every animal's eyes blink), then the hairs pictures
// (fully opaque, in adding order) and the foam (z 2, opacity 0).
struct Assembly {
    rig::Assembly animal;
    std::array<rig::Extra, 4> hairs;
    std::array<rig::Extra, 3> foam;
};

// Foam on the hair, the body hair and the back hair: camel, goat and sheep.
inline constexpr std::array<rig::Extra, 3> kThreeFoams = {{{1, {"_shampoo_1.png", rig::kAtHair, 2}},
                                                           {2, {"_shampoo_2.png", rig::kAtBodyHair, 2}},
                                                           {3, {"_shampoo_3.png", rig::kAtBackHair, 2}}}};

inline constexpr PerAnimal<Assembly> kAssembly = {{{
    /* camel */
    {{tailGroup("_tailhair"), kEyes, true, atPart("_mouth.png", 1), atPart("_head.png", 1), {}, hairGroup("_hair"),
      bodyHairGroup("_bodyhair"), backHairGroup("_backhair")},
     {},
     kThreeFoams},
    /* cat */
    {{{}, {"_eyeopen.png", kCatFace, 6}, true, {"_smile.png", kCatFace, 6}, {"_head.png", kCatFace, 6},
      {"_ear.png", kCatFace, 5}, hairGroup("_face", 2), bodyHairGroup("_hair", 0), {}},
     {},
     {{{1, {"_shampoo_1.png", rig::fixedAt({571, 190}), 2}}}}},
    /* goat */
    {{tailGroup("_tailhair", 0), kEyes, true, atPart("_mouth.png", -1), {}, atPart("_ear.png", 3),
      hairGroup("_hair", 0), bodyHairGroup("_bodyhair", 0), backHairGroup("_backhair")},
     {{{1, {"_hairs_1.png", rig::kAtHair, 1}},
       {2, {"_hairs_2.png", rig::kAtBodyHair, 1}},
       {4, {"_hairs_4.png", rig::kAtTail, 1}},
       {3, {"_hairs_3.png", rig::kAtBackHair, 1}}}},
     kThreeFoams},
    /* horse */
    {{tailGroup("_tailhair", 0), kEyes, true, atPart("_mouth.png", 1), {}, atPart("_ear.png", 3),
      hairGroup("_headhair", 0), {}, {}},
     {{{1, {"_hairs_1.png", rig::fixedAt(horseHairsPositions[0]), 0}},
       {2, {"_hairs_2.png", rig::fixedAt(horseHairsPositions[1]), 1}}}},
     {{{1, {"_shampoo_1.png", rig::kAtHair, 2}}, {2, {"_shampoo_2.png", rig::kAtTail, 2}}}}},
    /* lion */
    {{{"_tail", rig::kAtTail, 0, true}, kEyes, true, atPart("_smile.png", 3), atPart("_head.png", 2), {},
      hairGroup("_hair"), {}, {}},
     {},
     {{{1, {"_shampoo.png", rig::kAtHair, 2}}}}},
    /* sheep */
    {{tailGroup("_tailhair"), kEyes, true, atPart("_mouth.png", -1), {}, {}, hairGroup("_hair"),
      bodyHairGroup("_bodyhair"), {}},
     {},
     kThreeFoams},
}}};

// The grooming areas.
enum class Area { A, B, C };

// The areas of one animal in the order a touch point is tested. An area's counters and
// finished flag sit in the slot of its place in this list (the cat's area B in slot A, the
// horse's area C in slot B); its rectangle sits in the slot that names it.
struct AnimalAreas {
    int count = 0;
    std::array<Area, 3> areas{};
};

inline constexpr PerAnimal<AnimalAreas> kAreas = {{{
    /* camel */ {3, {Area::A, Area::B, Area::C}},
    /* cat   */ {1, {Area::B}},
    /* goat  */ {3, {Area::A, Area::B, Area::C}},
    /* horse */ {2, {Area::A, Area::C}},
    /* lion  */ {1, {Area::A}},
    /* sheep */ {3, {Area::A, Area::B, Area::C}},
}}};

}  // namespace bath
