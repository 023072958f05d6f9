// The salon's tools in the hand: pick-up, drag and release, the shaver, the hair cuttings,
// the finish of a grooming area and the sending away of a finished tool.
#include "effects/my_class.h"
#include "effects/sound_fx.h"
#include "play1.h"
#include "stages/common/area_reward.h"

using namespace eng;
using namespace salon;

bool Play1::touchBegan(Vec2 p) {
    auto inReach = [this, p](const SalonTool& tool) {
        return tool.pickRect.contains(p) && !tool.active && !toolBusy && !tool.done;
    };
    if (inReach(shaveTool)) {
        pickUp(shaveTool, "m_shaver.mp3");
    } else if (inReach(sprayTool) && shaveTool.done) {
        pickUp(sprayTool, nullptr);
    } else if (inReach(dryerTool) && sprayTool.done) {
        pickUp(dryerTool, "m_dryer.mp3");
    }
    return true;
}

void Play1::pickUp(SalonTool& tool, const char* loop) {
    playEffect("m_select.mp3");
    if (loop) playLoop(loop);
    tool.active = true;
    toolBusy = true;
    tool.sprite->stopActions();
    tool.sprite->setScale(1.0f);
    // A tool picked up while it was still losing its grey would keep the grey for good.
    tool.sprite->setTint(kWhite);
}

void Play1::touchMoved(Vec2 p) {
    if (shaveTool.active) {
        shaveTool.sprite->setPosition(p + Vec2{0, 60});
        if (animalIndex == kHorse) {
            horseShaveStep(p);
        } else {
            shaveStep(p);
        }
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
    if (!held) return;
    stopAllEffects();
    held->active = false;
    Picture* button = held->sprite;
    button->run(sequence(moveTo(held->homePosition, 0.5), call([this, button] {
                             MyClass::ScaleTo(button);
                             toolBusy = false;
                         })));
}

void Play1::shaveStep(Vec2 p) {
    if (!shaveRect.contains(p)) return;
    --shaveCounter;
    shaveHair->setOpacity(shaveCounter);
    popCutHair();
    if (shaveCounter > 20) return;
    stopAllEffects();
    finishArea(kPositions[static_cast<size_t>(animalIndex)].shaveHair, [this] {
        shaveCounter = 0;
        shaveHair->setOpacity(0);
    });
    for (Picture* cutting : cutHair) cutting->setScale(0);
    shaveTool.active = false;
    shaveTool.done = true;
    sendShaverAway();
}

void Play1::horseShaveStep(Vec2 p) {
    for (size_t j = 0; j < horseShaveRects.size(); ++j) {
        // Once both areas are finished the counters are fresh for the spray: leave them be.
        if (shaveTool.done) return;
        if (!horseShaveRects[j].contains(p) || zoneDone[j]) continue;
        horseZoneIndex = static_cast<int>(j) + 1;
        --zoneCounters[j];
        horseShaveHair[j]->setOpacity(zoneCounters[j]);
        popCutHair();
        if (zoneCounters[j] > 20) continue;
        stopAllEffects();
        finishArea(kHorseShaveHairPositions[j], [this, j] {
            zoneCounters[j] = 0;
            horseShaveHair[j]->setOpacity(0);
            zoneDone[j] = true;
        });
        if (zoneCounters[0] != 0 || zoneCounters[1] != 0) continue;
        stopAllEffects();
        shaveTool.active = false;
        shaveTool.done = true;
        resetZones();
        sendShaverAway();
    }
}

// The spray regains its colours and pulses once the shaver has flown off.
void Play1::sendShaverAway() {
    sendAway(shaveTool, [this] {
        MyClass::TintOut(sprayTool.sprite);
        MyClass::ScaleTo(sprayTool.sprite);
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
    coinCount = rewardArea(animalIndex, finish, doneParticle, coins, coinCount, snap, [this] { randomSound(); });
}

void Play1::randomSound() { playGroomingPraise(); }

void Play1::sendAway(SalonTool& tool, std::function<void()> arrived) {
    tool.sprite->run(sequence(moveBy(kSendAway, 1.0), call(std::move(arrived))));
}
