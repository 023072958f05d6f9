// The salon's tools in the hand: pick-up, drag and release, the shaver, the hair cuttings,
// the finish of a grooming area and the sending away of a finished tool.
#include "effects/my_class.h"
#include "effects/sound_fx.h"
#include "play1.h"
#include "stages/common/area_reward.h"

using namespace eng;
using namespace salon;

bool Play1::touchBegan(Vec2 p) {
    if (kit::inReach(shaveTool, p, toolBusy)) {
        kit::pickUp(shaveTool, "m_shaver.mp3", toolBusy);
    } else if (kit::inReach(sprayTool, p, toolBusy) && shaveTool.done) {
        kit::pickUp(sprayTool, nullptr, toolBusy);
    } else if (kit::inReach(dryerTool, p, toolBusy) && sprayTool.done) {
        kit::pickUp(dryerTool, "m_dryer.mp3", toolBusy);
    }
    return true;
}

void Play1::touchMoved(Vec2 p) {
    if (shaveTool.active) {
        shaveTool.sprite->setPosition(p + Vec2{0, 60});
        shaveStep(p);
    } else if (sprayTool.active) {
        sprayTool.sprite->setPosition(p + Vec2{0, 50});
        sprayStep(p);
    } else if (dryerTool.active) {
        dryerTool.sprite->setPosition(p + Vec2{0, 50});
        dryerStep(p);
    }
}

void Play1::touchEnded(Vec2) {
    SalonTool* held = shaveTool.active ? &shaveTool : sprayTool.active ? &sprayTool : dryerTool.active ? &dryerTool : nullptr;
    if (held) kit::letGo(*held, toolBusy);
}

const ShaverAreas& Play1::shaverAreas() const { return kShaverAreas[animalIndex]; }

// Every unfinished shaver area that holds the point is worked, in their order, in the same
// touch-move event; each one finished pays, and the last one sends the shaver away.
void Play1::shaveStep(Vec2 p) {
    const ShaverAreas& areas = shaverAreas();
    for (int j = 0; j < areas.count; ++j) {
        // Once the last area is finished the shaver is gone: the others are left be.
        if (shaveTool.done) return;
        const auto s = static_cast<size_t>(j);
        if (!shaveRects[s].contains(p) || shaveDone[s]) continue;
        --shaveCounters[s];
        shaveHairs[s]->setOpacity(shaveCounters[s]);
        popCutHair();
        if (shaveCounters[s] > 20) continue;
        stopAllEffects();
        finishArea(shaverFinishPoint(areas, j), [this, s] {
            shaveCounters[s] = 0;
            shaveHairs[s]->setOpacity(0);
            shaveDone[s] = true;
        });
        if (allShaved()) shaverDone();
    }
}

bool Play1::allShaved() const {
    for (int j = 0; j < shaverAreas().count; ++j)
        if (!shaveDone[static_cast<size_t>(j)]) return false;
    return true;
}

// The spray regains its colours and pulses once the shaver has flown off.
void Play1::shaverDone() {
    if (shaverAreas().end == ShaverEnd::StopSounds) {
        stopAllEffects();
    } else {
        for (Picture* cutting : cutHair) cutting->setScale(0);
    }
    shaveTool.active = false;
    shaveTool.done = true;
    kit::sendAway(shaveTool, kSendAway, [this] {
        kit::offer(sprayTool.sprite);
        toolBusy = false;
    });
}

void Play1::popCutHair() {
    if (cutHairPopping) return;
    cutHairPopping = true;
    for (size_t k = 0; k < cutHair.size(); ++k) {
        Picture* cutting = cutHair[k];
        cutting->run(sequence(scaleTo(1.0f, 0.1), delay(0.1), scaleTo(0.0f, 0.1), call([this] { cutHairPopping = false; })));
        cutting->run(sequence(moveTo(kCutHair[k].mid, 0.15), moveTo(kCutHair[k].end, 0.15), moveTo(kCutHair[k].start, 0)));
    }
}

void Play1::finishArea(Vec2 finish, const std::function<void()>& snap) {
    coinCount = rewardArea(animalIndex, finish, doneParticle, coins, snap, [this] { randomSound(); });
}

void Play1::randomSound() { playGroomingPraise(); }
