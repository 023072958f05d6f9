/*
 * Moves a tool through its cycle of being offered, held, returned or sent away. The caller's
 * `toolBusy` flag ties the steps together: pickUp sets it, inReach refuses every tool while it is
 * set, and letGo clears it only once the tool is home.
 */
#include "grooming_kit.h"

#include "effects/my_class.h"
#include "effects/sound_fx.h"

namespace kit {

void AreaCounters::resetZones() {
    zoneCounters = {255, 255, 255};
    zoneFadeIns = {0, 0, 0};
    zoneDone = {false, false, false};
}

bool inReach(const GroomingTool& tool, eng::Vec2 p, bool toolBusy) {
    return tool.pickRect.contains(p) && !tool.active && !toolBusy && !tool.done;
}

void pickUp(GroomingTool& tool, const char* loopSound, bool& toolBusy) {
    playEffect("m_select.mp3");
    if (loopSound) playLoop(loopSound);
    tool.active = true;
    toolBusy = true;
    tool.sprite->stopActions();
    tool.sprite->setScale(1.0f);
    tool.sprite->setTint(eng::kWhite);
}

void letGo(GroomingTool& tool, bool& toolBusy) {
    stopAllEffects();
    tool.active = false;
    eng::Picture* sprite = tool.sprite;
    // The callback keeps a reference to `toolBusy`, so the flag must outlive the 0.5 s glide.
    sprite->run(eng::sequence(eng::moveTo(tool.homePosition, 0.5), eng::call([sprite, &toolBusy] {
                                  MyClass::ScaleTo(sprite);
                                  toolBusy = false;
                              })));
}

void offer(eng::Picture* sprite) {
    MyClass::TintOut(sprite);
    MyClass::ScaleTo(sprite);
}

// Neither the tool's flags nor `toolBusy` change here; whatever should follow the flight belongs
// in `arrived`.
void sendAway(GroomingTool& tool, eng::Vec2 by, std::function<void()> arrived) {
    tool.sprite->run(eng::sequence(eng::moveBy(by, 1.0), eng::call(std::move(arrived))));
}

}  // namespace kit
