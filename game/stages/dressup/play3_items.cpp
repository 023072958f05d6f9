// The dress-up stage's touches: opening a category, touching a thumbnail, putting an item on.
#include <array>
#include <cstdlib>

#include "app/animals.h"
#include "effects/animations.h"
#include "effects/my_class.h"
#include "effects/sound_fx.h"
#include "play3.h"
#include "stages/common/area_reward.h"

using namespace dressup;

namespace {

// randomSound draws its index below 9 from this list, so a change in length has to be made there
// too.
constexpr std::array<const char*, 9> kPraise = {
    "m_rand_amazing.mp3",       "m_rand_good.mp3",    "m_rand_great.mp3",   "m_rand_love_it.mp3", "m_rand_nice.mp3",
    "m_rand_nice_dressing.mp3", "m_rand_so_good.mp3", "m_rand_thanku.mp3", "m_rand_wow.mp3"};

// Shared by the move and the scaling in putItemOn, so the item reaches full size just as it
// arrives.
constexpr double kFlightSeconds = 0.3;

}  // namespace

// Never claims the touch, so the stage's buttons receive it as well.
bool Play3::touchBegan(eng::Vec2 p) {
    // Categories go first, and stageBusy is normally released again before itemPass runs, so the
    // same touch is then tested against the thumbnails of the category it has just opened.
    categoryPass(p);
    itemPass(p);
    return false;
}

void Play3::touchMoved(eng::Vec2 p) { (void)p; }

void Play3::touchEnded(eng::Vec2 p) { (void)p; }

void Play3::categoryPass(eng::Vec2 p) {
    for (int k = 0; k < kCategoryCount; ++k) {
        if (!categoryRects[k].contains(p) || categoryOpen[k] || stageBusy || !categoryButtons[k]->visible()) continue;
        playEffect("m_select.mp3");
        stageBusy = true;
        currentCategory = k;
        openCategory(k);
        releaseStage();
    }
}

void Play3::openCategory(int k) {
    // Everything is closed before slot k opens, so at most one category is open; randomSound
    // relies on that to choose its extra clip.
    for (int d = 0; d < kCategoryCount; ++d) {
        categoryOpen[d] = false;
        for (eng::Picture* item : itemButtons[d]) item->hide();
        for (eng::Picture* tag : priceTags[d]) tag->hide();
    }
    categoryOpen[k] = true;
    itemButtons[k][0]->show();
    for (int i = 1; i < kItemCount; ++i) {
        itemButtons[k][i]->show();
        if (!owned(k, i)) priceTags[k][i - 1]->show();
    }
    // What the animal may wear next is read meanwhile, not in the frame it flies on.
    for (int i = 0; i < kItemCount; ++i) engine().textures().readAhead(wornPicture(k, i));
}

void Play3::itemPass(eng::Vec2 p) {
    if (!categoryOpen[currentCategory]) return;
    for (int i = 0; i < kItemCount; ++i) {
        itemRects[i] = itemButtons[currentCategory][i]->boundingBox();
        // The first hit sets stageBusy, so the remaining thumbnails are skipped and one touch
        // selects at most one item, although the loop runs on and refreshes their rectangles.
        if (!itemRects[i].contains(p) || stageBusy) continue;
        playEffect("m_click.mp3");
        selectedItem = i;
        stageBusy = true;
        if (owned(currentCategory, i)) {
            putItemOn();
            continue;
        }
        // stageBusy stays set while the popup is up, which keeps categories and thumbnails behind
        // it from reacting.
        priceLabel->setText(std::to_string(kPrices[i - 1].price));
        MyClass::buyCoins(buyPopup);
    }
}

// Testing item 0 first also keeps the index item - 1 from becoming -1. A stored 49 is not owned,
// 50 is.
bool Play3::owned(int k, int item) const { return item == 0 || purchased[k][item - 1] >= kOwnedFrom; }

std::string Play3::wornPicture(int k, int item) const {
    // Files count from 1: item 0 of slot 0 ends in "_cap_1.png", or "_bell1_1.png" for the lion.
    const Category& category = kCategories[animalIndex][static_cast<size_t>(k)];
    return animals::pictureFile(animalIndex, std::string(category.worn) + std::to_string(item + 1) + ".png");
}

void Play3::putItemOn() {
    const int k = currentCategory;
    flyingItem->setScale(0.0f);
    flyingItem->show();
    flyingItem->setPosition(itemButtonPositions[selectedItem]);
    Animations::changetexture(flyingItem, wornPicture(k, selectedItem));
    playAnimalVoice(animalIndex);
    // Both actions run side by side. stageBusy holds until itemArrived releases it, so
    // selectedItem can't be changed by a touch during the flight.
    flyingItem->run(eng::sequence(eng::moveTo(kWornAt, kFlightSeconds), eng::call([this, k] { itemArrived(k); })));
    flyingItem->run(eng::scaleTo(1.0f, kFlightSeconds));
}

void Play3::itemArrived(int k) {
    flyingItem->hide();
    if (!itemOverlays[k]->visible()) itemOverlays[k]->show();
    doneParticle->setPosition(sparklePositions[static_cast<size_t>(k)][animalIndex]);
    MyClass::Sparking(doneParticle);
    randomSound();
    Animations::changetexture(itemOverlays[k], wornPicture(k, selectedItem));
    categoryDressed[k] = true;
    // Dressing a category again changes nothing here. For the cat, hat, tie and bell are enough,
    // as its shoes were marked at set-up.
    bool allDressed = true;
    for (bool dressed : categoryDressed) allDressed = allDressed && dressed;
    if (allDressed && !levelFinished) nextButton->show();
    releaseStage();
}

void Play3::randomSound() {
    const bool hatOrBellOpen = categoryOpen[0] || categoryOpen[2];
    // With the hat or bell slot open, a tenth value, 9, picks that slot's own clip; with ties or
    // shoes r ends at 8, so the last line isn't reached.
    const int r = std::rand() % (hatOrBellOpen ? 10 : 9);
    if (r < 9) {
        playEffect(kPraise[static_cast<size_t>(r)]);
        return;
    }
    playEffect(categoryOpen[2] ? "m_rand_nice_bag.mp3" : "m_rand_nice_hat.mp3");
}
