// One animal put together from its pictures: the schema of the rows every grooming stage
// keeps for its animals, and the one builder that adds an animal to a stage's layer.
// Every picture is named "p1_chr_" + animal index + a suffix.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>

#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/picture.h"

namespace rig {

using eng::Vec2;

// The animal's pieces, in the order they are added.
enum class Part { None, Tail, Body, Eyes, Mouth, Head, Ear, Hair, BodyHair, BackHair };

// One stage's positions for one animal ({} where none of its pictures uses the entry).
struct Positions {
    Vec2 part;  // body, and the pieces that sit with it
    Vec2 hair;
    Vec2 tail;
    Vec2 bodyHair;
    Vec2 backHair;
};

// Where a picture stands: at one of the animal's positions, or at a fixed point.
enum class At { Part, Hair, Tail, BodyHair, BackHair, Fixed };
struct Place {
    At at = At::Part;
    Vec2 point{};
};
inline constexpr Place kAtPart{At::Part};
inline constexpr Place kAtHair{At::Hair};
inline constexpr Place kAtTail{At::Tail};
inline constexpr Place kAtBodyHair{At::BodyHair};
inline constexpr Place kAtBackHair{At::BackHair};
constexpr Place fixedAt(Vec2 point) { return {At::Fixed, point}; }

constexpr Vec2 positionOf(const Positions& p, Place place) {
    switch (place.at) {
    case At::Part: return p.part;
    case At::Hair: return p.hair;
    case At::Tail: return p.tail;
    case At::BodyHair: return p.bodyHair;
    case At::BackHair: return p.backHair;
    case At::Fixed: break;
    }
    return place.point;
}

// The position of a coat part's group: the hair, tail, body-hair or back-hair entry.
constexpr Vec2 positionOf(const Positions& p, Part group) {
    switch (group) {
    case Part::Hair: return p.hair;
    case Part::Tail: return p.tail;
    case Part::BodyHair: return p.bodyHair;
    case Part::BackHair: return p.backHair;
    default: break;
    }
    return p.part;
}

// A single picture; a null suffix: the animal has no such picture.
struct Piece {
    const char* suffix = nullptr;
    Place place{};
    int z = 0;
};

// The stage pictures of one part of the coat, all at one place: stem + "_N.png" for N = 1, 2,
// 3, or with `single` the one picture stem + ".png" in slot 1. Picture `visibleAtStart` is
// fully opaque from the start (0: none), the others transparent.
struct Group {
    const char* stem = nullptr;
    Place place{};
    int z = 0;
    bool single = false;
    int visibleAtStart = 1;
};

// The groups of the salon and the bath: tail z 0, hair z 1, body hair and back hair z 0.
constexpr Group tailGroup(const char* stem, int visibleAtStart = 1) { return {stem, kAtTail, 0, false, visibleAtStart}; }
constexpr Group hairGroup(const char* stem, int visibleAtStart = 1) { return {stem, kAtHair, 1, false, visibleAtStart}; }
constexpr Group bodyHairGroup(const char* stem, int visibleAtStart = 1) {
    return {stem, kAtBodyHair, 0, false, visibleAtStart};
}
constexpr Group backHairGroup(const char* stem, int visibleAtStart = 1) {
    return {stem, kAtBackHair, 0, false, visibleAtStart};
}
constexpr Piece atPart(const char* suffix, int z) { return {suffix, kAtPart, z}; }

// One animal in one stage: tail group, body (".png" at the part position, z 0), eyes,
// mouth, head, ear, hair group, body-hair group, back-hair group.
struct Assembly {
    Group tail;
    Piece eyes;
    bool eyesBlink = true;
    Piece mouth;
    Piece head;
    Piece ear;
    Group hair;
    Group bodyHair;
    Group backHair;
};

// The group a coat part names in the assembly; an empty group for a part that is not one.
constexpr Group groupOf(const Assembly& a, Part part) {
    switch (part) {
    case Part::Tail: return a.tail;
    case Part::Hair: return a.hair;
    case Part::BodyHair: return a.bodyHair;
    case Part::BackHair: return a.backHair;
    default: break;
    }
    return {};
}

// The animal has three stage pictures of the part, as a cross-fade needs.
constexpr bool hasStages(const Assembly& a, Part part) {
    const Group g = groupOf(a, part);
    return g.stem != nullptr && !g.single;
}

// A picture a stage keeps in slot `slot` (1-based) of a list of its own: the salon's shaver
// hair, the bath's hairs and foam.
struct Extra {
    int slot = 0;
    Piece piece;
};

using Stages = std::array<eng::Picture*, 3>;

// The handles of the animal's pictures (empty where the animal has no such picture).
struct AnimalPictures {
    eng::Picture* body = nullptr;
    eng::Picture* eyes = nullptr;
    eng::Picture* mouth = nullptr;
    eng::Picture* head = nullptr;
    eng::Picture* ear = nullptr;
    Stages tailStages{};
    Stages hairStages{};
    Stages bodyHairStages{};
    Stages backHairStages{};

    // Stage picture `n` (1-based) of a group; null where there is none.
    eng::Picture* stagePicture(Part group, int n) const;
};

// Called after each piece is added, for a stage that adds pictures of its own in between.
using AfterPart = std::function<void(Part)>;

// Adds the animal's pictures to `layer` in the assembly's order; the eyes blink from the
// moment they are added when the row says so.
AnimalPictures buildAnimal(eng::Node& layer, int animalIndex, const Assembly& assembly, const Positions& at,
                           const AfterPart& after = {});

// Adds the extra pictures in their order, each at `opacity`, into their slots.
void addExtras(eng::Node& layer, int animalIndex, const Positions& at, std::span<const Extra> extras, int opacity,
               std::span<eng::Picture*> slots);

// The n-th (1-based) handle of a list; null outside it.
eng::Picture* nth(std::span<eng::Picture* const> slots, int n);

}  // namespace rig
