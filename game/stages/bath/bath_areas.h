// The bath stage's grooming-area tables: each area's hit rectangle per tool, and what one
// step and the finish of each tool do to the animal's pictures.
#pragma once

#include <array>

#include "engine/geometry.h"
#include "stages/bath/bath_animals.h"
#include "stages/bath/bath_tool.h"

namespace bath {

using animals::kCamel;
using animals::kCat;
using animals::kGoat;
using animals::kHorse;
using animals::kLion;
using animals::kSheep;

// The picture groups of the animal; `n` is the 1-based picture within the group.
enum class Group { None, Hair, Tail, BodyHair, BackHair, Hairs, Foam };
// A default Pic has Group::None, for which Play2::picture returns null. The entries a Pics list
// leaves out are such Pics, so a row names just the pictures it needs: {hair(2), foam(1)} leaves
// the third entry without effect.
struct Pic {
    Group group = Group::None;
    int n = 0;
};
constexpr Pic hair(int n) { return {Group::Hair, n}; }
constexpr Pic tail(int n) { return {Group::Tail, n}; }
constexpr Pic bodyHair(int n) { return {Group::BodyHair, n}; }
constexpr Pic backHair(int n) { return {Group::BackHair, n}; }
constexpr Pic hairs(int n) { return {Group::Hairs, n}; }
constexpr Pic foam(int n) { return {Group::Foam, n}; }

using Pics = std::array<Pic, 3>;

// ---- Rectangles -------------------------------------------------------------------------

// Shifts and size changes applied to the outline of the group's picture 1.
struct Adjust {
    // Each tool's values are relative to the outline of picture 1, not to the previous tool's
    // rectangle. The camel's 100 for the shower and -60 for the dryer therefore do not add up to
    // 40.
    int left = 0;
    int bottom = 0;
    int width = 0;
    int height = 0;
};

// The letter of an area does not fix the group it is measured on: area C uses the back hair for
// the camel and the goat, but the tail for the horse and the sheep.
struct RectRow {
    int animal;
    Area area;
    Group group;
    Adjust soap;
    Adjust shower;
    Adjust dryer;
};

// Row order carries no meaning, since findRow compares animal and area. The sheep's body hair is
// the one row that also changes the width: -50 for the soap, -60 for the shower and the dryer.
inline constexpr std::array<RectRow, 13> kRectTable = {{
    {kCamel, Area::A, Group::Hair, {0, 0, 0, 0}, {0, 100, 0, 0}, {0, -60, 0, 0}},
    {kCamel, Area::B, Group::BodyHair, {0, 0, 0, 0}, {0, 100, 0, 0}, {0, -60, 0, 0}},
    {kCamel, Area::C, Group::BackHair, {0, 0, 0, 0}, {0, 100, 0, 0}, {0, -60, 0, 0}},
    {kGoat, Area::A, Group::Hair, {0, 0, 0, 0}, {0, 100, 0, 0}, {0, -60, 0, 0}},
    {kGoat, Area::B, Group::BodyHair, {0, 0, 0, 0}, {0, 100, 0, 0}, {0, -60, 0, 0}},
    {kGoat, Area::C, Group::BackHair, {0, 0, 0, 0}, {0, 100, 0, 0}, {0, -60, 0, 0}},
    {kCat, Area::B, Group::BodyHair, {0, 0, 0, 0}, {0, 150, 0, 0}, {0, 0, 0, 0}},
    {kHorse, Area::A, Group::Hair, {0, 0, 0, 0}, {0, 120, 0, 0}, {0, -60, 0, 0}},
    {kHorse, Area::C, Group::Tail, {0, 0, 0, 0}, {0, 120, 0, 0}, {0, -60, 0, 0}},
    {kLion, Area::A, Group::Hair, {0, 0, 0, 0}, {0, 120, 0, 0}, {0, -60, 0, 0}},
    {kSheep, Area::A, Group::Hair, {0, 0, 0, 0}, {0, 100, 0, 0}, {0, -60, 0, 0}},
    {kSheep, Area::B, Group::BodyHair, {0, 0, -50, 0}, {0, 100, -60, 0}, {0, -60, -60, 0}},
    {kSheep, Area::C, Group::Tail, {0, 0, 0, 0}, {0, 100, 0, 0}, {0, -60, 0, 0}},
}};

// A tool other than soap and shower gets the dryer's values, so a further Tool would silently use
// them too.
constexpr const Adjust& adjustFor(const RectRow& row, Tool tool) {
    return tool == Tool::Soap ? row.soap : tool == Tool::Shower ? row.shower : row.dryer;
}

// ---- What a step and a finish do --------------------------------------------------------

// Which counters a step moves by 2: the falling F down, the rising R up, or both.
enum class Counts { F, R, Both };
// When the area is finished: F ≤ 20, R ≥ 220, or both.
enum class FinishOn { F, R, Both };

// For pictures that follow no counter but must jump to a final opacity once the area is finished.
// When the cat is soaped, hair(2) jumps to 255 while hair(1) and bodyHair(1) go to 0.
struct SetOpacity {
    Pic pic;
    int opacity = 0;
};

// One area under one tool. `finishedOn` may name only counters that `counts` moves; a row that
// counts F alone but waits for R would depend on a value no step changes, and the tool would not
// hand over.
struct StepRow {
    int animal;
    Area area;
    Counts counts;
    // After each step these pictures get F itself as their opacity, so they fade out as F falls,
    // while those in `followsR` fade in as R rises.
    Pics followsF;
    Pics followsR;
    FinishOn finishedOn;
    std::array<SetOpacity, 3> alsoAtFinish;
    // Handed to rewardArea when the area is finished; it plays no part in the hit test.
    eng::Vec2 finishPoint;
};

// For a Both row with F starting at 255 and R at 0: after 110 steps R is 220 but F is still 35, so
// the area goes on; after 118 steps F is 19 and it finishes. Every row here counts R, which the
// soap sound in areaStep relies on.
inline constexpr std::array<StepRow, 13> kSoapTable = {{
    {kCamel, Area::A, Counts::Both, {hair(1)}, {hair(2), foam(1)}, FinishOn::Both, {}, {430, 485}},
    {kCamel, Area::B, Counts::Both, {bodyHair(1)}, {bodyHair(2), foam(2)}, FinishOn::Both, {}, {475, 198}},
    {kCamel, Area::C, Counts::Both, {backHair(1), tail(1)}, {backHair(2), tail(2), foam(3)}, FinishOn::Both, {}, {628, 192}},
    {kCat, Area::B, Counts::Both, {}, {bodyHair(2), foam(1)}, FinishOn::Both,
     {{{hair(1), 0}, {hair(2), 255}, {bodyHair(1), 0}}}, {573, 115}},
    {kGoat, Area::A, Counts::Both, {hair(1), hairs(1)}, {hair(2), foam(1)}, FinishOn::Both, {}, {428, 330}},
    {kGoat, Area::B, Counts::Both, {bodyHair(1), hairs(2)}, {bodyHair(2), foam(2)}, FinishOn::Both, {}, {503, 180}},
    {kGoat, Area::C, Counts::Both, {backHair(1), hairs(3)}, {backHair(2), foam(3)}, FinishOn::Both, {}, {628, 180}},
    {kHorse, Area::A, Counts::Both, {hairs(1)}, {hair(2), foam(1)}, FinishOn::Both, {{{hair(1), 0}}}, {453, 435}},
    {kHorse, Area::C, Counts::Both, {hairs(2)}, {tail(2), foam(2)}, FinishOn::Both, {{{tail(1), 0}}}, {788, 220}},
    {kLion, Area::A, Counts::Both, {hair(1)}, {hair(2), foam(1)}, FinishOn::Both, {}, {501, 268}},
    {kSheep, Area::A, Counts::Both, {hair(1)}, {hair(2), foam(1)}, FinishOn::Both, {}, {418, 355}},
    {kSheep, Area::B, Counts::Both, {bodyHair(1)}, {bodyHair(2), foam(2)}, FinishOn::Both, {}, {568, 190}},
    {kSheep, Area::C, Counts::R, {}, {foam(3)}, FinishOn::R, {}, {701, 235}},
}};

// A row may count R and still finish on F alone. In the goat's area C, tail(2) appears with R
// while foam(3), hairs(4) and tail(1) vanish with F; from 255 and 0 it finishes with R at 236, and
// the snap in areaFinish completes it to 255.
inline constexpr std::array<StepRow, 13> kShowerTable = {{
    {kCamel, Area::A, Counts::F, {foam(1)}, {}, FinishOn::F, {}, {430, 485}},
    {kCamel, Area::B, Counts::F, {foam(2)}, {}, FinishOn::F, {}, {475, 198}},
    {kCamel, Area::C, Counts::Both, {foam(3)}, {}, FinishOn::F, {}, {628, 192}},
    {kCat, Area::B, Counts::Both, {foam(1)}, {}, FinishOn::Both, {}, {613, 270}},
    {kGoat, Area::A, Counts::F, {foam(1)}, {}, FinishOn::F, {}, {428, 330}},
    {kGoat, Area::B, Counts::F, {foam(2)}, {}, FinishOn::F, {}, {503, 180}},
    {kGoat, Area::C, Counts::Both, {foam(3), hairs(4), tail(1)}, {tail(2)}, FinishOn::F, {}, {628, 180}},
    {kHorse, Area::A, Counts::F, {foam(1)}, {}, FinishOn::F, {}, {453, 435}},
    {kHorse, Area::C, Counts::F, {foam(2)}, {}, FinishOn::F, {}, {788, 220}},
    {kLion, Area::A, Counts::Both, {foam(1)}, {}, FinishOn::Both, {}, {501, 268}},
    {kSheep, Area::A, Counts::F, {foam(1)}, {}, FinishOn::F, {}, {418, 355}},
    {kSheep, Area::B, Counts::F, {foam(2)}, {}, FinishOn::F, {}, {568, 190}},
    {kSheep, Area::C, Counts::Both, {foam(3), tail(1)}, {tail(2)}, FinishOn::F, {}, {701, 250}},
}};

// Each row cross-fades picture 2 of its groups into picture 3. Picture 2 must already be showing
// by then, which the soap and shower rows bring about, for instance tail(2) of the sheep in the
// shower table.
inline constexpr std::array<StepRow, 13> kDryerTable = {{
    {kCamel, Area::A, Counts::Both, {hair(2)}, {hair(3)}, FinishOn::Both, {}, {430, 485}},
    {kCamel, Area::B, Counts::Both, {bodyHair(2)}, {bodyHair(3)}, FinishOn::Both, {}, {475, 198}},
    {kCamel, Area::C, Counts::Both, {backHair(2), tail(2)}, {backHair(3), tail(3)}, FinishOn::Both, {}, {628, 192}},
    {kCat, Area::B, Counts::Both, {hair(2), bodyHair(2)}, {hair(3), bodyHair(3)}, FinishOn::Both, {}, {573, 115}},
    {kGoat, Area::A, Counts::Both, {hair(2)}, {hair(3)}, FinishOn::Both, {}, {428, 330}},
    {kGoat, Area::B, Counts::Both, {bodyHair(2)}, {bodyHair(3)}, FinishOn::Both, {}, {503, 180}},
    {kGoat, Area::C, Counts::Both, {backHair(2), tail(2)}, {backHair(3), tail(3)}, FinishOn::Both, {}, {628, 180}},
    {kHorse, Area::A, Counts::Both, {hair(2)}, {hair(3)}, FinishOn::Both, {}, {453, 435}},
    {kHorse, Area::C, Counts::Both, {tail(2)}, {tail(3)}, FinishOn::Both, {}, {788, 220}},
    {kLion, Area::A, Counts::Both, {hair(2)}, {hair(3)}, FinishOn::Both, {}, {501, 268}},
    {kSheep, Area::A, Counts::Both, {hair(2)}, {hair(3)}, FinishOn::Both, {}, {418, 355}},
    {kSheep, Area::B, Counts::Both, {bodyHair(2)}, {bodyHair(3)}, FinishOn::Both, {}, {568, 190}},
    {kSheep, Area::C, Counts::Both, {tail(2)}, {tail(3)}, FinishOn::Both, {}, {701, 235}},
}};

// The conditional can yield a reference only because the three tables have the same type, so their
// sizes must change together.
constexpr const std::array<StepRow, 13>& stepTableFor(Tool tool) {
    return tool == Tool::Soap ? kSoapTable : tool == Tool::Shower ? kShowerTable : kDryerTable;
}

// Gives the first match, or null when the pair has no row. The pointer leads into the table
// itself, so the table must outlive it; the constexpr tables above have static storage.
template <class Row, size_t N>
constexpr const Row* findRow(const std::array<Row, N>& table, int animal, Area area) {
    for (const Row& row : table)
        if (row.animal == animal && row.area == area) return &row;
    return nullptr;
}

// Counts on past the first match, so a duplicate row, which findRow would hide, shows up as 2.
template <class Row, size_t N>
constexpr int rowsFor(const std::array<Row, N>& table, int animal, Area area) {
    int rows = 0;
    for (const Row& row : table) rows += row.animal == animal && row.area == area ? 1 : 0;
    return rows;
}

// Every area of every animal has exactly one row in each table, and no row is left over.
template <class Row, size_t N>
constexpr bool coversEveryArea(const std::array<Row, N>& table) {
    size_t areas = 0;
    // Relies on the animal constants being consecutive from kCamel to kSheep, as they also index
    // kAreas.
    for (int animal = kCamel; animal <= kSheep; ++animal)
        for (int i = 0; i < kAreas[animal].count; ++i, ++areas)
            if (rowsFor(table, animal, kAreas[animal].areas[i]) != 1) return false;
    // Each counted area has used up exactly one row by now, so equality with N leaves no row for a
    // pair outside kAreas: 13 areas account for all 13 rows.
    return areas == N;
}
// An area added to kAreas stops the build here until all four tables have a row for it.
static_assert(coversEveryArea(kRectTable) && coversEveryArea(kSoapTable));
static_assert(coversEveryArea(kShowerTable) && coversEveryArea(kDryerTable));

}  // namespace bath
