// The back key of the salon and the bath.
#pragma once

#include "app/key_latch.h"
#include "engine/node.h"

// Once a second at most: plays the click, sends "showSlot1" and fades to the home menu in
// 1.0 s; the stage stops everything it has scheduled.
void leaveStageToHome(eng::Node& layer, KeyLatch& backKeyLatch);
