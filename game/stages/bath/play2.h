// The bath stage: the animal is soaped, showered and dried, one tool after the other, and
// every finished grooming area pays 10 coins.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/button_menu.h"
#include "engine/emitter.h"
#include "engine/node.h"
#include "engine/picture.h"
#include "engine/text_label.h"
#include "stages/bath/bath_areas.h"
#include "stages/bath/bath_tool.h"
#include "stages/common/animal_rig.h"
#include "stages/common/coin_counter.h"
#include "stages/common/grooming_kit.h"

// The animal's pictures (body, eyes, mouth, head, ear and the hair groups) and the state the
// bath shares with the salon (the animal, the balance, the counters of the grooming areas and
// their rectangles, each in the slot naming its area, the coin counter) are members of the stage.
class Play2 : public eng::Layer, public rig::AnimalPictures, public kit::GroomingState {
public:
    bool init();

    // The next button's handler: on to the dress-up stage.
    void MenuCloseCallback(eng::Button* sender);
    // One praise clip, chosen at random.
    void randomSound();

    // --- tools ---
    BathTool soapTool{.homePosition = bath::paramsOf(bath::Tool::Soap).homePosition};
    BathTool showerTool{.homePosition = bath::paramsOf(bath::Tool::Shower).homePosition};
    BathTool dryerTool{.homePosition = bath::paramsOf(bath::Tool::Dryer).homePosition};

    // --- pictures and effects (empty where the animal has no such picture) ---
    eng::Picture* background = nullptr;
    std::array<eng::Picture*, 4> hairsLayers{};
    std::array<eng::Picture*, 3> foamLayers{};
    eng::Emitter* showerParticle = nullptr;

private:
    // --- set-up ---
    void addNextButton();
    void addAnimal();
    void addTools();
    void activateStage();

    // --- handlers ---
    bool touchBegan(eng::Vec2 p);
    void touchMoved(eng::Vec2 p);
    void touchEnded(eng::Vec2 p);
    void keyReleased(int key);
    bool canPickUp(bath::Tool t, eng::Vec2 p);
    void pickUp(bath::Tool t);
    void release(bath::Tool t);

    // --- grooming areas ---
    void setAreaRects(bath::Tool t);
    void areaStep(bath::Tool t, eng::Vec2 p);
    void areaFinish(bath::Tool t, int slot, const bath::StepRow& row);
    void showCounters(const bath::StepRow& row, int f, int r);

    // --- tool finish and hand-overs ---
    void toolFinish(bath::Tool t);
    void soapDone();
    void showerDone();
    void dryerArrived();
    void dryerDone();

    BathTool& tool(bath::Tool t);
    eng::Picture* picture(bath::Pic pic) const;
};
