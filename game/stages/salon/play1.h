// The salon stage: the chosen animal in the middle, three tools on the right (shaver, spray,
// dryer), used in that order; each finished grooming area pays 10 coins.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/button_menu.h"
#include "engine/emitter.h"
#include "engine/node.h"
#include "engine/picture.h"
#include "stages/common/animal_rig.h"
#include "stages/common/coin_counter.h"
#include "stages/common/grooming_kit.h"
#include "stages/salon/salon_tables.h"

using SalonTool = kit::GroomingTool;

// The animal's pictures (body, eyes, mouth, head, ear and the hair groups) and the state the
// salon shares with the bath (the animal, the balance, the counters of the spray's and the
// dryer's areas, the coin counter) are members of the stage.
class Play1 : public eng::Layer, public rig::AnimalPictures, public kit::GroomingState {
public:
    bool init();

    void MenuCloseCallback(eng::Button* sender);
    void keyReleased(int key);
    bool touchBegan(eng::Vec2 p);
    void touchMoved(eng::Vec2 p);
    void touchEnded(eng::Vec2 p);
    void randomSound();

    // --- state ---
    SalonTool shaveTool{.homePosition = salon::kShaveHome};
    SalonTool sprayTool{.homePosition = salon::kSprayHome};
    SalonTool dryerTool{.homePosition = salon::kDryerHome};

    // Per shaver area (one, the horse two): its falling counter and finished flag.
    std::array<int, 2> shaveCounters{255, 255};
    std::array<bool, 2> shaveDone{false, false};
    bool sprayBurstRunning = false;
    bool cutHairPopping = false;

    // --- pictures and effects (plain handles; the layer owns them) ---
    eng::Picture* background = nullptr;
    eng::Picture* almirah = nullptr;
    std::array<eng::Picture*, 2> shaveHairs{};
    std::array<eng::Picture*, 5> cutHair{};
    eng::Emitter* sprayParticle = nullptr;

    // --- hit rectangles, set at activation ---
    std::array<eng::Rect, 2> shaveRects{};

private:
    // set-up
    eng::Picture* addPicture(const std::string& file, eng::Vec2 at, int z);
    void buildAnimal();
    void buildTool(SalonTool& tool, const char* file, int z);
    void activateStage();
    void setZoneRects(bool forDryer);

    // tools
    const salon::ShaverAreas& shaverAreas() const;
    void shaveStep(eng::Vec2 p);
    bool allShaved() const;
    void shaverDone();
    void popCutHair();
    void finishArea(eng::Vec2 finish, const std::function<void()>& snap);

    // spray and dryer
    const salon::AnimalAreas& areas() const;
    const salon::Area* areaAt(eng::Vec2 p) const;
    void fadeArea(const salon::Area& area, int from);
    bool allAreasDone() const;
    void sprayStep(eng::Vec2 p);
    bool crossFadeStep(const salon::Area& area, int from, bool stopSoundsFirst);
    void startSprayBurst();
    void sprayDone();
    void dryerStep(eng::Vec2 p);
    void smile();
};
