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
#include "stages/common/coin_counter.h"

class Play2 : public eng::Layer {
public:
    static std::unique_ptr<eng::Scene> createScene();
    bool init();

    // The next button's handler: on to the dress-up stage.
    void MenuCloseCallback(eng::Button* sender);
    // One praise clip, chosen at random.
    void randomSound();

    // --- tools ---
    BathTool soapTool{.homePosition = bath::paramsOf(bath::Tool::Soap).homePosition};
    BathTool showerTool{.homePosition = bath::paramsOf(bath::Tool::Shower).homePosition};
    BathTool dryerTool{.homePosition = bath::paramsOf(bath::Tool::Dryer).homePosition};

    // --- scalars and flags ---
    int animalIndex = 1;
    std::string animalText = "1";
    int coinCount = 0;
    // Per area slot: the falling counter F, the rising counter R and the finished flag.
    std::array<int, 3> zoneCounters{255, 255, 255};
    std::array<int, 3> zoneFadeIns{0, 0, 0};
    std::array<bool, 3> zoneDone{false, false, false};
    bool toolBusy = false;  // a tool is held, or on its way back, away or in
    bool backKeyLatch = false;
    std::string coinFontFile = "f_DalelandsUncialCondensed.otf";
    eng::Vec2 coinMenuPosition{548, 590};

    // --- pictures and effects (empty where the animal has no such picture) ---
    eng::Picture* background = nullptr;
    eng::Picture* body = nullptr;
    eng::Picture* eyes = nullptr;
    eng::Picture* mouth = nullptr;
    eng::Picture* head = nullptr;
    eng::Picture* ear = nullptr;
    std::array<eng::Picture*, 4> hairsLayers{};
    std::array<eng::Picture*, 3> hairStages{};
    std::array<eng::Picture*, 3> tailStages{};
    std::array<eng::Picture*, 3> bodyHairStages{};
    std::array<eng::Picture*, 3> backHairStages{};
    std::array<eng::Picture*, 3> foamLayers{};
    eng::Emitter* showerParticle = nullptr;
    eng::Picture* coinMenu = nullptr;
    eng::Picture* coinSprite = nullptr;
    eng::TextLabel* coinLabel = nullptr;
    eng::Emitter* coinParticle = nullptr;
    eng::Button* nextButton = nullptr;
    eng::Emitter* doneParticle = nullptr;

    // Hit rectangles of areas A, B, C for the tool now offered; each in the slot naming its area.
    std::array<eng::Rect, 3> zoneRects{};

private:
    // --- set-up ---
    void addNextButton();
    void addAnimal();
    void addGroup(std::array<eng::Picture*, 3>& slots, const bath::GroupFiles& group, eng::Vec2 at, int z);
    eng::Picture* addPiece(const bath::Piece& piece);
    template <size_t Slots, size_t Count>
    void addExtras(std::array<eng::Picture*, Slots>& slots, const std::array<bath::Extra, Count>& extras, int opacity);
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
    void areaReset();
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
    eng::Vec2 placeOf(bath::Place place) const;
    std::string animalFile(const std::string& suffix) const { return "p1_chr_" + animalText + suffix; }
    CoinCounter coinCounter() const { return {coinSprite, coinMenu, coinParticle, coinLabel}; }
};
