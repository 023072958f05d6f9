// The salon stage's set-up, its activation and its two ways out.
#include "play1.h"

#include "app/animals.h"
#include "app/positions.h"
#include "app/scene_flow.h"
#include "bridge/private_message.h"
#include "effects/animations.h"
#include "effects/my_class.h"
#include "effects/sound_fx.h"
#include "engine/engine.h"
#include "engine/settings.h"
#include "stages/common/back_key.h"
#include "stages/common/stage_finish.h"

using namespace eng;
using namespace salon;


// The saved animal is read before anything that looks up its tables or files. Touches are
// connected early, but the hit rectangles are measured only in activateStage, which runs when the
// shaver's 0.5 s tint has ended, well after this method has returned.
bool Play1::init() {
    privateMessage("cacheSlot3");

    auto touch = std::make_unique<TouchCallbacks>();
    touch->onDown = [this](Vec2 p) { return touchBegan(p); };
    touch->onMove = [this](Vec2 p) { touchMoved(p); };
    touch->onUp = [this](Vec2 p) { touchEnded(p); };
    setTouchHandler(std::move(touch));
    setKeyHandler([this](int key) { keyReleased(key); });

    auto* menu = add(ButtonMenu::make(), 25);
    nextButton = menu->addButton(Button::make(kit::kNextButton, kit::kNextButton, [this](Button* b) { MenuCloseCallback(b); }));
    nextButton->setPosition({978, 550});
    nextButton->hide();
    nextButton->run(forever(sequence(moveBy({10, 0}, 0.3), moveBy({-10, 0}, 0.3))));

    SettingsStore& store = engine().settings();
    coinCount = savedBalance();
    animalIndex = animals::indexFromLevel(store.getInt(keys::kLevel, 0));
    animalText = std::to_string(animalIndex);

    background = addPicture("p1_bg.jpg", positions::kCentre, -1);
    buildAnimal();
    almirah = addPicture("p1_almirah.png", positions::kCentre, 0);

    buildTool(shaveTool, salon::kShaverPicture, 15);
    for (size_t k = 0; k < cutHair.size(); ++k) {
        const std::string file = animals::pictureFile(animalIndex, "_cut_hair_" + std::to_string(k + 1) + ".PNG");
        // The extension is upper case here, unlike the other pictures' names; on a case-sensitive
        // file system it has to match exactly.
        cutHair[k] = shaveTool.sprite->add(Picture::make(file), 0);
        cutHair[k]->setPosition(kCutHair[k].start);
        // The tufts are children of the shaver and move with it. Scale 0 keeps them out of sight
        // until they are popped.
        cutHair[k]->setScale(0);
    }
    buildTool(sprayTool, salon::kSprayPicture, 14);
    // As a child of the spray tool the emitter follows it, and its position is relative to the
    // tool's picture.
    sprayParticle = sprayTool.sprite->add(Emitter::make("p_spray.plist"), 0);
    sprayParticle->setPosition({-2, 70});
    sprayParticle->stop();
    buildTool(dryerTool, salon::kDryerPicture, 13);

    coins = buildCoinCounter(*this, coinMenuPosition, coinCount, coinFontFile);
    doneParticle = add(Emitter::make("p_done.plist"), 50);
    doneParticle->stop();

    // Overrides the grey of the set-up: the shaver shows in its own colours.
    shaveTool.sprite->run(sequence(tintTo(kWhite, 0.5), call([this] { activateStage(); })));
    privateMessage("showSlot2");
    return true;
}

Picture* Play1::addPicture(const std::string& file, Vec2 at, int z) {
    Picture* p = add(Picture::make(file), z);
    p->setPosition(at);
    return p;
}

void Play1::buildAnimal() {
    const rig::Positions& at = kPositions[animalIndex];
    // The stage itself is an AnimalPictures. Assigning through this reference fills only that base
    // part, so body, eyes and the rest become the stage's own members while its other state is
    // untouched.
    rig::AnimalPictures& animal = *this;
    animal = rig::buildAnimal(*this, animalIndex, kAssembly[animalIndex], at);
    const ShaverAreas& shaver = shaverAreas();
    // Only the first count entries are in use: one area, or two for the horse. shaveHairs has room
    // for two, so count must not go beyond that.
    rig::addExtras(*this, animalIndex, at, std::span(shaver.hairs).first(static_cast<size_t>(shaver.count)), 255, shaveHairs);
}

// Leaves the tool grey at its home position; init then tints the shaver back to white, as it is
// the first tool to be used.
void Play1::buildTool(SalonTool& tool, const char* file, int z) {
    tool.sprite = addPicture(file, tool.homePosition, z);
    MyClass::TintTo(tool.sprite);
}

void Play1::activateStage() {
    MyClass::ScaleTo(shaveTool.sprite);
    for (int j = 0; j < shaverAreas().count; ++j)
        shaveRects[static_cast<size_t>(j)] = Animations::rectSize(shaveHairs[static_cast<size_t>(j)], 0, 0, 0, 0);
    // False measures the zones for the spray, which comes before the dryer.
    setZoneRects(false);
    // These are snapshots that do not follow a moving tool, so they are taken while the tools
    // stand at home.
    for (SalonTool* tool : {&shaveTool, &sprayTool, &dryerTool}) tool->pickRect = tool->sprite->boundingBox();
}

// The spray's rectangles are 10 points wider than the dryer's (the sheep's area B excepted).
void Play1::setZoneRects(bool forDryer) {
    const AnimalAreas& list = areas();
    for (int i = 0; i < list.count; ++i) {
        const Area& area = list.areas[static_cast<size_t>(i)];
        const int widthChange = forDryer ? area.dryerWidthChange : area.sprayWidthChange;
        // Results go in by rectSlot, not by i, and overwrite what was there: a call with the other
        // flag replaces one tool's zones with the other's.
        zoneRects[static_cast<size_t>(area.rectSlot)] =
            Animations::rectSize(stagePicture(area.rectFrom, 1), 0, -60, widthChange, 0);
    }
}

void Play1::MenuCloseCallback(Button* sender) {
    if (sender != nextButton) return;
    playEffect("m_menuClick.mp3");
    flow::go(*this, flow::Way::StageDone);
}

void Play1::keyReleased(int key) {
    if (key == kKeyBack) leaveStageToHome(*this, backKeyLatch);
}
