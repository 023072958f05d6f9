// The dress-up stage: the groomed animal is dressed in a hat, a tie, a bell and shoes. The
// first item of every category is free; the others are bought with coins, per animal. Once
// every category has been dressed, the next button ends the level with the completion overlay.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/key_latch.h"
#include "engine/button_menu.h"
#include "engine/emitter.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/picture.h"
#include "engine/text_label.h"
#include "stages/common/coin_counter.h"
#include "stages/dressup/dressup_tables.h"

class Play3 : public eng::Layer {
public:
    bool init();

    // Touch handling: categories, then items (play3_items.cpp).
    bool touchBegan(eng::Vec2 p);
    void touchMoved(eng::Vec2 p);
    void touchEnded(eng::Vec2 p);
    void randomSound();

    // Buttons, the coin timer and the back key (play3_purchases.cpp).
    void buyCoin(eng::Button* sender);
    void playMiniStore(eng::Button* sender);
    void coinCollect();
    void MenuCloseCallback(eng::Button* sender);
    void levelComplete(eng::Button* sender);
    void backMenuCallback(eng::Button* sender);
    void keyReleased(int key);

private:
    template <class T>
    using PerCategory = std::array<T, dressup::kCategoryCount>;

    // set-up
    void buildCompleteOverlay();
    void buildNextButton();
    void buildBuyPopup();
    void buildStorePanel();
    void readSavedState();
    void buildAnimal();
    void addItemOverlays(rig::Part after);
    void buildCategories();
    void buildPriceTags();
    void buildCoinCounterAndEffects();

    // items
    void categoryPass(eng::Vec2 p);
    void itemPass(eng::Vec2 p);
    void openCategory(int k);
    void putItemOn();
    void itemArrived(int k);
    std::string wornPicture(int k, int item) const;
    bool owned(int k, int item) const;

    // Clears `stageBusy`, unless the level has ended: then it stays set for good.
    void releaseStage();

    // state
    int animalIndex = 1;
    std::string animalText = "1";
    int coinCount = 0;
    int shownCoinCount = 0;
    PerCategory<std::array<int, dressup::kPaidCount>> purchased{};
    PerCategory<bool> categoryOpen{};
    PerCategory<bool> categoryDressed{};
    int currentCategory = 0;
    int selectedItem = 0;
    bool stageBusy = false;
    bool levelFinished = false;
    KeyLatch backKeyLatch;
    const std::string coinFontFile = "f_DalelandsUncialCondensed.otf";
    const std::string popupFontFile = "f_CooperBlackStd.otf";
    const eng::Vec2 coinMenuPosition = {548, 580};

    // the animal
    eng::Picture* background = nullptr;
    eng::Picture* tailLayer = nullptr;
    eng::Picture* body = nullptr;
    eng::Picture* eyes = nullptr;
    eng::Picture* mouth = nullptr;
    eng::Picture* head = nullptr;
    eng::Picture* ear = nullptr;
    eng::Picture* hairLayer = nullptr;
    eng::Picture* bodyHairLayer = nullptr;
    eng::Picture* backHairLayer = nullptr;

    // categories and items
    PerCategory<eng::Picture*> categoryButtons{};
    PerCategory<std::array<eng::Picture*, dressup::kItemCount>> itemButtons{};
    PerCategory<std::array<eng::Picture*, dressup::kPaidCount>> priceTags{};
    PerCategory<eng::Picture*> itemOverlays{};
    eng::Picture* flyingItem = nullptr;
    PerCategory<eng::Rect> categoryRects{};
    std::array<eng::Rect, dressup::kItemCount> itemRects{};

    // coin counter and effects
    CoinCounter coins;  // coinSprite, coinMenu, coinLabel, coinParticle
    eng::Emitter* doneParticle = nullptr;
    eng::Emitter* completeParticle = nullptr;

    // popups, panels and buttons
    eng::Picture* buyPopup = nullptr;
    eng::TextLabel* priceLabel = nullptr;
    eng::Button* buyButton = nullptr;
    eng::Button* cancelButton = nullptr;
    eng::Picture* storePanel = nullptr;
    eng::Button* videoButton = nullptr;
    eng::Button* storeCloseButton = nullptr;
    eng::Button* nextButton = nullptr;
    eng::Picture* completeOverlay = nullptr;
    eng::Button* homeButton = nullptr;
    eng::Button* rateButton = nullptr;
    eng::Button* playAgainButton = nullptr;
    eng::Button* nextAnimalButton = nullptr;
    eng::Button* moreGamesButton = nullptr;
};
