/*
 * Leaves a stage for the home menu; a press the latch refuses returns before any sound, message or
 * transition.
 */
#include "back_key.h"

#include "app/scene_flow.h"
#include "bridge/private_message.h"
#include "effects/sound_fx.h"

void leaveStageToHome(eng::Node& layer, KeyLatch& backKeyLatch) {
    if (!backKeyLatch.pass(layer)) return;
    playEffect("m_click.mp3");
    privateMessage("showSlot1");
    flow::go(layer, flow::Way::Home);
}
