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
#include "stages/common/coin_counter.h"
#include "stages/salon/salon_tables.h"

// A grooming tool: its button, where a touch picks it up, and its two flags.
struct SalonTool {
    eng::Picture* sprite = nullptr;
    eng::Rect pickRect{};
    bool active = false;  // held, following the finger
    bool done = false;    // finished; never picked again
    eng::Vec2 homePosition{};
};

class Play1 : public eng::Layer {
public:
    static std::unique_ptr<eng::Scene> createScene();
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

    int animalIndex = 1;
    std::string animalText = "1";
    int coinCount = 0;
    int shaveCounter = 255;
    std::array<int, 3> zoneCounters{255, 255, 255};
    std::array<int, 3> zoneFadeIns{0, 0, 0};
    std::array<bool, 3> zoneDone{false, false, false};
    int horseZoneIndex = 0;
    bool sprayBurstRunning = false;
    bool cutHairPopping = false;
    bool toolBusy = false;
    bool backKeyLatch = false;
    std::string coinFontFile = "f_DalelandsUncialCondensed.otf";
    eng::Vec2 coinMenuPosition{548, 590};

    // --- pictures and effects (plain handles; the layer owns them) ---
    eng::Picture* background = nullptr;
    eng::Picture* almirah = nullptr;
    eng::Picture* body = nullptr;
    eng::Picture* eyes = nullptr;
    eng::Picture* mouth = nullptr;
    eng::Picture* head = nullptr;
    eng::Picture* ear = nullptr;
    eng::Picture* shaveHair = nullptr;
    std::array<eng::Picture*, 2> horseShaveHair{};
    std::array<eng::Picture*, 3> hairStages{};
    std::array<eng::Picture*, 3> bodyHairStages{};
    std::array<eng::Picture*, 3> backHairStages{};
    std::array<eng::Picture*, 3> tailStages{};
    std::array<eng::Picture*, 5> cutHair{};
    eng::Emitter* sprayParticle = nullptr;
    CoinCounter coins;  // coinSprite, coinMenu, coinLabel, coinParticle
    eng::Emitter* doneParticle = nullptr;
    eng::Button* nextButton = nullptr;

    // --- hit rectangles, set at activation ---
    eng::Rect shaveRect{};
    std::array<eng::Rect, 2> horseShaveRects{};
    std::array<eng::Rect, 3> zoneRects{};

private:
    // set-up
    std::string chrFile(const std::string& suffix) const;
    eng::Picture* addPicture(const std::string& file, eng::Vec2 at, int z);
    void buildAnimal();
    void buildGroup(std::array<eng::Picture*, 3>& stages, const salon::Group& group, eng::Vec2 at, int z);
    eng::Picture* buildPiece(const salon::Piece& piece);
    void buildTool(SalonTool& tool, const char* file, int z);
    void activateStage();
    void setZoneRects(bool forDryer);

    // tools
    void pickUp(SalonTool& tool, const char* loop);
    void shaveStep(eng::Vec2 p);
    void horseShaveStep(eng::Vec2 p);
    void sendShaverAway();
    void popCutHair();
    void finishArea(eng::Vec2 finish, const std::function<void()>& snap);
    void sendAway(SalonTool& tool, std::function<void()> arrived);

    // spray and dryer
    const salon::AnimalAreas& areas() const;
    eng::Picture* stagePicture(salon::Part part, int stage) const;
    eng::Vec2 partPosition(salon::Part part) const;
    const salon::Area* areaAt(eng::Vec2 p) const;
    void fadeArea(const salon::Area& area, int from);
    bool allAreasDone() const;
    void resetZones();
    void sprayStep(eng::Vec2 p);
    bool crossFadeStep(const salon::Area& area, int from, bool stopSoundsFirst);
    void startSprayBurst();
    void sprayDone();
    void dryerStep(eng::Vec2 p);
    void smile();
};
