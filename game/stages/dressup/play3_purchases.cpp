// The dress-up stage's buttons, its coin collection and the back key: buying a locked item,
// the coin store, moving reward coins into the balance, and the end of the level.
#include <algorithm>

#include "app/animals.h"
#include "app/scene_flow.h"
#include "bridge/private_message.h"
#include "effects/animations.h"
#include "effects/my_class.h"
#include "effects/sound_fx.h"
#include "engine/settings.h"
#include "play3.h"
#include "stages/common/coin_counter.h"

using namespace dressup;

void Play3::releaseStage() { stageBusy = levelFinished; }

void Play3::buyCoin(eng::Button* sender) {
    if (sender != buyButton && sender != cancelButton) return;
    playEffect("m_click.mp3");
    if (sender == cancelButton) {
        buyPopup->hide();
        releaseStage();
        return;
    }
    releaseStage();
    if (selectedItem < 1) return;  // only a locked, paid item opens the popup
    const int price = kPrices[selectedItem - 1].price;
    eng::SettingsStore& store = engine().settings();
    const std::string key(itemKeys[animalIndex][currentCategory][selectedItem - 1]);
    // What the saved game holds now (it may have been read since the stage began): an item
    // owned already is put on, never paid for again, and the price is taken from the balance.
    purchased[currentCategory][selectedItem - 1] = store.getInt(key, 0);
    coinCount = savedBalance();
    if (owned(currentCategory, selectedItem)) {
        buyPopup->hide();
        priceTags[currentCategory][selectedItem - 1]->hide();
        stageBusy = true;
        putItemOn();
        return;
    }
    if (coinCount < price) {
        playEffect("m_error.mp3");
        MyClass::miniGameBtn(storePanel, buyPopup);
        stageBusy = true;
        return;
    }
    coins.coinSprite->setPosition(itemButtonPositions[selectedItem]);
    coinCount -= price;
    MyClass::coins(coins.coinSprite, coins.coinLabel, coins.coinParticle, coinCount);
    {
        // The balance and the item are saved together: never coins spent without the item.
        eng::SettingsStore::Batch batch(store);
        store.setInt(keys::kCoin, coinCount);
        store.setInt(key, price);
    }
    purchased[currentCategory][selectedItem - 1] = store.getInt(key, 0);
    coinCount = savedBalance();
    buyPopup->hide();
    priceTags[currentCategory][selectedItem - 1]->hide();
    playEffect("m_coin.mp3");
}

void Play3::playMiniStore(eng::Button* sender) {
    if (sender != videoButton && sender != storeCloseButton) return;
    playEffect("m_click.mp3");
    if (sender == videoButton) {
        flow::go(*this, flow::Way::CoinVideo);
        return;
    }
    storePanel->hide();
    releaseStage();
}

void Play3::coinCollect() {
    eng::SettingsStore& store = engine().settings();
    // A negative value is not a reward; it must not drain the balance.
    const int pending = std::max(store.getInt(keys::kPendingCoins, 0), 0);
    {
        // Both or neither: a kill in between must not pay the same reward twice.
        eng::SettingsStore::Batch batch(store);
        // Onto the balance as saved now: it may have been read since the last collection.
        store.setInt(keys::kCoin, addCoins(savedBalance(), pending));
        coinCount = savedBalance();
        store.setInt(keys::kPendingCoins, 0);
    }
    if (shownCoinCount == coinCount) return;
    shownCoinCount = coinCount;
    coins.coinLabel->setText(coinText(coinCount));
}

void Play3::MenuCloseCallback(eng::Button* sender) {
    if (sender != nextButton) return;
    playEffect("m_click.mp3");
    nextButton->hide();
    levelFinished = true;
    stageBusy = true;
    Animations::changetexture(mouth, animals::pictureFile(animalIndex, "_smile.png"));
    playEffect("m_" + animals::nameWord(animalIndex) + ".mp3");
    playEffect("m_rand_i_am_looking_so_prety.mp3");
    MyClass::levelComplete(completeOverlay, completeParticle);
}

void Play3::levelComplete(eng::Button* sender) {
    if (sender != homeButton && sender != rateButton && sender != playAgainButton && sender != nextAnimalButton &&
        sender != moreGamesButton)
        return;
    playEffect("m_click.mp3");
    if (sender == homeButton) flow::go(*this, flow::Way::Home);
    else if (sender == playAgainButton) flow::go(*this, flow::Way::PlayAgain);
    else if (sender == nextAnimalButton) flow::go(*this, flow::Way::NextAnimal);
    else if (sender == rateButton) privateMessage("rateUs");
    else privateMessage("moreGames");
}

void Play3::backMenuCallback(eng::Button* sender) {
    (void)sender;
    playEffect("m_click.mp3");
}

// Leaves for the home menu at once; the stage's actions and timer run on through the fade.
void Play3::keyReleased(int key) {
    if (key != eng::kKeyBack || !backKeyLatch.pass(*this)) return;
    playEffect("m_click.mp3");
    privateMessage("showSlot1");
    flow::go(*this, flow::Way::Home, eng::Leaving::RunsOn);
}
