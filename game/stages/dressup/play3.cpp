// The dress-up stage's set-up: everything is built on creation, hidden until it is used.
#include "play3.h"

#include "app/animals.h"
#include "app/positions.h"
#include "bridge/private_message.h"
#include "effects/my_class.h"
#include "stages/common/stage_finish.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/settings.h"
#include "stages/common/coin_counter.h"

using namespace dressup;

namespace {

std::string text(std::string_view s) { return std::string(s); }

eng::Button* addButton(eng::ButtonMenu& menu, const std::string& normal, const std::string& pressed, eng::Vec2 at,
                       eng::ButtonHandler handler) {
    eng::Button* b = menu.addButton(eng::Button::make(normal, pressed, std::move(handler)));
    b->setPosition(at);
    return b;
}

eng::Picture* addPicture(eng::Node& parent, const std::string& file, eng::Vec2 at, int z) {
    eng::Picture* p = parent.add(eng::Picture::make(file), z);
    p->setPosition(at);
    return p;
}

}  // namespace


// The order matters from readSavedState on. It sets animalIndex, by which the animal and the
// categories pick their table rows, and coinCount, from which the coin counter starts. It also
// starts the timer for coinCollect, which writes to coins.coinLabel when the balance changes, so
// the counter has to exist before the timer first fires.
bool Play3::init() {
    privateMessage("cacheSlot3");

    auto touch = std::make_unique<eng::TouchCallbacks>();
    touch->swallows = true;
    touch->onDown = [this](eng::Vec2 p) { return touchBegan(p); };
    touch->onMove = [this](eng::Vec2 p) { touchMoved(p); };
    touch->onUp = [this](eng::Vec2 p) { touchEnded(p); };
    setTouchHandler(std::move(touch));
    setKeyHandler([this](int key) { keyReleased(key); });

    buildCompleteOverlay();
    buildNextButton();
    buildBuyPopup();
    buildStorePanel();
    readSavedState();
    background = addPicture(*this, "p3_bg.jpg", positions::kCentre, -1);
    buildAnimal();
    buildCategories();
    // At z 10 the flying item passes above the worn overlays, whose z runs from 1 to 6.
    flyingItem = add(eng::Picture::make(text(kFlyingPlaceholder)), 10);
    flyingItem->hide();
    buildPriceTags();
    buildCoinCounterAndEffects();
    return true;
}

// The menu is a child of the overlay, so its buttons come down with it. They share one handler:
// levelComplete compares the sender with the stored pointers, so a button added here must be added
// to its checks as well.
void Play3::buildCompleteOverlay() {
    completeOverlay = addPicture(*this, kCompleteOverlay, kCompleteOverlayStart, 500);
    completeOverlay->hide();
    eng::ButtonMenu* menu = completeOverlay->add(eng::ButtonMenu::make(), 500);
    auto handler = [this](eng::Button* b) { levelComplete(b); };
    homeButton = addButton(*menu, "c_home.png", "c_home_p.png", positions::kTable[8], handler);
    rateButton = addButton(*menu, "c_rate_us.png", "c_rate_us_p.png", positions::kTable[11], handler);
    playAgainButton = addButton(*menu, "c_play_again.png", "c_play_again_p.png", positions::kTable[9], handler);
    nextAnimalButton = addButton(*menu, "c_next.png", "c_next_p.png", positions::kTable[10], handler);
    moreGamesButton = addButton(*menu, "c_more_games.png", "c_more_games_p.png", positions::kTable[12], handler);
}

void Play3::buildNextButton() {
    eng::ButtonMenu* menu = add(eng::ButtonMenu::make(), 25);
    nextButton = addButton(*menu, kit::kNextButton, kit::kNextButton, kNextButtonPosition,
                           [this](eng::Button* b) { MenuCloseCallback(b); });
    nextButton->hide();
    // One round takes 0.6 s. The two moves cancel out, so the button does not drift; change them
    // together.
    nextButton->run(eng::forever(eng::sequence(eng::moveBy({10, 0}, 0.3), eng::moveBy({-10, 0}, 0.3))));
}

void Play3::buildBuyPopup() {
    buyPopup = addPicture(*this, "c_coin_bg.png", positions::kCentre, 500);
    buyPopup->hide();
    eng::ButtonMenu* menu = buyPopup->add(eng::ButtonMenu::make(), 0);
    auto handler = [this](eng::Button* b) { buyCoin(b); };
    buyButton = addButton(*menu, "c_coin_buy.png", "c_coin_buy.png", positions::kExtra[0], handler);
    cancelButton = addButton(*menu, "c_coin_cancel.png", "c_coin_cancel.png", positions::kExtra[1], handler);
    priceLabel = buyPopup->add(eng::TextLabel::make("0", {.font = popupFontFile, .size = 32, .color = eng::kWhite}), 0);
    priceLabel->setPosition(positions::kExtra[2]);
}

void Play3::buildStorePanel() {
    storePanel = addPicture(*this, "c_store_bg.png", positions::kCentre, 500);
    storePanel->hide();
    auto handler = [this](eng::Button* b) { playMiniStore(b); };
    videoButton = addButton(*storePanel->add(eng::ButtonMenu::make(), 1), "c_btn_store_1.png", "c_btn_store_1_p.png",
                            kVideoButtonPosition, handler);
    storeCloseButton = addButton(*storePanel->add(eng::ButtonMenu::make(), 1), "c_btn_store_3.png",
                                 "c_btn_store_3_p.png", kStoreCloseButtonPosition, handler);
}

// The balance (with the 0.2 s collection of reward coins), the animal and its purchases.
void Play3::readSavedState() {
    const eng::SettingsStore& store = engine().settings();
    coinCount = savedBalance();
    // The label is built from this same balance, so coinCollect leaves it alone until the saved
    // balance changes.
    shownCoinCount = coinCount;
    every(0.2, [this] { coinCollect(); });

    // The index picks rows in the PerAnimal tables without a further check, so it has to stay
    // within 0 to 5.
    animalIndex = animals::indexFromLevel(store.getInt(keys::kLevel, 0));
    animalText = std::to_string(animalIndex);

    const AnimalKeys& keys = itemKeys[animalIndex];
    // Keeps the stored number, not a flag: buyCoin saves the price paid, and kOwnedFrom (50) or
    // more counts as bought. A missing key reads as 0. For the lion (4), k = 2 and i = 1 read
    // "lion22".
    for (int k = 0; k < kCategoryCount; ++k)
        for (int i = 0; i < kPaidCount; ++i) purchased[k][i] = store.getInt(text(keys[k][i]), 0);
}

// Called back by rig::buildAnimal as parts are made. Eyes brings the shoes, Mouth the bell,
// BackHair the hat and the tie; a part that is not reported leaves its itemOverlays slots null.
void Play3::addItemOverlays(rig::Part after) {
    for (const OverlayRow& row : kOverlays) {
        if (row.after != after) continue;
        // The common catalogue serves the lion too, because its own bell has the same z as the
        // hat, 6. A different z in kLionBell would have no effect here.
        const int z = kCatalogue[row.category].overlayZ;
        eng::Picture* overlay = addPicture(*this, text(kOverlayPlaceholder), row.position, z);
        overlay->hide();
        itemOverlays[row.category] = overlay;
    }
}

void Play3::buildAnimal() {
    const rig::AnimalPictures p = rig::buildAnimal(*this, animalIndex, kAssembly[animalIndex], kAnimalPositions[animalIndex],
                                                   [this](rig::Part made) { addItemOverlays(made); });
    tailLayer = p.tailStages[0];
    body = p.body;
    eyes = p.eyes;
    mouth = p.mouth;
    head = p.head;
    ear = p.ear;
    hairLayer = p.hairStages[0];
    bodyHairLayer = p.bodyHairStages[0];
    backHairLayer = p.backHairStages[0];
}

void Play3::buildCategories() {
    for (int k = 0; k < kCategoryCount; ++k) {
        // The file number comes from the animal's own catalogue, not from k: for the lion, k = 0
        // gives 5 and so "p3_btn_5.png".
        const std::string number = std::to_string(kCategories[animalIndex][static_cast<size_t>(k)].fileNumber);
        categoryButtons[k] = addPicture(*this, "p3_btn_" + number + ".png", categoryButtonPositions[k], 0);
        categoryRects[k] = categoryButtons[k]->boundingBox();
        for (int i = 0; i < kItemCount; ++i) {
            itemButtons[k][i] = addPicture(*this, "p3_btn_" + number + "_" + std::to_string(i + 1) + ".png",
                                           itemButtonPositions[i], 0);
            // The categories lay their thumbnails on the same four spots, so all of them start
            // hidden.
            itemButtons[k][i]->hide();
        }
    }
    if (const int missing = kMissingCategory[animalIndex]; missing >= 0) {
        categoryButtons[missing]->hide();
        // A category without a button can't be dressed by the player. Counting it as dressed keeps
        // the cat (no shoes) and the lion (no tie) from being stuck short of a full set.
        categoryDressed[missing] = true;
    }
}

void Play3::buildPriceTags() {
    for (int k = 0; k < kCategoryCount; ++k)
        for (int i = 1; i < kItemCount; ++i) {
            // Item 0 is free and has no tag, hence i - 1 in the paid arrays. Item 2 sits at (238,
            // 275), so its tag, the one for 200 coins, goes to (318, 275).
            const eng::Vec2 at = itemButtonPositions[i] + kPriceTagOffset;
            priceTags[k][i - 1] = addPicture(*this, text(kPrices[i - 1].tag), at, 0);
            priceTags[k][i - 1]->hide();
        }
}

void Play3::buildCoinCounterAndEffects() {
    coins = buildCoinCounter(*this, coinMenuPosition, coinCount, coinFontFile);
    doneParticle = add(eng::Emitter::make("p_done.plist"), 50);
    // Both emitters are stopped as soon as they are made, so that nothing bursts while the stage
    // opens.
    doneParticle->stop();
    completeParticle = add(eng::Emitter::make("p_scene_done.plist"), 50);
    completeParticle->setPosition(positions::kCentre);
    completeParticle->stop();
}
