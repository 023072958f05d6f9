// The reward of a finished grooming area, shared by the salon and the bath stages.
#pragma once

#include <functional>

#include "engine/emitter.h"
#include "stages/common/coin_counter.h"

// The animal's voice: its "_2" clip when rand() is odd, else its "_1" clip.
void playAnimalVoice(int animalIndex);

// The praise clip of the grooming stages, by rand() mod 9.
void playGroomingPraise();

// In this order: the animal's voice; `snap` (the caller sets the area's counters and
// pictures); the sparkle burst at `finish`; `praise`; the coin flying from `finish` into the
// counter; "coin" = the saved balance + 10 written and read back. Returns the balance read back.
int rewardArea(int animalIndex, eng::Vec2 finish, eng::Emitter* doneParticle, const CoinCounter& counter,
               const std::function<void()>& snap, const std::function<void()>& praise);
