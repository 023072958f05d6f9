// The spray and the dryer: both cross-fade the animal's hair groups area by area, the spray
// from stage 1 to 2 in puffs of mist, the dryer from stage 2 to 3; then the stage ends.
#include "app/animals.h"
#include "effects/animations.h"
#include "effects/sound_fx.h"
#include "play1.h"

using namespace eng;
using namespace salon;

const AnimalAreas& Play1::areas() const { return kAreas[animalIndex]; }

// The first unfinished area, in the order A, B, C, whose rectangle holds the point.
const Area* Play1::areaAt(Vec2 p) const {
    const AnimalAreas& list = areas();
    for (int i = 0; i < list.count; ++i) {
        const Area& area = list.areas[static_cast<size_t>(i)];
        if (zoneRects[static_cast<size_t>(area.rectSlot)].contains(p) && !zoneDone[static_cast<size_t>(area.stateSlot)]) return &area;
    }
    return nullptr;
}

// Shows the area's counters on its groups: stage `from` falls, stage `from` + 1 rises.
void Play1::fadeArea(const Area& area, int from) {
    const size_t s = static_cast<size_t>(area.stateSlot);
    for (Part part : area.faded) {
        if (part == Part::None) continue;
        stagePicture(part, from)->setOpacity(zoneCounters[s]);
        stagePicture(part, from + 1)->setOpacity(zoneFadeIns[s]);
    }
}

bool Play1::allAreasDone() const {
    const AnimalAreas& list = areas();
    for (int i = 0; i < list.count; ++i)
        if (!zoneDone[static_cast<size_t>(list.areas[static_cast<size_t>(i)].stateSlot)]) return false;
    return true;
}

namespace {
// Works one step of an area; true when the area has just been worked through.
bool workArea(int& falling, int& rising) {
    falling -= 2;
    rising += 2;
    return falling <= 20 && rising >= 220;
}
}  // namespace

void Play1::sprayStep(Vec2 p) {
    const Area* area = areaAt(p);
    if (!area) return;
    startSprayBurst();
    if (!crossFadeStep(*area, 1, true)) return;
    sprayParticle->stop();
    sprayBurstRunning = true;
    sprayTool.active = false;
    sprayTool.done = true;
    kit::sendAway(sprayTool, kSendAway, [this] { sprayDone(); });
}

// One step of the spray (stage 1 to 2) or the dryer (2 to 3) on the area; the area's finish
// when it has been worked through. True when that finished the animal's last area.
bool Play1::crossFadeStep(const Area& area, int from, bool stopSoundsFirst) {
    const size_t s = static_cast<size_t>(area.stateSlot);
    const bool worked = workArea(zoneCounters[s], zoneFadeIns[s]);
    fadeArea(area, from);
    if (!worked) return false;
    if (stopSoundsFirst) stopAllEffects();
    finishArea(rig::positionOf(kPositions[animalIndex], area.rectFrom), [this, &area, s, from] {
        zoneCounters[s] = 0;
        zoneFadeIns[s] = 255;
        fadeArea(area, from);
    });
    zoneDone[s] = true;
    return allAreasDone();
}

// A 1.0 s puff of mist with its sound; the next starts only once this one has ended.
void Play1::startSprayBurst() {
    if (sprayBurstRunning) return;
    sprayBurstRunning = true;
    run(sequence(call([this] {
                     playEffect("m_spray.mp3");
                     sprayParticle->restart();
                 }),
                 delay(1.0), call([this] {
                     sprayParticle->stop();
                     sprayBurstRunning = false;
                 })));
}

void Play1::sprayDone() {
    kit::offer(dryerTool.sprite);
    resetZones();
    setZoneRects(true);
    toolBusy = false;
}

void Play1::dryerStep(Vec2 p) {
    const Area* area = areaAt(p);
    if (!area) return;
    // The dryer's loop goes on under the voice and the praise.
    if (!crossFadeStep(*area, 2, false)) return;
    stopAllEffects();
    dryerTool.active = false;
    dryerTool.done = true;
    // toolBusy stays set: nothing can be picked any more.
    dryerTool.sprite->run(sequence(moveBy(kSendAway, 1.0), call([this] { smile(); }), delay(1.0),
                                   call([this] { nextButton->show(); })));
}

void Play1::smile() {
    Animations::changetexture(mouth, animals::pictureFile(animalIndex, "_smile.png"));
    almirah->run(moveBy({1000, 0}, 1.0));
}
