/*
 * Builds an animal by adding its pictures to a layer one part after another and collecting the
 * handles. Rows without a suffix or stem add nothing and leave their handles null, so callers must
 * expect null. Coat groups get up to three stacked pictures, of which one at most starts visible;
 * a stage then animates by changing opacities. Extra pictures go into slots owned by the caller.
 */
#include "animal_rig.h"

#include <string>

#include "app/animals.h"
#include "effects/my_class.h"

namespace rig {

namespace {

eng::Picture* addPicture(eng::Node& layer, const std::string& file, Vec2 at, int z) {
    eng::Picture* p = layer.add(eng::Picture::make(file), z);
    p->setPosition(at);
    return p;
}

eng::Picture* addPiece(eng::Node& layer, int animalIndex, const Positions& at, const Piece& piece) {
    if (!piece.suffix) return nullptr;
    return addPicture(layer, animals::pictureFile(animalIndex, piece.suffix), positionOf(at, piece.place), piece.z);
}

// With stem "_x" a normal group adds "_x_1.png" to "_x_3.png" in entries 0 to 2; a single one adds
// "_x.png" in entry 0 and leaves the rest null.
void addGroup(eng::Node& layer, int animalIndex, const Positions& at, const Group& group, Stages& stages) {
    if (!group.stem) return;
    const std::string stem = group.stem;
    const int count = group.single ? 1 : 3;
    for (int n = 1; n <= count; ++n) {
        const std::string suffix = group.single ? stem + ".png" : stem + "_" + std::to_string(n) + ".png";
        eng::Picture* p = addPicture(layer, animals::pictureFile(animalIndex, suffix), positionOf(at, group.place), group.z);
        p->setOpacity(0);
        stages[static_cast<size_t>(n - 1)] = p;
    }
    // A `visibleAtStart` of 0 makes nth return null, so the whole group stays transparent.
    if (eng::Picture* shown = nth(stages, group.visibleAtStart)) shown->setOpacity(255);
}

}  // namespace

eng::Picture* nth(std::span<eng::Picture* const> slots, int n) {
    // The lower bound is checked first, because n - 1 would wrap to a huge index for n = 0.
    return n >= 1 && static_cast<size_t>(n) <= slots.size() ? slots[static_cast<size_t>(n - 1)] : nullptr;
}

eng::Picture* AnimalPictures::stagePicture(Part group, int n) const {
    switch (group) {
    case Part::Tail: return nth(tailStages, n);
    case Part::Hair: return nth(hairStages, n);
    case Part::BodyHair: return nth(bodyHairStages, n);
    case Part::BackHair: return nth(backHairStages, n);
    // Body, eyes and the other single pieces have no stages and end in the null below.
    default: break;
    }
    return nullptr;
}

AnimalPictures buildAnimal(eng::Node& layer, int animalIndex, const Assembly& a, const Positions& at,
                           const AfterPart& after) {
    // The hook runs after every part even if the animal lacks that piece, so a stage can rely on
    // it to insert its own pictures. An empty hook is skipped, as calling an empty std::function
    // throws.
    const auto done = [&after](Part part) {
        if (after) after(part);
    };
    AnimalPictures p;
    addGroup(layer, animalIndex, at, a.tail, p.tailStages);
    done(Part::Tail);
    p.body = addPiece(layer, animalIndex, at, {".png", kAtPart, 0});
    done(Part::Body);
    p.eyes = addPiece(layer, animalIndex, at, a.eyes);
    if (a.eyesBlink)
        MyClass::eyeOpenClose(p.eyes, animals::pictureFile(animalIndex, "_eyeopen.png"),
                              animals::pictureFile(animalIndex, "_eyeclose.png"));
    done(Part::Eyes);
    p.mouth = addPiece(layer, animalIndex, at, a.mouth);
    done(Part::Mouth);
    p.head = addPiece(layer, animalIndex, at, a.head);
    done(Part::Head);
    p.ear = addPiece(layer, animalIndex, at, a.ear);
    done(Part::Ear);
    addGroup(layer, animalIndex, at, a.hair, p.hairStages);
    done(Part::Hair);
    addGroup(layer, animalIndex, at, a.bodyHair, p.bodyHairStages);
    done(Part::BodyHair);
    addGroup(layer, animalIndex, at, a.backHair, p.backHairStages);
    done(Part::BackHair);
    return p;
}

void addExtras(eng::Node& layer, int animalIndex, const Positions& at, std::span<const Extra> extras, int opacity,
               std::span<eng::Picture*> slots) {
    for (const Extra& e : extras) {
        // An extra with a slot outside the list is dropped before its picture is made, so none is
        // added without a handle. Slots must differ: a repeated one overwrites the earlier handle
        // while that picture stays in the layer.
        if (!e.piece.suffix || e.slot < 1 || static_cast<size_t>(e.slot) > slots.size()) continue;
        eng::Picture* p = addPiece(layer, animalIndex, at, e.piece);
        p->setOpacity(opacity);
        slots[static_cast<size_t>(e.slot - 1)] = p;
    }
}

}  // namespace rig
