/*
 * Pays out one finished grooming area: sounds, final pictures, sparkle, flying coin and the new
 * balance, all started from a single call. The saved balance is the source of the sum, and the
 * caller gets back what the store then holds.
 */
#include "stages/common/coin_counter.h"
#include "area_reward.h"

#include <array>
#include <cstdlib>

#include "app/animals.h"
#include "effects/my_class.h"
#include "effects/sound_fx.h"
#include "engine/settings.h"

namespace {
// playGroomingPraise draws with a literal 9, so the table's length and that number must change
// together.
constexpr std::array<const char*, 9> kPraise = {
    "m_rand_amazing.mp3",      "m_rand_good.mp3",    "m_rand_great.mp3",   "m_rand_great_job.mp3", "m_rand_nice.mp3",
    "m_rand_nicely_done.mp3", "m_rand_so_good.mp3", "m_rand_thanku.mp3", "m_rand_wow.mp3"};
}

void playAnimalVoice(int animalIndex) {
    const int r = std::rand();
    playEffect("m_" + animals::nameWord(animalIndex) + (r % 2 == 1 ? "_2.mp3" : "_1.mp3"));
}

void playGroomingPraise() { playEffect(kPraise[static_cast<size_t>(std::rand() % 9)]); }

int rewardArea(int animalIndex, eng::Vec2 finish, eng::Emitter* doneParticle, const CoinCounter& counter,
               const std::function<void()>& snap, const std::function<void()>& praise) {
    playAnimalVoice(animalIndex);
    if (snap) snap();
    // The emitter is moved before it bursts, so the sparkle appears at this area and not at the
    // previous one.
    doneParticle->setPosition(finish);
    MyClass::Sparking(doneParticle);
    if (praise) praise();
    counter.coinSprite->setPosition(finish);
    // Added to the balance as saved now: the stage may have begun before it could be read.
    const int coinCount = addCoins(savedBalance(), 10);
    MyClass::coins(counter.coinSprite, counter.coinLabel, counter.coinParticle, coinCount);
    eng::SettingsStore& store = doneParticle->engine().settings();
    store.setInt(keys::kCoin, coinCount);
    return savedBalance();
}
