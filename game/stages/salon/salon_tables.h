// The salon's constant tables: where each animal's pictures stand, how each animal is put
// together from its pictures, the shaver's areas, which pictures the spray and the dryer
// work, and the flight legs of the hair cuttings. Rows are read by animal index.
#pragma once

#include <array>

#include "app/animals.h"
#include "engine/geometry.h"
#include "stages/common/animal_rig.h"

namespace salon {

// The tools, in the order a child uses them.
inline constexpr const char* kShaverPicture = "p1_btn_shave.png";
inline constexpr const char* kSprayPicture = "p1_btn_spray.png";
inline constexpr const char* kDryerPicture = "p1_btn_dryer.png";
inline constexpr std::array<const char*, 3> kToolsInOrder = {kShaverPicture, kSprayPicture, kDryerPicture};

using animals::PerAnimal;
using eng::Vec2;
using rig::Part;

// --- positions: part, hair, tail, body hair, back hair ---

inline constexpr PerAnimal<rig::Positions> kPositions = {{{
    {{483, 300}, {430, 485}, {688, 230}, {475, 198}, {628, 192}},  // camel
    {{573, 115}, {613, 270}, {}, {573, 115}, {}},                  // cat
    {{553, 185}, {428, 330}, {663, 250}, {503, 180}, {623, 180}},  // goat
    {{540, 305}, {453, 435}, {788, 220}, {}, {}},                  // horse
    {{521, 198}, {501, 268}, {705, 158}, {}, {}},                  // lion
    {{503, 195}, {418, 355}, {701, 235}, {568, 190}, {}},          // sheep
}}};

// --- assembly: every group shows its picture 1 at the start ---

using rig::atPart;
using rig::backHairGroup;
using rig::bodyHairGroup;
using rig::hairGroup;
using rig::tailGroup;

inline constexpr rig::Place kCatFace = rig::fixedAt({563, 190});
inline constexpr rig::Piece kEyes = atPart("_eyeopen.png", 3);

inline constexpr PerAnimal<rig::Assembly> kAssembly = {{{
    // camel
    {tailGroup("_tailhair"), kEyes, false, atPart("_mouth.png", 1), atPart("_head.png", 1), {}, hairGroup("_hair"),
     bodyHairGroup("_bodyhair"), backHairGroup("_backhair")},
    // cat: the face pieces blink and sit together
    {{}, {"_eyeopen.png", kCatFace, 6}, true, {"_smile.png", kCatFace, 6}, {"_head.png", kCatFace, 6},
     {"_ear.png", kCatFace, 5}, hairGroup("_face"), bodyHairGroup("_hair"), {}},
    // goat
    {tailGroup("_tailhair"), kEyes, false, atPart("_mouth.png", -1), {}, atPart("_ear.png", 3), hairGroup("_hair"),
     bodyHairGroup("_bodyhair"), backHairGroup("_backhair")},
    // horse
    {tailGroup("_tailhair"), kEyes, false, atPart("_mouth.png", 1), {}, atPart("_ear.png", 3), hairGroup("_headhair"),
     {}, {}},
    // lion: one opaque tail picture
    {{"_tail", rig::kAtTail, 0, true}, kEyes, false, atPart("_smile.png", 3), atPart("_head.png", 2), {},
     hairGroup("_hair"), {}, {}},
    // sheep
    {tailGroup("_tailhair"), kEyes, false, atPart("_mouth.png", -1), {}, {}, hairGroup("_hair"),
     bodyHairGroup("_bodyhair"), {}},
}}};

// --- the shaver's areas ---

// What the shaver's end does beside sending it away: shrink the hair cuttings, or stop the
// sounds once more (the cuttings then stay as they are).
enum class ShaverEnd { ShrinkCuttings, StopSounds };

// Each area is one hair picture (added after the back-hair group, z 0) that the shaver
// fades out; its rectangle is that picture's outline and its finish point the picture's place.
struct ShaverAreas {
    int count;
    std::array<rig::Extra, 2> hairs;
    ShaverEnd end;
};

constexpr ShaverAreas oneShaverArea(Vec2 at) {
    return {1, {{{1, {"_hair.png", rig::fixedAt(at), 0}}}}, ShaverEnd::ShrinkCuttings};
}

inline constexpr PerAnimal<ShaverAreas> kShaverAreas = {{{
    oneShaverArea({533, 300}),  // camel
    oneShaverArea({573, 115}),  // cat
    oneShaverArea({548, 175}),  // goat
    {2, {{{1, {"_hair_1.png", rig::fixedAt({453, 435}), 0}}, {2, {"_hair_2.png", rig::fixedAt({788, 220}), 0}}}},
     ShaverEnd::StopSounds},    // horse: mane and tail
    oneShaverArea({501, 268}),  // lion
    oneShaverArea({558, 200}),  // sheep
}}};

constexpr Vec2 shaverFinishPoint(const ShaverAreas& areas, int j) {
    return areas.hairs[static_cast<size_t>(j)].piece.place.point;
}

// --- the areas of the spray and the dryer ---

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
inline constexpr Area kBackAndTail{2, 2, Part::BackHair, 10, 0, {Part::BackHair, Part::Tail}};

inline constexpr PerAnimal<AnimalAreas> kAreas = {{{
    {3, {kAreaA, kAreaB, kBackAndTail}},                                           // camel
    {2, {kAreaA, kAreaB}},                                                         // cat
    {3, {kAreaA, kAreaB, kBackAndTail}},                                           // goat
    {2, {kAreaA, Area{2, 1, Part::Tail, 10, 0, {Part::Tail, Part::None}}}},        // horse
    {1, {kAreaA}},                                                                 // lion
    {3, {kAreaA, Area{1, 1, Part::BodyHair, -60, -60, {Part::BodyHair, Part::None}},
         Area{2, 2, Part::Tail, 10, 0, {Part::Tail, Part::None}}}},                // sheep
}}};

// Every area lies on, and cross-fades, groups of three stage pictures the animal has; every
// animal has one or two shaver areas, each with its own hair picture.
constexpr bool areasLieOnGroups() {
    for (int animal = animals::kCamel; animal <= animals::kSheep; ++animal) {
        const AnimalAreas& list = kAreas[animal];
        for (int i = 0; i < list.count; ++i) {
            const Area& area = list.areas[static_cast<size_t>(i)];
            if (!rig::hasStages(kAssembly[animal], area.rectFrom)) return false;
            for (Part part : area.faded)
                if (part != Part::None && !rig::hasStages(kAssembly[animal], part)) return false;
        }
        const ShaverAreas& shaver = kShaverAreas[animal];
        if (shaver.count < 1 || shaver.count > 2) return false;
        for (int j = 0; j < shaver.count; ++j)
            if (shaver.hairs[static_cast<size_t>(j)].slot != j + 1 || !shaver.hairs[static_cast<size_t>(j)].piece.suffix)
                return false;
    }
    return true;
}
static_assert(areasLieOnGroups());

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
