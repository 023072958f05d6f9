/*
 * Runs the bath as a chain of soap, shower and dryer, each of which can be picked up only once the
 * one before it is done. Dragging moves the held tool and passes the finger's position to the
 * grooming areas, whose counters fade pictures until the area finishes and pays its reward. After
 * the animal's last area the tool flies off, and its hand-over readies the areas for the next tool
 * or, after the dryer, shows the next button. toolBusy stays set until the next tool is in place,
 * so nothing can be picked up in between.
 */
#include "play2.h"

#include "app/animals.h"
#include "app/positions.h"
#include "app/scene_flow.h"
#include "bridge/private_message.h"
#include "effects/animations.h"
#include "effects/my_class.h"
#include "effects/sound_fx.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/settings.h"
#include "stages/common/area_reward.h"
#include "stages/common/back_key.h"
#include "stages/common/stage_finish.h"

using namespace bath;

namespace {

constexpr Tool kTools[] = {Tool::Soap, Tool::Shower, Tool::Dryer};

// Index into zoneRects, which is ordered by area name. The counters and done flags go by the
// area's position in the animal's list instead.
size_t slotOf(Area a) { return static_cast<size_t>(a); }

bool countsF(const StepRow& row) { return row.counts != Counts::R; }
bool countsR(const StepRow& row) { return row.counts != Counts::F; }

// From 255 and 0 in steps of 2, F finishes on the 118th step (255 - 236 = 19) and R on the 110th
// (220), so a row that needs both waits for F.
bool finished(const StepRow& row, int f, int r) {
    switch (row.finishedOn) {
    case FinishOn::F: return f <= 20;
    case FinishOn::R: return r >= 220;
    case FinishOn::Both: return f <= 20 && r >= 220;
    }
    return false;
}

// Rows may name a picture this animal does not have; picture() gives null for it and it is
// skipped.
void setOpacityOf(eng::Picture* p, int opacity) {
    if (p) p->setOpacity(opacity);
}

}  // namespace


// ---- Set-up -------------------------------------------------------------------------------

bool Play2::init() {
    auto touch = std::make_unique<eng::TouchCallbacks>();
    touch->onDown = [this](eng::Vec2 p) { return touchBegan(p); };
    touch->onMove = [this](eng::Vec2 p) { touchMoved(p); };
    touch->onUp = [this](eng::Vec2 p) { touchEnded(p); };
    setTouchHandler(std::move(touch));
    setKeyHandler([this](int key) { keyReleased(key); });

    addNextButton();

    eng::SettingsStore& store = engine().settings();
    coinCount = savedBalance();
    // Must be set before addAnimal, which picks the table rows and the pictures by this index.
    animalIndex = animals::indexFromLevel(store.getInt(keys::kLevel, 0));
    animalText = std::to_string(animalIndex);

    background = add(eng::Picture::make("p2_bg.jpg"), -1);
    background->setPosition(positions::kTable[7]);

    addAnimal();
    addTools();

    coins = buildCoinCounter(*this, coinMenuPosition, coinCount, coinFontFile);

    doneParticle = add(eng::Emitter::make("p_done.plist"), 50);
    doneParticle->stop();

    // Needs the sprite from addTools. No tool has its pick rectangle until activateStage runs at
    // the end of the tint.
    soapTool.sprite->run(eng::sequence(eng::tintTo(eng::kWhite, 0.5), eng::call([this] { activateStage(); })));
    return true;
}

void Play2::addNextButton() {
    auto* menu = add(eng::ButtonMenu::make(), 25);
    menu->setPosition({0, 0});
    nextButton = menu->addButton(
        eng::Button::make(kit::kNextButton, kit::kNextButton, [this](eng::Button* sender) { MenuCloseCallback(sender); }));
    nextButton->setPosition({1010, 550});
    nextButton->hide();
    nextButton->run(eng::forever(eng::sequence(eng::moveBy({10, 0}, 0.3), eng::moveBy({-10, 0}, 0.3))));
}

void Play2::addAnimal() {
    const rig::Positions& at = kPositions[animalIndex];
    const Assembly& a = kAssembly[animalIndex];
    // Assigning through the base reference replaces only the inherited picture handles and leaves
    // the rest of the stage untouched.
    rig::AnimalPictures& animal = *this;
    animal = rig::buildAnimal(*this, animalIndex, a.animal, at);
    rig::addExtras(*this, animalIndex, at, a.hairs, 255, hairsLayers);
    // Foam starts at opacity 0 and stays invisible until a step row sets it, while the extra hairs
    // above start opaque.
    rig::addExtras(*this, animalIndex, at, a.foam, 0, foamLayers);
}

void Play2::addTools() {
    showerTool.sprite = add(eng::Picture::make(paramsOf(Tool::Shower).picture), 10);
    showerTool.sprite->setPosition(showerTool.homePosition);
    MyClass::TintTo(showerTool.sprite);

    showerParticle = showerTool.sprite->add(eng::Emitter::make("p_shower.plist"), 0);
    showerParticle->setPosition({48, 10});
    showerParticle->stop();

    soapTool.sprite = add(eng::Picture::make(paramsOf(Tool::Soap).picture), 11);
    soapTool.sprite->setPosition(soapTool.homePosition);
    MyClass::TintTo(soapTool.sprite);

    dryerTool.sprite = add(eng::Picture::make(paramsOf(Tool::Dryer).picture), 10);
    dryerTool.sprite->setPosition(dryerTool.homePosition + kDryerWaitingShift);
    MyClass::TintTo(dryerTool.sprite);
}

// 0.5 s after creation: the soap is offered.
void Play2::activateStage() {
    MyClass::ScaleTo(soapTool.sprite);
    setAreaRects(Tool::Soap);
    // The shower already stands at its home, so it can be measured now; canPickUp still refuses it
    // until the soap is done. The dryer is measured in dryerArrived, since at this point it waits
    // at x 948 + 1000 = 1948.
    showerTool.pickRect = showerTool.sprite->boundingBox();
    soapTool.pickRect = soapTool.sprite->boundingBox();
}

// ---- Ways out -------------------------------------------------------------------------------

void Play2::MenuCloseCallback(eng::Button* sender) {
    if (sender != nextButton) return;
    playEffect("m_menuClick.mp3");
    privateMessage("showSlot1");
    flow::go(*this, flow::Way::StageDone);
}

void Play2::keyReleased(int key) {
    if (key == eng::kKeyBack) leaveStageToHome(*this, backKeyLatch);
}

// ---- Touch handlers -------------------------------------------------------------------------

bool Play2::touchBegan(eng::Vec2 p) {
    // Soap and dryer share the home (948, 320), but a finished tool is out of reach, so the soap
    // cannot take the dryer's touch.
    for (Tool t : kTools) {
        if (!canPickUp(t, p)) continue;
        pickUp(t);
        break;
    }
    return true;
}

bool Play2::canPickUp(Tool t, eng::Vec2 p) {
    const bool previousDone = t == Tool::Soap || (t == Tool::Shower ? soapTool.done : showerTool.done);
    return kit::inReach(tool(t), p, toolBusy) && previousDone;
}

void Play2::pickUp(Tool t) {
    kit::pickUp(tool(t), paramsOf(t).loopSound, toolBusy);
    if (t != Tool::Shower) return;
    showerParticle->restart();
    playEffect("m_rand_lets_shower_me.mp3");
}

void Play2::touchMoved(eng::Vec2 p) {
    for (Tool t : kTools) {
        BathTool& bt = tool(t);
        if (!bt.active) continue;
        bt.sprite->setPosition(p + paramsOf(t).heldOffset);
        // The areas are tested against the finger, not the drawn tool: a shower held at (500, 300)
        // is drawn at (500, 550) but works on what lies under (500, 300).
        areaStep(t, p);
        return;
    }
}

void Play2::touchEnded(eng::Vec2) {
    for (Tool t : kTools) {
        // A tool that finished under the finger is no longer active, so lifting the finger does
        // not send it home during its flight away.
        if (!tool(t).active) continue;
        release(t);
        return;
    }
}

void Play2::release(Tool t) {
    kit::letGo(tool(t), toolBusy);
    if (t == Tool::Shower) showerParticle->stop();
}

// ---- Grooming areas -------------------------------------------------------------------------

void Play2::setAreaRects(Tool t) {
    const AnimalAreas& areas = kAreas[animalIndex];
    for (int i = 0; i < areas.count; ++i) {
        const Area area = areas.areas[i];
        const RectRow* row = findRow(kRectTable, animalIndex, area);
        // An area without a rectangle row is skipped and its entry is not written here.
        if (!row) continue;
        const Adjust& adj = adjustFor(*row, t);
        zoneRects[slotOf(area)] = Animations::rectSize(picture({row->group, 1}), adj.left, adj.bottom, adj.width, adj.height);
    }
}

void Play2::areaStep(Tool t, eng::Vec2 p) {
    // Each move event advances at most one area by one step, so a resting finger makes no
    // progress. Where rectangles overlap, the first unfinished area in the animal's list takes the
    // step.
    const AnimalAreas& areas = kAreas[animalIndex];
    for (int slot = 0; slot < areas.count; ++slot) {
        const auto s = static_cast<size_t>(slot);
        const Area area = areas.areas[s];
        if (zoneDone[s] || !zoneRects[slotOf(area)].contains(p)) continue;
        const StepRow* row = findRow(stepTableFor(t), animalIndex, area);
        if (!row) return;
        int& f = zoneCounters[s];
        int& r = zoneFadeIns[s];
        // Tested before r rises; where the row counts R, the clip starts at 0, 50, 100 and so on,
        // once every 25 steps.
        if (t == Tool::Soap && r % 50 == 0) playEffect("m_soap.mp3");
        if (countsF(*row)) f -= 2;
        if (countsR(*row)) r += 2;
        showCounters(*row, f, r);
        if (finished(*row, f, r)) areaFinish(t, slot, *row);
        return;
    }
}

void Play2::showCounters(const StepRow& row, int f, int r) {
    for (Pic pic : row.followsF) setOpacityOf(picture(pic), f);
    for (Pic pic : row.followsR) setOpacityOf(picture(pic), r);
}

void Play2::areaFinish(Tool t, int slot, const StepRow& row) {
    const auto s = static_cast<size_t>(slot);
    // Silences the soap clips before rewardArea starts the voice and the praise; stopping later
    // would cut those off.
    if (t == Tool::Soap) stopAllEffects();
    // Holding the row by reference is fine because rewardArea calls snap before it returns.
    const auto snap = [this, s, &row] {
        // Steps end short of the limits, for example at 19 and 236, so the counted values jump to
        // 0 and 255 to leave no half-faded picture.
        if (countsF(row)) zoneCounters[s] = 0;
        if (countsR(row)) zoneFadeIns[s] = 255;
        showCounters(row, zoneCounters[s], zoneFadeIns[s]);
        // Applied last, so these opacities win over the counters for a picture named in both.
        for (const SetOpacity& set : row.alsoAtFinish) setOpacityOf(picture(set.pic), set.opacity);
    };
    coinCount = rewardArea(animalIndex, row.finishPoint, doneParticle, coins, snap,
                           [this] { randomSound(); });
    zoneDone[s] = true;
    const AnimalAreas& areas = kAreas[animalIndex];
    // Only the animal's own areas are checked; with two areas the third flag stays false and must
    // not hold the tool back.
    for (int i = 0; i < areas.count; ++i)
        if (!zoneDone[static_cast<size_t>(i)]) return;
    toolFinish(t);
}

void Play2::randomSound() { playGroomingPraise(); }

// ---- Tool finish and hand-overs -------------------------------------------------------------

void Play2::toolFinish(Tool t) {
    BathTool& bt = tool(t);
    if (t != Tool::Soap) stopAllEffects();
    if (t == Tool::Shower) showerParticle->stop();
    // Makes touchMoved and touchEnded ignore the tool from here on, so the finger cannot disturb
    // its flight.
    bt.active = false;
    bt.done = true;
    const auto handOver = [this, t] {
        switch (t) {
        case Tool::Soap: soapDone(); break;
        case Tool::Shower: showerDone(); break;
        case Tool::Dryer: dryerDone(); break;
        }
    };
    kit::sendAway(bt, paramsOf(t).flyOff, handOver);
}

void Play2::soapDone() {
    kit::offer(showerTool.sprite);
    // The done flags must be cleared as well as the counters, or areaStep would pass over every
    // area for the next tool.
    resetZones();
    setAreaRects(Tool::Shower);
    toolBusy = false;
}

void Play2::showerDone() {
    // toolBusy is left set here; dryerArrived clears it once the dryer has slid home.
    dryerTool.sprite->run(
        eng::sequence(eng::moveTo(dryerTool.homePosition, 0.5), eng::call([this] { dryerArrived(); })));
    resetZones();
    setAreaRects(Tool::Dryer);
}

void Play2::dryerArrived() {
    // Measured only after the slide, so the rectangle lies where the dryer can be touched.
    dryerTool.pickRect = dryerTool.sprite->boundingBox();
    kit::offer(dryerTool.sprite);
    toolBusy = false;
}

void Play2::dryerDone() {
    Animations::changetexture(mouth, animals::pictureFile(animalIndex, "_smile.png"));
    nextButton->show();
}

// ---- Lookups --------------------------------------------------------------------------------

BathTool& Play2::tool(Tool t) {
    switch (t) {
    case Tool::Soap: return soapTool;
    case Tool::Shower: return showerTool;
    case Tool::Dryer: break;
    }
    return dryerTool;
}

eng::Picture* Play2::picture(Pic pic) const {
    switch (pic.group) {
    case Group::None: return nullptr;
    case Group::Hair: return stagePicture(rig::Part::Hair, pic.n);
    case Group::Tail: return stagePicture(rig::Part::Tail, pic.n);
    case Group::BodyHair: return stagePicture(rig::Part::BodyHair, pic.n);
    case Group::BackHair: return stagePicture(rig::Part::BackHair, pic.n);
    case Group::Hairs: return rig::nth(hairsLayers, pic.n);
    case Group::Foam: return rig::nth(foamLayers, pic.n);
    }
    return nullptr;
}
