// The dress-up stage's constant tables: the item catalogue, prices, purchase keys, the
// animal's assembly and every position the stage uses. Per-animal rows are indexed by
// animal index − 1 (row 0 is the camel); `forAnimal` does the indexing.
#pragma once

#include <array>
#include <string_view>

#include "engine/geometry.h"

namespace dressup {

inline constexpr int kCategoryCount = 4;
inline constexpr int kItemCount = 4;
inline constexpr int kPaidCount = 3;  // items 1–3 of every category; item 0 is free
inline constexpr int kAnimalCount = 6;
inline constexpr int kCat = 2;
inline constexpr int kLion = 5;

template <class Table>
constexpr const auto& forAnimal(const Table& table, int animalIndex) {
    return table[static_cast<size_t>(animalIndex - 1)];
}

// --- catalogue ---

struct Category {
    int fileNumber;           // "p3_btn_" + fileNumber + ".png", thumbnails "p3_btn_" + fileNumber + "_" + n + ".png"
    std::string_view worn;    // worn picture: "p1_chr_" + animal + worn + n + ".png"
    int overlayZ;             // z of the overlay that shows the worn item
};

inline constexpr std::array<Category, kCategoryCount> kCatalogue = {{
    {1, "_cap_", 6},    // hat
    {2, "_tie_", 4},    // tie
    {3, "_bell_", 3},   // bell
    {4, "_shoes_", 1},  // shoes
}};
// The lion wears a bell of its own in the hat's place.
inline constexpr Category kLionBell = {5, "_bell1_", 6};

constexpr const Category& categoryOf(int animalIndex, int k) {
    return animalIndex == kLion && k == 0 ? kLionBell : kCatalogue[static_cast<size_t>(k)];
}

// The category each animal lacks: its button is hidden and it counts as dressed (-1: none).
inline constexpr std::array<int, kAnimalCount> kMissingCategory = {-1, 3, -1, -1, 1, -1};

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

inline constexpr std::array<AnimalKeys, kAnimalCount> itemKeys = {{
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
}};

// --- per-animal positions ({} where no picture of the animal uses the entry) ---

struct AnimalPositions {
    eng::Vec2 part, hair, tail, bodyHair, backHair;
};

inline constexpr std::array<AnimalPositions, kAnimalCount> kAnimalPositions = {{
    {{483, 300}, {430, 485}, {688, 230}, {475, 198}, {628, 192}},  // camel
    {{573, 115}, {613, 270}, {}, {}, {}},                          // cat
    {{553, 185}, {428, 330}, {663, 250}, {503, 180}, {623, 180}},  // goat
    {{540, 305}, {453, 435}, {788, 220}, {}, {}},                  // horse
    {{521, 198}, {501, 268}, {705, 158}, {}, {}},                  // lion
    {{503, 195}, {418, 345}, {711, 245}, {568, 190}, {}},          // sheep
}};
// The cat's eyes, mouth, head and ear stand here instead of at its part position.
inline constexpr eng::Vec2 kCatHead = {563, 190};

// Where the sparkle bursts when an item is put on, [category][animal].
inline constexpr std::array<std::array<eng::Vec2, kAnimalCount>, kCategoryCount> sparklePositions = {{
    {{{430, 500}, {578, 310}, {448, 350}, {448, 520}, {508, 180}, {418, 360}}},  // hat / lion's bell
    {{{438, 220}, {588, 150}, {498, 205}, {488, 305}, {}, {488, 210}}},          // tie
    {{{483, 195}, {553, 115}, {568, 170}, {548, 230}, {568, 160}, {548, 180}}},  // bell
    {{{483, 100}, {}, {553, 100}, {548, 100}, {548, 100}, {548, 100}}},          // shoes
}};

// --- the animal's pictures, groomed ---

enum class At { Part, Hair, Tail, BodyHair, BackHair, CatHead };

// One picture "p1_chr_" + animal + suffix; an empty suffix: the animal has no such picture.
struct Piece {
    std::string_view suffix;
    At at;
    int z;
};

enum AnimalLayer : int { kTail, kBody, kEyes, kMouth, kHead, kEar, kHair, kBodyHair, kBackHair, kLayerCount };

inline constexpr Piece kNone = {"", At::Part, 0};

inline constexpr std::array<std::array<Piece, kLayerCount>, kAnimalCount> kAssembly = {{
    // camel
    {{{"_tailhair_3.png", At::Tail, 0}, {".png", At::Part, 0}, {"_eyeopen.png", At::Part, 3},
      {"_mouth.png", At::Part, 1}, {"_head.png", At::Part, 2}, kNone, {"_hair_3.png", At::Hair, 2},
      {"_bodyhair_3.png", At::BodyHair, 0}, {"_backhair_3.png", At::BackHair, 0}}},
    // cat
    {{kNone, {".png", At::Part, 0}, {"_eyeopen.png", At::CatHead, 6}, {"_smile.png", At::CatHead, 6},
      {"_head.png", At::CatHead, 6}, {"_ear.png", At::CatHead, 5}, {"_face_3.png", At::Hair, 5},
      {"_hair_3.png", At::Part, 0}, kNone}},
    // goat
    {{{"_tailhair_3.png", At::Tail, 0}, {".png", At::Part, 0}, {"_eyeopen.png", At::Part, 3},
      {"_mouth.png", At::Part, -1}, kNone, {"_ear.png", At::Part, 3}, {"_hair_3.png", At::Hair, 2},
      {"_bodyhair_3.png", At::BodyHair, 0}, {"_backhair_3.png", At::BackHair, 0}}},
    // horse
    {{{"_tailhair_3.png", At::Tail, 0}, {".png", At::Part, 0}, {"_eyeopen.png", At::Part, 3},
      {"_mouth.png", At::Part, 1}, kNone, {"_ear.png", At::Part, 3}, {"_headhair_3.png", At::Hair, 1}, kNone, kNone}},
    // lion
    {{{"_tail.png", At::Tail, 0}, {".png", At::Part, 0}, {"_eyeopen.png", At::Part, 3},
      {"_smile.png", At::Part, 3}, {"_head.png", At::Part, 2}, kNone, {"_hair_3.png", At::Hair, 0}, kNone, kNone}},
    // sheep
    {{{"_tailhair_3.png", At::Tail, 0}, {".png", At::Part, 0}, {"_eyeopen.png", At::Part, 3},
      {"_mouth.png", At::Part, -1}, kNone, kNone, {"_hair_3.png", At::Hair, 2},
      {"_bodyhair_3.png", At::BodyHair, 0}, kNone}},
}};

constexpr eng::Vec2 positionOf(int animalIndex, At at) {
    const AnimalPositions& p = forAnimal(kAnimalPositions, animalIndex);
    switch (at) {
    case At::Part: return p.part;
    case At::Hair: return p.hair;
    case At::Tail: return p.tail;
    case At::BodyHair: return p.bodyHair;
    case At::BackHair: return p.backHair;
    case At::CatHead: return kCatHead;
    }
    return p.part;
}

// The item overlays are made between the animal's pictures: after the picture of `after`.
struct OverlayRow {
    int category;
    AnimalLayer after;
    eng::Vec2 position;
};

inline constexpr std::array<OverlayRow, kCategoryCount> kOverlays = {{
    {3, kEyes, {548, 320}},
    {2, kMouth, {553, 320}},
    {0, kBackHair, {548, 320}},
    {1, kBackHair, {548, 320}},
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

inline constexpr eng::Vec2 kCompleteOverlayStart = {548, 920};  // above the top edge
inline constexpr eng::Vec2 kNextButtonPosition = {978, 550};
inline constexpr eng::Vec2 kVideoButtonPosition = {568, 390};
inline constexpr eng::Vec2 kStoreCloseButtonPosition = {918, 545};

}  // namespace dressup
