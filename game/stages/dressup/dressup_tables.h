// The dress-up stage's constant tables: the item catalogue, prices, purchase keys, the
// animal's assembly and every position the stage uses. Per-animal rows are read by animal
// index.
#pragma once

#include <array>
#include <string_view>

#include "app/animals.h"
#include "engine/geometry.h"
#include "stages/common/animal_rig.h"

namespace dressup {

inline constexpr int kCategoryCount = 4;
inline constexpr int kItemCount = 4;
inline constexpr int kPaidCount = 3;  // items 1–3 of every category; item 0 is free

using animals::PerAnimal;

// --- catalogue ---

struct Category {
    int fileNumber;           // "p3_btn_" + fileNumber + ".png", thumbnails "p3_btn_" + fileNumber + "_" + n + ".png"
    std::string_view worn;    // worn picture: "p1_chr_" + animal + worn + n + ".png"
    int overlayZ;             // z of the overlay that shows the worn item
};

using Catalogue = std::array<Category, kCategoryCount>;

inline constexpr Category kHat = {1, "_cap_", 6};
inline constexpr Category kTie = {2, "_tie_", 4};
inline constexpr Category kBell = {3, "_bell_", 3};
inline constexpr Category kShoes = {4, "_shoes_", 1};
inline constexpr Catalogue kCatalogue = {kHat, kTie, kBell, kShoes};
// The lion wears a bell of its own in the hat's place.
inline constexpr Category kLionBell = {5, "_bell1_", 6};

inline constexpr PerAnimal<Catalogue> kCategories = {{
    kCatalogue, kCatalogue, kCatalogue, kCatalogue, Catalogue{kLionBell, kTie, kBell, kShoes}, kCatalogue,
}};

// The category each animal lacks: its button is hidden and it counts as dressed (-1: none).
inline constexpr PerAnimal<int> kMissingCategory = {{-1, 3, -1, -1, 1, -1}};

// --- prices of items 1–3 (index = item index − 1) ---

struct PaidItem {
    int price;
    std::string_view tag;  // price tag picture
};

inline constexpr std::array<PaidItem, kPaidCount> kPrices = {{
    {50, "c_coin_1.png"},
    {200, "c_coin_2.png"},
    {150, "c_coin_3.png"},
}};
// A purchase key holding this much or more marks the item as bought.
inline constexpr int kOwnedFrom = 50;

// --- purchase keys [animal][category][item index − 1] ---

using AnimalKeys = std::array<std::array<std::string_view, kPaidCount>, kCategoryCount>;

inline constexpr PerAnimal<AnimalKeys> itemKeys = {{{
    {{{"camel1", "camel2", "camel3"}, {"camel11", "camel12", "camel13"},
      {"camel21", "camel22", "camel23"}, {"camel31", "camel32", "camel33"}}},
    {{{"cat1", "cat2", "cat3"}, {"cat11", "cat12", "cat13"},
      {"cat21", "cat22", "cat23"}, {"cat31", "cat32", "cat33"}}},
    {{{"goat1", "goat2", "goat3"}, {"goat11", "goat12", "goat13"},
      {"goat21", "goat22", "goat23"}, {"goat31", "goat32", "goat33"}}},
    {{{"horse1", "horse2", "horse3"}, {"horse11", "horse12", "horse13"},
      {"horse21", "horse22", "horse23"}, {"horse31", "horse32", "horse33"}}},
    {{{"lion1", "lion2", "lion3"}, {"lion11", "lion12", "lion13"},
      {"lion21", "lion22", "lion23"}, {"lion31", "lion32", "lion33"}}},
    {{{"sheep1", "sheep2", "sheep3"}, {"sheep11", "sheep12", "sheep13"},
      {"sheep21", "sheep22", "sheep23"}, {"sheep31", "sheep32", "sheep33"}}},
}}};

// --- per-animal positions: part, hair, tail, body hair, back hair ---

inline constexpr PerAnimal<rig::Positions> kAnimalPositions = {{{
    {{483, 300}, {430, 485}, {688, 230}, {475, 198}, {628, 192}},  // camel
    {{573, 115}, {613, 270}, {}, {}, {}},                          // cat
    {{553, 185}, {428, 330}, {663, 250}, {503, 180}, {623, 180}},  // goat
    {{540, 305}, {453, 435}, {788, 220}, {}, {}},                  // horse
    {{521, 198}, {501, 268}, {705, 158}, {}, {}},                  // lion
    {{503, 195}, {418, 345}, {711, 245}, {568, 190}, {}},          // sheep
}}};

// Where the sparkle bursts when an item is put on, [category][animal].
inline constexpr std::array<PerAnimal<eng::Vec2>, kCategoryCount> sparklePositions = {{
    {{{{430, 500}, {578, 310}, {448, 350}, {448, 520}, {508, 180}, {418, 360}}}},  // hat / lion's bell
    {{{{438, 220}, {588, 150}, {498, 205}, {488, 305}, {}, {488, 210}}}},          // tie
    {{{{483, 195}, {553, 115}, {568, 170}, {548, 230}, {568, 160}, {548, 180}}}},  // bell
    {{{{483, 100}, {}, {553, 100}, {548, 100}, {548, 100}, {548, 100}}}},          // shoes
}};

// --- the animal's pictures, groomed: each group is its one third-stage picture ---

constexpr rig::Group worn(const char* stem, rig::Place place, int z) { return {stem, place, z, true}; }
using rig::atPart;

// The cat's eyes, mouth, head and ear stand here instead of at its part position.
inline constexpr rig::Place kCatHead = rig::fixedAt({563, 190});
inline constexpr rig::Piece kEyes = atPart("_eyeopen.png", 3);
inline constexpr rig::Group kTailHair = worn("_tailhair_3", rig::kAtTail, 0);
inline constexpr rig::Group kBodyHair = worn("_bodyhair_3", rig::kAtBodyHair, 0);
inline constexpr rig::Group kBackHair = worn("_backhair_3", rig::kAtBackHair, 0);

inline constexpr PerAnimal<rig::Assembly> kAssembly = {{{
    // camel
    {kTailHair, kEyes, true, atPart("_mouth.png", 1), atPart("_head.png", 2), {}, worn("_hair_3", rig::kAtHair, 2),
     kBodyHair, kBackHair},
    // cat
    {{}, {"_eyeopen.png", kCatHead, 6}, true, {"_smile.png", kCatHead, 6}, {"_head.png", kCatHead, 6},
     {"_ear.png", kCatHead, 5}, worn("_face_3", rig::kAtHair, 5), worn("_hair_3", rig::kAtPart, 0), {}},
    // goat
    {kTailHair, kEyes, true, atPart("_mouth.png", -1), {}, atPart("_ear.png", 3), worn("_hair_3", rig::kAtHair, 2),
     kBodyHair, kBackHair},
    // horse
    {kTailHair, kEyes, true, atPart("_mouth.png", 1), {}, atPart("_ear.png", 3), worn("_headhair_3", rig::kAtHair, 1),
     {}, {}},
    // lion
    {worn("_tail", rig::kAtTail, 0), kEyes, true, atPart("_smile.png", 3), atPart("_head.png", 2), {},
     worn("_hair_3", rig::kAtHair, 0), {}, {}},
    // sheep
    {kTailHair, kEyes, true, atPart("_mouth.png", -1), {}, {}, worn("_hair_3", rig::kAtHair, 2), kBodyHair, {}},
}}};

// The item overlays are made between the animal's pictures: after the picture of `after`.
struct OverlayRow {
    int category;
    rig::Part after;
    eng::Vec2 position;
};

inline constexpr std::array<OverlayRow, kCategoryCount> kOverlays = {{
    {3, rig::Part::Eyes, {548, 320}},
    {2, rig::Part::Mouth, {553, 320}},
    {0, rig::Part::BackHair, {548, 320}},
    {1, rig::Part::BackHair, {548, 320}},
}};
// The overlays' and the flying item's picture until an item is first put on.
inline constexpr std::string_view kOverlayPlaceholder = "p1_chr_2_tie_2.png";
inline constexpr std::string_view kFlyingPlaceholder = "p1_chr_2_cap_2.png";

// --- layout ---

inline constexpr std::array<eng::Vec2, kCategoryCount> categoryButtonPositions = {
    {{103, 465}, {103, 365}, {103, 275}, {103, 180}}};
inline constexpr std::array<eng::Vec2, kItemCount> itemButtonPositions = {
    {{238, 465}, {238, 365}, {238, 275}, {238, 180}}};
inline constexpr eng::Vec2 kPriceTagOffset = {80, 0};
// Where an item flies to: the worn pictures are full-frame, drawn at the centre.
inline constexpr eng::Vec2 kWornAt = {548, 320};

// The overlay that comes down when the look is finished.
inline constexpr const char* kCompleteOverlay = "c_complete.png";
inline constexpr eng::Vec2 kCompleteOverlayStart = {548, 920};  // above the top edge
inline constexpr eng::Vec2 kNextButtonPosition = {978, 550};
inline constexpr eng::Vec2 kVideoButtonPosition = {568, 390};
inline constexpr eng::Vec2 kStoreCloseButtonPosition = {918, 545};

}  // namespace dressup
